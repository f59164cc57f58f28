#include "screen/form.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <vector>

#include "screen/application.h"
#include "screen/grid.h"

namespace screen {

Form::Form(std::string name) : name_(std::move(name)) {}

Control* Form::findControl(std::string_view name, int index) const {
  for (Control* c : controls_)
    if (c->name() == name && c->index() == index) return c;
  return nullptr;
}

namespace {

bool takesKeys(const Control& c) {
  return c.enabled && c.isShown();
}

bool workedWithWindow(const Control& c) {
  return c.kind() == ControlKind::PictureBox && static_cast<const PictureBox&>(c).tabWithWindow;
}

bool inside(const Control& c, const Control* panel) {
  for (const Control* p = c.container; p; p = p->container)
    if (p == panel) return true;
  return false;
}

// What takes the keys in a panel: its first input box or drop-down list shown (by creation order),
// else its first grid shown, else, in a panel of choices over the window (the history screen's
// machine-number panel), its first button; nullptr when none.
Control* firstInputIn(const std::vector<Control*>& controls, const Control* panel, bool buttons) {
  Control* grid = nullptr;
  Control* button = nullptr;
  for (Control* c : controls) {
    if (!takesKeys(*c) || !inside(*c, panel)) continue;
    if (c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox) return c;
    if (c->kind() == ControlKind::Grid && !grid) grid = c;
    if (c->kind() == ControlKind::CommandButton && !button && buttons) button = c;
  }
  return grid ? grid : button;
}

// Whether upper is drawn over lower: inside it, or, since a container carries its children with
// it, by the stacking of their chains' controls where the chains part.
bool drawnOver(const Control& upper, const Control& lower) {
  const auto chain = [](const Control* c) {
    std::vector<const Control*> up;  // the control, then its containers outwards
    for (; c; c = c->container) up.push_back(c);
    return up;
  };
  const std::vector<const Control*> a = chain(&upper), b = chain(&lower);
  auto ia = a.rbegin(), ib = b.rbegin();
  while (ia != a.rend() && ib != b.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == a.rend() || ib == b.rend()) return ib == b.rend() && ia != a.rend();  // inside lower
  return (*ia)->stackOrder() > (*ib)->stackOrder();
}

bool liesOver(const Control& upper, const Control& lower) {
  const int l = upper.windowLeft(), t = upper.windowTop(), ll = lower.windowLeft(), lt = lower.windowTop();
  return l < ll + lower.width && ll < l + upper.width && t < lt + lower.height && lt < t + upper.height &&
         drawnOver(upper, lower);
}

// A text without its blanks, half- or full-width: a screen reader does not speak them, so "説  明"
// and "説明" are heard as one name, and "決 定" and "決　定" are one button.
std::string heard(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') ++i;
    else if (text.substr(i, 3) == "　") i += 3;
    else out += text[i++];
  }
  return out;
}

std::string bareCaption(const Control& c) {
  return heard(static_cast<const CommandButton&>(c).caption);
}

}  // namespace

// A pop-up panel (hidden in the design state) closes on Escape as its "閉じる" button closes it,
// also one in a strip or frame inside it that shows with the panel.
void Form::noteEscapeButtons() {
  for (Control* c : controls_) {
    if (c->kind() != ControlKind::CommandButton || !c->container) continue;
    if (bareCaption(*c) != "閉じる") continue;
    PictureBox* panel = c->container;
    while (panel && panel->visible) panel = panel->container;
    if (panel && !panel->escapeControl) panel->escapeControl = c;
  }
}

