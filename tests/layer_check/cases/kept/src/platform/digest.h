#pragma once
// Found beside this file before src/store/: platform's own.
#include "store/blocks.h"
