#pragma once
#include <string>
#include "platform/digest.h"
#include "digest.h"