void Form::settleShownControls() {
  if (!settledOnce_) noteEscapeButtons();
  // A handler that gave the focus itself keeps its choice.
  const bool focusGiven = focusRequests_ != focusRequestsSettled_;
  // A panel that took the focus and is closed now gives it back, when it still has it.
  const Control* givenBack = nullptr;
  std::erase_if(focusReturns_, [&](const FocusReturn& r) {
    if (r.panel->isShown()) return false;
    const bool hadIt = !focused_ || !focused_->isShown() || focused_ == r.panel || inside(*focused_, r.panel);
    Control* to = r.opener && takesKeys(*r.opener) ? r.opener : r.to;
    if (!focusGiven && hadIt && takesKeys(*to)) {
      to->setFocus();
      givenBack = to;
    }
    return true;
  });
  Control* input = nullptr;
  const Control* inputPanel = nullptr;
  const Control* bar = nullptr;
  for (Control* c : controls_) {
    const bool shown = c->visible && !c->seenVisible_;
    c->seenVisible_ = c->visible;
    if (!settledOnce_ || !shown) continue;
    c->bringToFront();
    if (input || !c->enabled || !c->isShown()) continue;
    // The strip shown again with the button given the focus back keeps it there.
    if (givenBack && inside(*givenBack, c)) continue;
    if (c->kind() == ControlKind::TextBox && !static_cast<TextBox*>(c)->locked) {
      input = c;
    } else if (c->kind() == ControlKind::PictureBox) {
      // A bar of buttons shown with a face lies over nothing and leaves the focus where it is.
      input = firstInputIn(controls_, c, liesOverOthers(*c));
      if (input) inputPanel = c;
      if (!input && !bar && firstInputIn(controls_, c, true)) bar = c;
    }
  }
  // A bar shown in the place of the strip whose button had the keys (the import window's 保全履歴
  // bar over its main strip) takes them, and gives them back to that button as it closes: Qt moved
  // them to the next control that showed (the list), and the strip shown again gave its first.
  if (!input && bar && !focusGiven && settledOnce_ && focused_ && !focused_->isShown() && !inside(*focused_, bar)) {
    std::erase_if(focusReturns_, [&](const FocusReturn& r) { return r.panel == bar; });
    focusReturns_.push_back({bar, focused_, focused_, false});
    firstInputIn(controls_, bar, true)->setFocus();
  }
  settledOnce_ = true;
  // A handler may give the focus into the panel it opens itself (the history screen's pick list):
  // the panel still gives it back to what had it before.
  const bool givenIntoPanel = focusGiven && inputPanel && focused_ && inside(*focused_, inputPanel);
  if (input && (!focusGiven || givenIntoPanel)) {
    // What the panel gives the focus back to when it closes: what had it, if that still shows
    // or shows again (the list's button, which the history overview's opening hid), else what
    // the panel covers.
    if (inputPanel) {
      Control* had = givenIntoPanel ? focusBeforeRequests_ : focused_;
      Control* opener = had && !inside(*had, inputPanel) && had != inputPanel ? had : nullptr;
      Control* back = had && takesKeys(*had) && !inside(*had, inputPanel) ? had : nullptr;
      for (Control* c : controls_) {
        if (back) break;
        if ((c->kind() == ControlKind::TextBox || c->kind() == ControlKind::Grid) && takesKeys(*c) &&
            !inside(*c, inputPanel) && liesOver(*inputPanel, *c))
          back = c;
      }
      std::erase_if(focusReturns_, [&](const FocusReturn& r) { return r.panel == inputPanel; });
      if (back) focusReturns_.push_back({inputPanel, back, opener});
    }
    if (!focusGiven) input->setFocus();
  }
  focusRequestsSettled_ = focusRequests_;
}

Control* Form::openPanelClose() const {
  // A panel whose close the present face hides (the output window's analysis picture, whose "戻る"
  // belongs to its detail view only) has no close of its own: the window's close serves, never a
  // button nobody can press.
  const auto closable = [](const Control* c) {
    return c->escapeControl && c->isShown() && c->escapeControl->isShown();
  };
  // The front-most of the panels that match, by their stacking where their chains part.
  const auto frontMost = [&](const auto& matches) {
    const Control* found = nullptr;
    for (const Control* c : controls_)
      if (closable(c) && matches(*c) && (!found || drawnOver(*c, *found))) found = c;
    return found ? found->escapeControl : nullptr;
  };
  // A panel that opened over the focus (Form10's folder panel over the list area whose button
  // opened it) closes before the one the focus is in: closing that would leave it lying there.
  if (focused_ && focused_->isShown())
    if (Control* over = frontMost([&](const Control& c) { return liesOver(c, *focused_); })) return over;
  for (const Control* c = focused_; c; c = c->container)
    if (closable(c)) return c->escapeControl;
  return frontMost([](const Control&) { return true; });
}

