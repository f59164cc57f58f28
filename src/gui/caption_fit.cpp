#include "gui/caption_fit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>

namespace gui {

namespace {

bool isBlank(QChar ch) {
  return ch == QChar(' ') || ch == QChar(0x3000);
}

QString trimmedEnd(QString s) {
  while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
  return s;
}

// Greedy lines of the caption, broken only at blanks (and at its own line breaks).
QStringList linesOf(const QString& caption, const QFontMetrics& m, int roomWidth) {
  QStringList lines;
  for (const QString& paragraph : caption.split(QChar('\n'))) {
    QString line, word;
    auto place = [&] {
      if (word.isEmpty()) return;
      const QString joined = line + word;
      if (!trimmedEnd(line).isEmpty() && m.horizontalAdvance(trimmedEnd(joined)) > roomWidth) {
        lines << trimmedEnd(line);
        QString rest = word;
        while (!rest.isEmpty() && isBlank(rest.front())) rest.remove(0, 1);
        line = rest;
      } else {
        line = joined;
      }
      word.clear();
    };
    for (QChar ch : paragraph) {
      // A word is its leading blanks and the characters up to the next blank.
      if (isBlank(ch) && !word.isEmpty() && !isBlank(word.back())) place();
      word += ch;
    }
    place();
    lines << trimmedEnd(line);
  }
  return lines;
}

}  // namespace

FittedCaption fitCaption(const QString& caption, const QFont& wanted, int roomWidth, int roomHeight,
                         bool mayBeBlock) {
  FittedCaption fitted{caption, wanted, false};
  if (caption.trimmed().isEmpty() || roomWidth <= 0) return fitted;
  const QFontMetrics wantedMetrics(wanted);
  if (mayBeBlock && roomHeight >= 3 * wantedMetrics.height()) {
    fitted.block = true;
    return fitted;
  }
  QFont font = wanted;
  const qreal from = wanted.pointSizeF() > 0 ? wanted.pointSizeF() : 9;
  for (qreal size = from; size >= 6; size -= 0.5) {
    font.setPointSizeF(size);
    const QFontMetrics m(font);
    const QStringList lines = linesOf(caption, m, roomWidth);
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, m.horizontalAdvance(l));
    fitted.text = lines.join(QChar('\n'));
    fitted.font = font;
    // One line always shows, even in a control lower than the font: only its width counts then.
    const bool high = lines.size() * m.height() <= roomHeight + 2;
    if (widest <= roomWidth && high) return fitted;
  }
  return fitted;
}

void showFittedCaption(QWidget* w, const QString& caption, const QFont& wanted, QRect room, bool mayBeBlock) {
  const QString key = caption + QChar(0x1F) + wanted.toString() + QChar(0x1F) +
                      QString::number(room.width()) + "x" + QString::number(room.height());
  if (w->property("orvaFitKey").toString() == key) return;
  w->setProperty("orvaFitKey", key);
  const FittedCaption fitted = fitCaption(caption, wanted, room.width(), room.height(), mayBeBlock);
  if (w->font() != fitted.font) w->setFont(fitted.font);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setWordWrap(fitted.block);
    l->setText(fitted.text);
  } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
    r->setText(fitted.text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // A push button keeps its caption as its text; it draws the fitted lines.
    b->setText(caption);
    b->setProperty("orvaLines", fitted.text);
  }
}

}  // namespace gui
