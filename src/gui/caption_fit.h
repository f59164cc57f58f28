#pragma once
// Captions at their design size: a caption is broken into lines only at its blanks (a full-width
// blank is how the screens ask for a new line), and one that still does not fit its control is
// drawn in a smaller font, so no caption is clipped or wrapped inside a word. A label with room for
// three lines or more is a block of text and wraps as usual.
#include <QFont>
#include <QString>
#include <QWidget>

namespace gui {

struct FittedCaption {
  QString text;  // with the line breaks that fit
  QFont font;
  bool block = false;  // wrapped by the widget itself
};

FittedCaption fitCaption(const QString& caption, const QFont& wanted, int roomWidth, int roomHeight,
                         bool mayBeBlock);

// Applies a fitted caption to a label, a button or an option button; cheap when nothing changed.
void showFittedCaption(QWidget* w, const QString& caption, const QFont& wanted, QRect room, bool mayBeBlock);

}  // namespace gui
