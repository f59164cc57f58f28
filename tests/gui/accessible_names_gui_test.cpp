// The names a screen reader speaks: every control of every window that takes the focus, each panel
// shown in turn, says what it is; never merely the value it holds (an editable drop-down's year),
// nor a neighbour's caption where its own label exists (the page button beside a list's grid, the
// comment box's heading over the subject's editor).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "layout_check.h"
#include "program_windows.h"
#include "window_states.h"
#include "screen/form.h"

namespace {

using guitest::Program;

QString spokenNameOf(QWidget* w) {
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
  return spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
}

// The control a widget draws: its own name, or the one of the control it is a part of (an
// editable drop-down's line).
QString controlOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"))) return w->objectName();
  return {};
}

// The value a widget shows, which names nothing.
QString valueOf(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text().trimmed();
  if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText().trimmed();
  return {};
}

// Whether a name says something: a letter, a digit, kana or a kanji; a mark alone ("＜", "-")
// says nothing.
bool saysSomething(const QString& name) {
  return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A name as it is heard: blanks, half- or full-width, are not spoken, so "説  明" and "説明" are
// one name.
QString heard(QString name) {
  return name.remove(u' ').remove(QChar(0x3000));
}

// Whether a name is a value a label or a cell shows rather than what the control is: a date, a
// number, a count ("0件", "総数  1"), a page ("P-1") or a version ("Ver 1.0"), as the name or as a
// piece of what tells it apart ("説明（1台）", "閉じる（No～2040/3月）"). A key's own face ("1") is
// what the key is.
bool holdsValue(QWidget* w, const QString& name) {
  static const QRegularExpression value(
      QStringLiteral("^(総数|MaxP|P-?)?[0-9０-９][0-9０-９/／.．:：,，\\-]*(件|台|年|月|日)?$"));
  static const QRegularExpression version(QStringLiteral("Ver\\s*[0-9]"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression part(QStringLiteral("（([^（）]*)）"));
  const auto isValue = [](const QString& text) {
    const QStringList pieces = heard(text).split(QRegularExpression(QStringLiteral("[～・]")));
    return std::any_of(pieces.begin(), pieces.end(), [](const QString& p) { return value.match(p).hasMatch(); });
  };
  if (version.match(name).hasMatch()) return true;
  for (auto m = part.globalMatch(name); m.hasNext();)
    if (isValue(m.next().captured(1))) return true;
  if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text().trimmed() == name) return false;
  return isValue(QString(name).remove(part));
}

// Whether what tells a name apart is a neighbour that says nothing of it: a unit ("月"), a state
// ("無し") or the face of a button the window has more than one of ("説明（月）", "取消（無し）",
// "取消（説明）"). ("年" may be a grid's own heading.)
bool toldByANeighbour(const QString& name) {
  static const QStringList neighbours = {"月", "日", "時", "分", "件", "台", "無し", "有り", "説明", "取消"};
  static const QRegularExpression part(QStringLiteral("（([^（）]*)）"));
  for (auto m = part.globalMatch(name); m.hasNext();)
    if (neighbours.contains(heard(m.next().captured(1)))) return true;
  return false;
}

// The qualifiers of a name that are the face of another button of the window ("取消（閉じる）",
// "閉じる（決定）"): a button beside it, which says nothing of what it serves.
std::vector<QString> toldByAnotherButton(QWidget* top, QWidget* w, const QString& name) {
  static const QRegularExpression part(QStringLiteral("（([^（）]*)）"));
  const auto shownFace = [&](const QString& qualifier, auto* kind) {
    using Kind = std::remove_pointer_t<decltype(kind)>;
    for (Kind* o : top->findChildren<Kind*>())
      if (o != w && o->isVisible() && controlOf(o) != controlOf(w) && heard(o->text().trimmed()) == qualifier)
        return true;
    return false;
  };
  std::vector<QString> found;
  for (auto m = part.globalMatch(name); m.hasNext();) {
    const QString qualifier = heard(m.next().captured(1));
    // A heading that happens to read as a button elsewhere ("開始" over a date and the button that
    // starts) still says what the control serves.
    if (shownFace(qualifier, static_cast<QAbstractButton*>(nullptr)) &&
        !shownFace(qualifier, static_cast<QLabel*>(nullptr)))
      found.push_back(qualifier);
  }
  return found;
}

// The pieces of a name a screen reader hears: what it is, without the kind word that tells it from
// a namesake ("工場名一覧" is "工場名"), and each bracket that tells it apart.
QStringList piecesOf(const QString& name) {
  static const QRegularExpression part(QStringLiteral("（([^（）]*)）"));
  static const QRegularExpression kind(QStringLiteral("(表|入力欄|選択欄|一覧|選択肢|ボタン)$"));
  QStringList pieces = {heard(QString(name).remove(part)).remove(kind)};
  for (auto m = part.globalMatch(name); m.hasNext();) pieces.push_back(heard(m.next().captured(1)));
  return pieces;
}

// The panel lying over the window that a widget's control is in (a pick list over the fields),
// with its widget; none on the window itself or in a frame of it.
std::pair<const screen::Control*, QWidget*> panelOver(const screen::Form& form, QWidget* top, QWidget* w) {
  const QString name = controlOf(w);
  const auto open = name.indexOf(u'(');
  const screen::Control* c = form.findControl(name.left(open).toStdString(),
                                              open < 0 ? -1 : name.mid(open + 1).chopped(1).toInt());
  const screen::Control* p = c ? form.panelOver(*c) : nullptr;
  if (!p) return {nullptr, nullptr};
  QString panel = QString::fromStdString(p->name());
  if (p->index() >= 0) panel += QStringLiteral("(%1)").arg(p->index());
  return {p, top->findChild<QWidget*>(panel)};
}

// The piece of a name inside a panel over the window taken from a label outside it, which says
// nothing of what the panel holds ("開始年月" for a pick list's box); empty when none.
QString namedFromOutside(const screen::Form& form, QWidget* top, QWidget* w, const QString& name) {
  const auto [panel, drawn] = panelOver(form, top, w);
  if (!panel || !drawn) return {};
  const auto shows = [&](bool within, const QString& piece) {
    for (QWidget* o : top->findChildren<QWidget*>()) {
      if (!o->isVisible() || drawn->isAncestorOf(o) != within) continue;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(o)) text = label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(o); button && within) text = button->text();
      if (!text.isEmpty() && heard(text.trimmed()) == piece) return true;
    }
    return false;
  };
  for (const QString& piece : piecesOf(name))
    if (!piece.isEmpty() && shows(false, piece) && !shows(true, piece)) return piece;
  return {};
}

