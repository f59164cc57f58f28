#include <QApplication>
#include <QLabel>

// Placeholder front end until the main menu is built.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QString::fromUtf8("ORVA 保全管理システム（メインメニューは準備中です）"));
  label.setMinimumSize(480, 120);
  label.setAlignment(Qt::AlignCenter);
  label.setWindowTitle(QString::fromUtf8("ORVA"));
  label.show();
  return app.exec();
}
