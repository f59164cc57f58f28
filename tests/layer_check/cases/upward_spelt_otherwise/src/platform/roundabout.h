#pragma once
#include "platform/../store/paths.h"
