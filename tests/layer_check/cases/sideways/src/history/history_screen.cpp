#include "ledger/ledger_screen.h"
