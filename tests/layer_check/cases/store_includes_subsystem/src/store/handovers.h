#pragma once
#include "menu/main_menu.h"
