// The skip- and jump-mode indicator; see Indicators.h.
#pragma once

#include "parts/Indicators.h"
