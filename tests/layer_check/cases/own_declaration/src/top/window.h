#pragma once
#include "base/files.h"
#include "loose/notes.h"
