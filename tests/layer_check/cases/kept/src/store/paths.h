#pragma once
#include "screen/form.h"
#include "platform/files.h"
