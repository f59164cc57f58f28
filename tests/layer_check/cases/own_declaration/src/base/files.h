#pragma once
#include "top/window.h"
