#include "history/history_screen.h"
#include "ledger/ledger_screen.h"
