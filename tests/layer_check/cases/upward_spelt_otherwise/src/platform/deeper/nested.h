#pragma once
#include "../../store/paths.h"