const Control* Form::focusPanel() const {
  if (!focused_ || !focused_->isShown()) return nullptr;
  const Control* closable = nullptr;
  for (const Control* p = focused_->container; p; p = p->container) {
    if (workedWithWindow(*p)) return nullptr;
    const bool tookFocus = std::any_of(focusReturns_.begin(), focusReturns_.end(),
                                       [&](const FocusReturn& r) { return r.panel == p && r.tookFocus; });
    if (tookFocus) return p;
    if (p->escapeControl && p->escapeControl->isShown() && liesOverOthers(*p)) closable = p;
  }
  return closable;
}

bool Form::liesOverOthers(const Control& panel, bool withinItsPanel) const {
  return std::any_of(controls_.begin(), controls_.end(), [&](const Control* o) {
    return o != &panel && takesKeys(*o) && !inside(*o, &panel) &&
           (!withinItsPanel || !panel.container || inside(*o, panel.container)) &&
           o->kind() != ControlKind::PictureBox && o->kind() != ControlKind::Label && liesOver(panel, *o);
  });
}

bool Form::closeFocusedEditor() {
  if (!focused_ || focused_->kind() != ControlKind::TextBox || !focused_->isShown() || !focused_->overCell.grid)
    return false;
  const auto grid = std::find(controls_.begin(), controls_.end(), focused_->overCell.grid);
  focused_->visible = false;
  if (grid != controls_.end() && takesKeys(**grid))
    (*grid)->setFocus();
  return true;
}

Control* Form::confirmButtonFor(const Control& control) const {
  // A panel worked with the window takes what a click on the window gives (the list's filter, its
  // conditions from the list's cells): Return opened the row's job, the conditions lost.
  const auto fedByClicks = [](const Control* c) { return workedWithWindow(*c) && c->isShown(); };
  if (std::any_of(controls_.begin(), controls_.end(), fedByClicks)) return nullptr;
  for (const Control* p = control.container; p; p = p->container) {
    // Named by the panel for its fields; a list there is one condition among them, picked alone.
    if (control.kind() != ControlKind::Grid)
      for (Control* c : p->confirmControls)
        if (takesKeys(*c)) return c;
    for (Control* c : controls_)
      if (c->kind() == ControlKind::CommandButton && takesKeys(*c) && inside(*c, p) && bareCaption(*c) == "決定")
        return c;
  }
  return nullptr;
}

Control* Form::titleBarClose() const {
  Control* panelClose = openPanelClose();
  return panelClose ? panelClose : closeControl;
}

Control* Form::escapeTarget() const {
  Control* panelClose = openPanelClose();
  return panelClose ? panelClose : escapeControl;
}