// What a screen reader is told a widget is, where it could mislead: a label that takes the focus
// and acts is a button, and a one-of-several option a radio button.
std::string roleFault(QWidget* w, QAccessibleInterface* spoken) {
  const QAccessible::Role role = spoken->role();
  if (qobject_cast<QRadioButton*>(w) && role != QAccessible::RadioButton) return "is no radio button";
  if (role == QAccessible::StaticText || role == QAccessible::Client) return "acts but is told a label";
  return {};
}

// The faults of the widgets that take the focus under top: no name, a mark or the value shown for
// a name, a name another of them has, a neighbour's unit, state or face telling it apart, a role
// that misleads; each with its control's name. Counts
// the widgets walked. A panel shown by the walk alone (over) hides what lies under it, as the
// panels that show in its place hide it for a user: their names are not counted as shared.
std::vector<std::string> unnamed(const screen::Form& form, QWidget* top, int& walked, QWidget* over = nullptr) {
  const auto placeOf = [&](QWidget* w) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); };
  std::vector<std::string> faults;
  std::multimap<QString, std::string> byName;  // by the name as heard
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    const QString control = controlOf(w);
    if (control.isEmpty() || control == top->objectName()) continue;  // the window's own parts
    // An editable drop-down's line is spoken with its box, as one control.
    if (qobject_cast<QComboBox*>(w->parentWidget()) && controlOf(w->parentWidget()) == control) continue;
    ++walked;
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
    const QString name = spokenNameOf(w);
    const QString value = valueOf(w);
    if (std::getenv("ORVA_DUMP_NAMES"))
      std::cout << top->objectName().toStdString() << " " << control.toStdString() << " ["
                << w->metaObject()->className() << " " << (spoken ? spoken->role() : 0) << "] '"
                << name.toStdString() << "' value '" << value.toStdString() << "' over '"
                << (panelOver(form, top, w).first ? panelOver(form, top, w).first->name() : "") << "'\n";
    const std::string at = control.toStdString() + " '" + name.toStdString() + "'";
    if (name.isEmpty())
      faults.push_back(control.toStdString() + " has no name");
    else if (!saysSomething(name))
      faults.push_back(at + " is named by a mark");
    else if ((!value.isEmpty() && name == value) || holdsValue(w, name))
      faults.push_back(at + " is named by a value");
    else if (toldByANeighbour(name))
      faults.push_back(at + " is told apart by a neighbour's unit, state or face");
    for (const QString& face : toldByAnotherButton(top, w, name))
      faults.push_back(at + " is told apart by the button '" + face.toStdString() + "'");
    if (const QString outside = namedFromOutside(form, top, w, name); !outside.isEmpty())
      faults.push_back(at + " lies in a panel over the window but is named by the label '" +
                       outside.toStdString() + "' outside it");
    if (const std::string role = spoken ? roleFault(w, spoken) : "has no interface"; !role.empty())
      faults.push_back(at + " " + role);
    const bool hidden = over && !over->isAncestorOf(w) && placeOf(over).contains(placeOf(w));
    if (!name.isEmpty() && !hidden) byName.emplace(heard(name), at);
  }
  for (auto it = byName.begin(); it != byName.end();) {
    const auto same = byName.equal_range(it->first);
    if (std::distance(same.first, same.second) > 1) {
      std::string who;
      for (auto s = same.first; s != same.second; ++s) who += " " + s->second;
      faults.push_back("'" + it->first.toStdString() + "' names" + who);
    }
    it = same.second;
  }
  return faults;
}

