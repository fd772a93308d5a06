#include "rpdpack/rpdpack.h"
