// The auto-mode indicator; see Indicators.h.
#pragma once

#include "parts/Indicators.h"
