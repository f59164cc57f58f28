#pragma once
// Which of two controls of a window is drawn over the other. Controls of one container stack in
// the order they were created (the later on top), and a container carries its children with it,
// so two controls compare by the children of their nearest common container on their chains.
#include <algorithm>
#include <vector>

#include "screen/control.h"
#include "screen/form.h"

namespace testsupport {

inline bool drawnOver(const screen::Form& form, const screen::Control& upper,
                      const screen::Control& lower) {
  auto chain = [](const screen::Control* c) {
    std::vector<const screen::Control*> up;  // the control, then its containers outwards
    for (; c != nullptr; c = c->container) up.push_back(c);
    return up;
  };
  const std::vector<const screen::Control*> a = chain(&upper), b = chain(&lower);
  // Walk in from the window until the chains part.
  auto ia = a.rbegin(), ib = b.rbegin();
  while (ia != a.rend() && ib != b.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == a.rend() || ib == b.rend()) return ib == b.rend() && ia != a.rend();  // inside it
  const auto& all = form.controls();
  auto at = [&](const screen::Control* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
  return at(*ia) > at(*ib);
}

}  // namespace testsupport
