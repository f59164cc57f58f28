#pragma once
#include "../history_screen.h"
#include "../../store/paths.h"