namespace {
std::string trimmedCaption(std::string text) {
  const auto blank = [&](std::size_t at) {
    return text.compare(at, 1, " ") == 0 ? 1 : text.compare(at, 3, "　") == 0 ? 3 : 0;
  };
  while (!text.empty() && blank(0)) text.erase(0, static_cast<std::size_t>(blank(0)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (text.size() >= 3 && text.compare(text.size() - 3, 3, "　") == 0) text.resize(text.size() - 3);
  return text;
}

// Whether a caption can name a field: it holds a letter, a digit, kana or a kanji. A mark alone
// ("＜", "▼", "▶") is a button's face, and names nothing beside it.
bool namesSomething(std::string_view caption) {
  for (std::size_t i = 0; i < caption.size();) {
    const auto c = static_cast<unsigned char>(caption[i]);
    if (c < 0x80) {
      if (std::isalnum(c)) return true;
      ++i;
      continue;
    }
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    char32_t code = c & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < caption.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(caption[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    const bool letter = (code >= 0x00C0 && code < 0x2000) || (code >= 0x3040 && code < 0xFF00) ||
                        (code >= 0xFF10 && code <= 0xFF19) || (code >= 0xFF21 && code <= 0xFF3A) ||
                        (code >= 0xFF41 && code <= 0xFF5A) || (code >= 0xFF66 && code <= 0xFF9F) || code >= 0x20000;
    if (letter) return true;
  }
  return false;
}

// Whether a caption is a value rather than a name: a date, a time or a number, a count ("0件",
// "総数  1 件", "1台"), a page ("P-1", "Max P 1"), a month's column ("2040/3月"), or a program's
// version ("ORVA Ver 1.0 (2026.12)").
bool isValue(std::string_view caption) {
  const std::string plain = heard(caption);
  std::string_view text = plain;
  if (text.find("Ver") != std::string_view::npos && text.find_first_of("0123456789") != std::string_view::npos)
    return true;
  for (std::string_view prefix : {"総数", "MaxP", "P-", "P"})
    if (text.substr(0, prefix.size()) == prefix) {
      text.remove_prefix(prefix.size());
      break;
    }
  for (std::string_view unit : {"件", "台", "年", "月", "日"})
    if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
      text.remove_suffix(unit.size());
      break;
    }
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) &&
         text.find_first_not_of("0123456789/.:,-") == std::string_view::npos;
}

std::string ownCaption(const Control& c) {
  switch (c.kind()) {
    case ControlKind::Label: {
      const auto& label = static_cast<const Label&>(c);
      return label.showsValue || isValue(label.caption) ? std::string() : trimmedCaption(label.caption);
    }
    case ControlKind::CommandButton:
      return trimmedCaption(static_cast<const CommandButton&>(c).caption);
    case ControlKind::OptionButton:
      return trimmedCaption(static_cast<const OptionButton&>(c).caption);
    default:
      return {};
  }
}

// A label whose caption can name a control beside it.
bool namingLabel(const Control& l) {
  return l.kind() == ControlKind::Label && l.isShown() && namesSomething(ownCaption(l));
}

// A grid's own headings: its heading row's texts, else its heading column's, first "～" last.
std::string gridHeading(const Grid& g) {
  std::vector<std::string> heads;
  const auto take = [&](int r, int c) {
    std::string text = trimmedCaption(g.textMatrix(r, c));
    if (namesSomething(text) && !isValue(text) && std::find(heads.begin(), heads.end(), text) == heads.end())
      heads.push_back(text);
  };
  if (g.fixedRows() > 0)
    for (int c = 0; c < g.cols(); ++c) take(0, c);
  if (heads.size() < 2 && g.fixedCols() > 0) {
    heads.clear();
    constexpr int kHeadingRows = 64;  // a list's rows are values, not headings
    for (int r = 0; r < std::min(g.rows(), kHeadingRows); ++r) take(r, 0);
  }
  if (heads.empty()) return {};
  if (heads.size() == 1) return heads.front();
  return heads.front() + (heads.size() == 2 ? "・" : "～") + heads.back();
}

// What a control is, in a word, for two that nothing else tells apart.
std::string_view kindWord(const Control& c) {
  switch (c.kind()) {
    case ControlKind::Grid:
      return "表";
    case ControlKind::TextBox:
      return "入力欄";
    case ControlKind::ComboBox:
    case ControlKind::DriveList:
      return "選択欄";
    case ControlKind::ListBox:
    case ControlKind::DirList:
    case ControlKind::FileList:
      return "一覧";
    case ControlKind::OptionButton:
    case ControlKind::Label:  // a square picked by keys
      return "選択肢";
    default:
      return "ボタン";
  }
}

// The heading of a cell's field: its row's heading where that is a word, not a row number, else
// its column's.
std::string cellHeading(const Grid& g, int row, int col) {
  if (row < 0 || row >= g.rows()) return {};
  if (g.fixedCols() > 0 && row >= g.fixedRows()) {
    std::string text = trimmedCaption(g.textMatrix(row, 0));
    if (namesSomething(text) && text.find_first_not_of("0123456789") != std::string::npos) return text;
  }
  if (g.fixedRows() > 0 && col >= 0 && col < g.cols()) {
    std::string text = trimmedCaption(g.textMatrix(0, col));
    if (namesSomething(text)) return text;
  }
  return {};
}
}  // namespace

bool Form::takesFocus(const Control& control) {
  switch (control.kind()) {
    case ControlKind::Label:
    case ControlKind::PictureBox:
      return control.choiceByKeys;
    default:
      return true;
  }
}

const Control* Form::panelOver(const Control& control) const {
  // A frame inside a panel lies over what its panel covers, but is part of that panel: only one
  // that covers its own panel's controls (the reverse lookup over its pick list) is a panel of
  // its own.
  for (const Control* p = control.container; p; p = p->container)
    if (liesOverOthers(*p, true)) return p;
  return nullptr;
}

bool Form::unitOfAnother(const Control& label) const {
  // A unit ("年" after the year's box) belongs to the box before it on its line, not to what lies
  // under it.
  return std::any_of(controls_.begin(), controls_.end(), [&](const Control* c) {
    if (c == &label || !c->isShown() || c->container != label.container || c->kind() == ControlKind::Label ||
        c->kind() == ControlKind::CommandButton || c->kind() == ControlKind::PictureBox)
      return false;
    const int gap = label.windowLeft() - (c->windowLeft() + c->width);
    return gap >= -60 && gap <= 240 && label.windowTop() < c->windowTop() + c->height &&
           label.windowTop() + label.height > c->windowTop();
  });
}

const Control* Form::besideLabel(const Control& control, bool onItsLine) const {
  const int left = control.windowLeft(), top = control.windowTop();
  const int right = left + control.width, bottom = top + control.height;
  constexpr int kBeside = 240;  // twips between a field and the label that names it
  const Control *after = nullptr, *before = nullptr, *above = nullptr;
  int afterGap = kBeside + 1, beforeGap = kBeside + 1, aboveGap = 0;
  const Control* over = panelOver(control);
  for (const Control* l : controls_) {
    if (l == &control || !namingLabel(*l) || (over && !inside(*l, over))) continue;
    const int lLeft = l->windowLeft(), lTop = l->windowTop();
    const int lRight = lLeft + l->width, lBottom = lTop + l->height;
    const bool sameLine = lTop < bottom && lBottom > top;
    if (sameLine && lLeft >= right - 60 && lLeft - right < afterGap) after = l, afterGap = lLeft - right;
    if (sameLine && lRight <= left + 60 && left - lRight < beforeGap) before = l, beforeGap = left - lRight;
    if (lLeft < right && lRight > left && lBottom <= top + 60 && (!above || lBottom > aboveGap) && !unitOfAnother(*l))
      above = l, aboveGap = lBottom;
  }
  // A square between "有" and "無" is named by the nearer; a box by the unit after it ("年").
  const bool square = control.kind() == ControlKind::Label || control.kind() == ControlKind::PictureBox;
  if (after && before && square) return beforeGap < afterGap ? before : after;
  if (after || before) return after ? after : before;
  return onItsLine ? nullptr : above;
}

std::string Form::ownSpokenName(const Control& control) const {
  if (!control.spokenAs.empty()) return control.spokenAs;
  if (std::string own = ownCaption(control); namesSomething(own)) return own;
  switch (control.kind()) {
    case ControlKind::Grid:
      if (std::string heading = gridHeading(static_cast<const Grid&>(control)); !heading.empty()) return heading;
      break;
    case ControlKind::DriveList:
      return "ドライブ";
    case ControlKind::DirList:
      return "フォルダー";
    case ControlKind::FileList:
      return "ファイル";
    default:
      break;
  }
  if (control.overCell.grid && control.overCell.grid->kind() == ControlKind::Grid) {
    // An editor over a cell: the field it edits.
    const auto& grid = static_cast<const Grid&>(*control.overCell.grid);
    if (std::string field = cellHeading(grid, control.overCell.row, control.overCell.col); !field.empty())
      return field;
  }
  if (const Control* l = besideLabel(control)) return ownCaption(*l);
  const Control* over = panelOver(control);
  for (const Control* p = control.container; p; p = p == over ? nullptr : p->container)
    for (const Control* l : controls_)
      if (l->container == p && namingLabel(*l)) return ownCaption(*l);
  // Nothing names it but the window: its caption, where that is no value (a version), else what it is.
  if (caption.empty() || isValue(caption)) return std::string(kindWord(control));
  return caption;
}

std::vector<std::string> Form::servedHeadings(const Control& control, const std::string& name,
                                               const std::vector<const Control*>& tellsNothing) const {
  // Looked for among the controls of its own panel first, then outwards: a panel's "説明" serves
  // that panel, not the window's heading above it. On each level the heading on its line before
  // it, the label above it, the grid above it; none of the ones that tell nothing (passed). A
  // button beside it serves something else, so the face of one says nothing ("取消（閉じる）"),
  // but where a label reads the same ("開始" over a date and the button that starts).
  const auto buttonFace = [&](const std::string& text) {
    const std::string plain = heard(text);
    const auto shownAs = [&](const Control* o, bool button) {
      return o != &control && o->isShown() &&
             (button ? o->kind() == ControlKind::CommandButton && bareCaption(*o) == plain
                     : namingLabel(*o) && heard(ownCaption(*o)) == plain);
    };
    return std::any_of(controls_.begin(), controls_.end(), [&](const Control* o) { return shownAs(o, true); }) &&
           std::none_of(controls_.begin(), controls_.end(), [&](const Control* o) { return shownAs(o, false); });
  };
  std::vector<std::string> headings;
  const auto add = [&](std::string served) {
    if (heard(served) != heard(name) && namesSomething(served) && !isValue(served) && !buttonFace(served) &&
        std::find(headings.begin(), headings.end(), served) == headings.end())
      headings.push_back(std::move(served));
  };
  const int left = control.windowLeft(), top = control.windowTop();
  const int right = left + control.width, bottom = top + control.height;
  const Control* over = panelOver(control);  // what lies outside it serves another
  for (const Control* p = control.container;; p = p->container) {
    const Control *before = nullptr, *above = nullptr, *grid = nullptr, *panelGrid = nullptr;
    int beforeRight = 0, aboveBottom = 0, gridBottom = 0;
    for (const Control* o : controls_) {
      if (o == &control || !o->isShown() || (p && !inside(*o, p))) continue;
      if (std::find(tellsNothing.begin(), tellsNothing.end(), o) != tellsNothing.end()) continue;
      const bool label = namingLabel(*o), isGrid = o->kind() == ControlKind::Grid;
      if (!label && !isGrid) continue;
      const int oLeft = o->windowLeft(), oTop = o->windowTop();
      const int oRight = oLeft + o->width, oBottom = oTop + o->height;
      const bool sameLine = oTop < bottom && oBottom > top, beforeIt = sameLine && oRight <= left + 60;
      const bool aboveIt = oLeft < right && oRight > left && oBottom <= top + 60;
      if (label && beforeIt && (!before || oRight > beforeRight)) before = o, beforeRight = oRight;
      if (label && aboveIt && (!above || oBottom > aboveBottom)) above = o, aboveBottom = oBottom;
      if (isGrid && aboveIt && (!grid || oBottom > gridBottom)) grid = o, gridBottom = oBottom;
      if (isGrid && p && !panelGrid) panelGrid = o;
    }
    for (const Control* o : {before, above, grid, panelGrid})
      if (o && ownSpokenName(*o) != kindWord(*o)) add(ownSpokenName(*o));  // "表" alone says nothing
    if (!p || p == over) break;
  }
  if (!over) add(caption);
  return headings;
}

std::vector<std::pair<const Control*, std::string>> Form::spokenNames() const {
  std::vector<std::pair<const Control*, std::string>> names;
  for (const Control* c : controls_)
    if (takesFocus(*c) && c->isShown()) names.emplace_back(c, ownSpokenName(*c));
  // An editor over a grid's cell is named by the field it edits; where that is the grid's own
  // name, the grid is told apart by what it is ("件 名" and "件 名表"), as both show at once.
  const auto fieldOf = [](const Control* editor, const Control* grid) {
    if (editor->overCell.grid == grid) return true;
    const int left = editor->windowLeft(), top = editor->windowTop();
    const int gLeft = grid->windowLeft(), gTop = grid->windowTop();
    return editor->kind() == ControlKind::TextBox && grid->kind() == ControlKind::Grid && left >= gLeft &&
           top >= gTop && left + editor->width <= gLeft + grid->width && top + editor->height <= gTop + grid->height;
  };
  std::vector<std::string> told;
  for (const auto& n : names) told.push_back(n.second);
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t k = 0; k < names.size(); ++k)
      if (k != i && names[k].first->kind() == ControlKind::Grid && fieldOf(names[i].first, names[k].first) &&
          heard(names[i].second) == heard(names[k].second) && told[k] == names[k].second) {
        names[k].second += kindWord(*names[k].first);
        told[k] = names[k].second;
      }
  // Each name that others share, blanks aside, is told apart by the first of its served headings
  // that leaves it alone, taken in rounds: two "説明" under one heading go on to the next one each.
  // Each name is heard once a round: on every re-read of a window, not once for each pair.
  const auto clashing = [](const std::vector<std::string>& now) {
    std::vector<std::string> plain;
    plain.reserve(now.size());
    std::map<std::string, int> count;
    for (const std::string& n : now) ++count[plain.emplace_back(heard(n))];
    std::vector<std::size_t> shared;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (count[plain[i]] > 1) shared.push_back(i);
    return shared;
  };
  // What tells nothing: a label that names the control (a box, a square) before it in its panel
  // (a box's unit "月", a square's "無し") is that control's, and a button others share the name of
  // ("説明") tells none apart.
  std::vector<const Control*> tellsNothing;
  for (const Control* c : controls_) {
    if (!c->isShown() || namingLabel(*c) || c->kind() == ControlKind::CommandButton) continue;
    if (const Control* l = besideLabel(*c, true);
        l && l->container == c->container && l->windowLeft() >= c->windowLeft() + c->width - 60)
      tellsNothing.push_back(l);
  }
  for (std::size_t i : clashing(told))
    if (names[i].first->kind() == ControlKind::CommandButton) tellsNothing.push_back(names[i].first);
  std::vector<std::vector<std::string>> headings(names.size());
  std::vector<std::size_t> next(names.size(), 0);
  for (int round = 0; round < 4; ++round) {
    const std::vector<std::size_t> shared = clashing(told);
    if (shared.empty()) break;
    for (std::size_t i : shared) {
      if (round == 0) headings[i] = servedHeadings(*names[i].first, names[i].second, tellsNothing);
      if (next[i] < headings[i].size()) told[i] = names[i].second + "（" + headings[i][next[i]++] + "）";
    }
  }
  // Two served by the same headings are told apart by what they are.
  for (std::size_t i : clashing(told)) told[i] += kindWord(*names[i].first);
  for (std::size_t i = 0; i < names.size(); ++i) names[i].second = std::move(told[i]);
  return names;
}

std::string Form::spokenCellName(const Control& grid, int row, int col) const {
  if (grid.kind() == ControlKind::Grid)
    if (std::string field = cellHeading(static_cast<const Grid&>(grid), row, col); !field.empty()) return field;
  return ownSpokenName(grid);
}

std::string Form::spokenName(const Control& control) const {
  if (takesFocus(control) && control.isShown())
    for (auto& [c, name] : spokenNames())
      if (c == &control) return name;
  return ownSpokenName(control);
}

void Form::showNotice(std::string_view text) {
  notice_ = std::string(text);
  ++noticeNumber_;
}

void Form::dispatch(const std::function<void()>& handler) {
  if (app_)
    app_->dispatch(handler);
  else
    handler();
}

}  // namespace screen
