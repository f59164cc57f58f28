#pragma once
#include "screen/form.h"
