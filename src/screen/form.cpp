#include "screen/form.h"

#include "screen/application.h"

namespace screen {

Form::Form(std::string name) : name_(std::move(name)) {}

Control* Form::findControl(std::string_view name, int index) const {
  for (Control* c : controls_)
    if (c->name() == name && c->index() == index) return c;
  return nullptr;
}

namespace {

// The first input box shown in a panel (by creation order), nullptr when none.
Control* firstInputIn(const std::vector<Control*>& controls, const Control* panel) {
  for (Control* c : controls) {
    if (c->kind() != ControlKind::TextBox || !c->enabled || !c->isShown()) continue;
    for (const Control* p = c->container; p; p = p->container)
      if (p == panel) return c;
  }
  return nullptr;
}

}  // namespace

// A pop-up panel (hidden in the design state) closes on Escape as its "閉じる" button closes it.
void Form::noteEscapeButtons() {
  for (Control* c : controls_) {
    if (c->kind() != ControlKind::CommandButton || !c->container) continue;
    std::string caption;
    for (char ch : static_cast<CommandButton*>(c)->caption)
      if (ch != ' ') caption += ch;
    while (caption.find("　") != std::string::npos)
      caption.erase(caption.find("　"), std::string("　").size());
    PictureBox* panel = c->container;
    if (caption == "閉じる" && !panel->visible && !panel->escapeControl) panel->escapeControl = c;
  }
}

void Form::settleShownControls() {
  if (!settledOnce_) noteEscapeButtons();
  Control* input = nullptr;
  for (Control* c : controls_) {
    const bool shown = c->visible && !c->seenVisible_;
    c->seenVisible_ = c->visible;
    if (!settledOnce_ || !shown) continue;
    c->bringToFront();
    if (input || !c->enabled || !c->isShown()) continue;
    if (c->kind() == ControlKind::TextBox && !static_cast<TextBox*>(c)->locked)
      input = c;
    else if (c->kind() == ControlKind::PictureBox)
      input = firstInputIn(controls_, c);
  }
  settledOnce_ = true;
  // A handler that gave the focus itself keeps its choice.
  if (input && focusRequests_ == focusRequestsSettled_) input->setFocus();
  focusRequestsSettled_ = focusRequests_;
}

Control* Form::openPanelClose() const {
  // A panel whose close the present face hides (the output window's analysis picture, whose "戻る"
  // belongs to its detail view only) has no close of its own: the window's close serves, never a
  // button nobody can press.
  const auto closable = [](const Control* c) {
    return c->escapeControl && c->isShown() && c->escapeControl->isShown();
  };
  for (const Control* c = focused_; c; c = c->container)
    if (closable(c)) return c->escapeControl;
  Control* target = nullptr;
  std::int64_t front = 0;
  for (const Control* c : controls_)
    if (closable(c) && (!target || c->stackOrder() > front)) {
      target = c->escapeControl;
      front = c->stackOrder();
    }
  return target;
}

Control* Form::titleBarClose() const {
  Control* panelClose = openPanelClose();
  return panelClose ? panelClose : closeControl;
}

Control* Form::escapeTarget() const {
  Control* panelClose = openPanelClose();
  return panelClose ? panelClose : escapeControl;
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