// An editor laid over a shown grid's cells: one of its own (over a cell) or a box within it.
bool editsAGrid(const screen::Form& form, const screen::Control& box) {
  if (box.kind() != screen::ControlKind::TextBox) return false;
  if (box.overCell.grid) return box.overCell.grid->isShown();
  const int left = box.windowLeft(), top = box.windowTop();
  return std::any_of(form.controls().begin(), form.controls().end(), [&](const screen::Control* g) {
    return g->kind() == screen::ControlKind::Grid && g->isShown() && left >= g->windowLeft() &&
           top >= g->windowTop() && left + box.width <= g->windowLeft() + g->width &&
           top + box.height <= g->windowTop() + g->height;
  });
}

// The faults of the window as it is and with each of its hidden panels, and each hidden editor
// over a grid, shown in turn.
std::vector<std::string> unnamedWithEachPanel(Program& p, QWidget* top, const std::string& window, int& walked) {
  screen::Form& form = *p.screens().loadedWindow(window);
  std::vector<std::string> faults = unnamed(form, top, walked);
  for (screen::Control* panel : form.controls()) {
    if (panel->visible || (panel->container && !panel->container->isShown())) continue;
    if (panel->kind() != screen::ControlKind::PictureBox && !editsAGrid(form, *panel)) continue;
    p.screens().dispatch([&] { panel->visible = true; });
    QApplication::processEvents();
    QWidget* shown = top->findChild<QWidget*>(QString::fromStdString(panel->name()));
    for (const std::string& f : unnamed(form, top, walked, shown)) faults.push_back(panel->name() + ": " + f);
    p.screens().dispatch([&] { panel->visible = false; });
  }
  return faults;
}

// The windows the openings table leaves out: the menu, the two entry screens and both lists.
struct Shown {
  const char* what;
  const char* window;
  std::function<QWidget*(Program&)> open;
};

QWidget* historyScreen(Program& p) {
  return p.openFromMenu("Command1", "form5");
}
QWidget* ledgerScreen(Program& p) {
  return p.openFromMenu("Command7", "Form1");
}

const std::vector<Shown>& shownWindows() {
  static const std::vector<Shown> all = {
      {"the menu", "ORVAmenu", [](Program& p) { return p.program.start(); }},
      {"the history screen", "form5",
       [](Program& p) { return p.program.start() ? historyScreen(p) : nullptr; }},
      {"the ledger screen", "Form1", [](Program& p) { return p.program.start() ? ledgerScreen(p) : nullptr; }},
      {"the history list", "Form8",
       [](Program& p) -> QWidget* {
         if (!p.program.start() || !historyScreen(p)) return nullptr;
         guitest::openHistoryList(p.program);
         return p.widget("Form8");
       }},
      {"the ledger list", "Form8",
       [](Program& p) -> QWidget* {
         if (!p.program.start() || !ledgerScreen(p)) return nullptr;
         return guitest::clickButton(p.widget("Form1"), "Command9") ? p.widget("Form8") : nullptr;
       }},
  };
  return all;
}

