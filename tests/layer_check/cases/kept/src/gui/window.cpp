#include <QWidget>
#include <QtCore/QString>
#include "app/orva_app.h"
#include "history/history_screen.h"
