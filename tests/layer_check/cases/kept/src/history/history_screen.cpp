#include "history/history_screen.h"
#include "store/paths.h"
#include <queue>