// Every state of every window the tests reach, each hidden panel shown in turn: each control that
// takes the focus has a name of its own that says what it is, and a role that does not mislead.
TEST(SpokenNamesGui, EveryControlThatTakesTheFocusHasANameOfItsOwnInEveryWindowState) {
  int walked = 0;
  const auto walk = [&](Program& p, QWidget* top, const std::string& window) {
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    const std::vector<std::string> faults = unnamedWithEachPanel(p, top, window, walked);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << guitest::joined(faults);
  };
  for (const Shown& c : shownWindows()) {
    SCOPED_TRACE(c.what);
    Program p;
    walk(p, c.open(p), c.window);
  }
  for (const guitest::Opening& c : guitest::openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face);
    Program p(c.firstStart);
    walk(p, guitest::open(p, c), c.window);
  }
  for (const guitest::states::State& c : guitest::states::states()) {
    SCOPED_TRACE(c.name);
    if (std::getenv("ORVA_DUMP_NAMES")) std::cout << "== " << c.name << "\n";
    Program p(c.firstStart, c.shared);
    walk(p, c.open(p), c.window);
  }
  std::cout << "controls walked: " << walked << "\n";
}

// The names the issue found wrong, each as a user reaches it: the square beside the report
// number, an editable drop-down's line (said by its unit, not the year it holds), the grid of each
// list (not its page button "＜"), and the one editor laid over the subject and then the comment
// (each time named by the line it edits).
TEST(SpokenNamesGui, EachControlIsNamedByWhatItIsNotByItsValueOrAMarkBesideIt) {
  {
    SCOPED_TRACE("the history screen");
    Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = historyScreen(p);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(spokenNameOf(top->findChild<QWidget*>("Command25")), QStringLiteral("報告書番号"));
    history::HistoryEntryScreen& f = p.history();
    const auto editorName = [&] {
      QApplication::processEvents();
      auto* editor = top->findChild<QLineEdit*>("Text1");
      // Blanks aside: the caption spaces its two characters as the shared settings name it.
      return editor && editor->isVisible() ? spokenNameOf(editor).remove(u' ').remove(QChar(0x3000))
                                           : QStringLiteral("(not shown)");
    };
    f.MSFlexGrid3.click(0, 0);
    EXPECT_EQ(editorName(), QStringLiteral("作業コメント"));
    f.sf5grid6.click(0, 0);
    EXPECT_EQ(editorName(), QStringLiteral("件名"));
  }
  {
    SCOPED_TRACE("the ledger screen's date panel");
    Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = ledgerScreen(p);
    ASSERT_NE(top, nullptr);
    screen::Form& form = *p.screens().loadedWindow("Form1");
    p.screens().dispatch([&] { form.findControl("Picture10")->visible = true; });
    QApplication::processEvents();
    for (const auto& [box, unit] : {std::pair{"Combo1", "年"}, std::pair{"Combo2", "月"}}) {
      auto* drop = top->findChild<QComboBox*>(box);
      ASSERT_NE(drop, nullptr);
      ASSERT_NE(drop->lineEdit(), nullptr) << "an editable drop-down";
      EXPECT_FALSE(drop->currentText().isEmpty()) << "it holds a value";
      EXPECT_EQ(spokenNameOf(drop), QString::fromUtf8(unit)) << box;
      EXPECT_EQ(spokenNameOf(drop->lineEdit()), QString::fromUtf8(unit)) << box << "'s line";
    }
  }
  for (const Shown& c : {shownWindows().at(3), shownWindows().at(4)}) {
    SCOPED_TRACE(c.what);
    Program p;
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    const QString name = spokenNameOf(top->findChild<QWidget*>("f8Grid1"));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_NE(name, QStringLiteral("＜")) << "named by the page button beside it";
  }
}

}  // namespace
