#include "screen/form.h"

#include "screen/application.h"

namespace screen {

Form::Form(std::string name) : name_(std::move(name)) {}

Control* Form::findControl(std::string_view name, int index) const {
  for (Control* c : controls_)
    if (c->name() == name && c->index() == index) return c;
  return nullptr;
}

void Form::dispatch(const std::function<void()>& handler) {
  if (app_)
    app_->dispatch(handler);
  else
    handler();
}

}  // namespace screen
