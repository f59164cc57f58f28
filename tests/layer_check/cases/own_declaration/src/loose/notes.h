#pragma once
// No layer declared: built by no one, so not checked.
#include "top/window.h"
