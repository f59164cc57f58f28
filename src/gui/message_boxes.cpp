#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>

#include "gui/front_end.h"
#include "gui/widgets.h"

namespace gui {

QString japaneseFontFamily() {
  // Asked for on every re-read of a window; the font database is searched once.
  static const QString family = [] {
    for (const char* name : {"IPAPGothic", "IPAGothic"})
      if (QFontDatabase::hasFamily(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QApplication::font().family();
  }();
  return family;
}

int QtMessages::show(std::string_view text, screen::Buttons buttons, std::string_view title) {
  if (beforeShow) beforeShow();
  // The texts join their lines with CR; Qt breaks lines at LF.
  QString body = qs(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  QMessageBox box(QMessageBox::NoIcon, qs(title), body,
                  buttons == screen::Buttons::OK ? QMessageBox::Ok : (QMessageBox::Yes | QMessageBox::No));
  // The texts say "はい＝…" and "いいえ＝…": the buttons must read so whatever translations are installed.
  if (QAbstractButton* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("はい"));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("いいえ"));
  // A short text makes a narrow box, whose title bar cut the title (「保全履…理確認」): the box is
  // made as wide as its title with room for the title bar's icon and buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int titleWidth = QFontMetrics(box.font()).horizontalAdvance(qs(title)) + kTitleBarAllowance;
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                  1, grid->columnCount());
  }
  int answer = box.exec();
  if (buttons == screen::Buttons::OK) return screen::vbOK;
  return answer == QMessageBox::Yes ? screen::vbYes : screen::vbNo;
}

}  // namespace gui
