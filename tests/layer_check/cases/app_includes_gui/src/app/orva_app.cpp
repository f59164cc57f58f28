#include "gui/front_end.h"
