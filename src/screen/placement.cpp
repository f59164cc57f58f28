#include "screen/placement.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>

namespace screen {

namespace {

Rect cut(const Rect& a, const Rect& b) {
  const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
  return {l, t, std::max(0, std::min(a.right(), b.right()) - l),
          std::max(0, std::min(a.bottom(), b.bottom()) - t)};
}

// The control on the screen, cut to its panels and its window: what of it can show.
Rect visiblePart(const Form& form, const Control& c) {
  Rect r{form.left + c.windowLeft(), form.top + c.windowTop(), c.width, c.height};
  for (const Control* p = c.container; p; p = p->container)
    r = cut(r, {form.left + p->windowLeft(), form.top + p->windowTop(), p->width, p->height});
  return cut(r, {form.left, form.top, form.width, form.height});
}

bool isField(const Control& c) {
  switch (c.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::PictureBox:
      return false;
    case ControlKind::Label:
      return static_cast<bool>(c.onClick);
    default:
      return true;
  }
}

// For each place along one axis, how far a window of that size there overlaps each rectangle.
std::vector<std::vector<int>> overlaps(const std::vector<int>& places, int size,
                                       const std::vector<Rect>& rects, bool across) {
  std::vector<std::vector<int>> out(places.size(), std::vector<int>(rects.size()));
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t j = 0; j < rects.size(); ++j) {
      const Rect& r = rects[j];
      const int from = across ? r.left : r.top, to = across ? r.right() : r.bottom();
      out[i][j] = std::max(0, std::min(places[i] + size, to) - std::max(places[i], from));
    }
  return out;
}

// Which rectangles a window at each place overlaps along one axis, one bit each.
std::vector<std::vector<std::uint64_t>> overlapBits(const std::vector<std::vector<int>>& lengths) {
  std::vector<std::vector<std::uint64_t>> out;
  out.reserve(lengths.size());
  for (const std::vector<int>& row : lengths) {
    std::vector<std::uint64_t> bits((row.size() + 63) / 64);
    for (std::size_t j = 0; j < row.size(); ++j)
      if (row[j] > 0) bits[j / 64] |= std::uint64_t{1} << (j % 64);
    out.push_back(std::move(bits));
  }
  return out;
}

}  // namespace

ShownControls shownControls(const Form& form) {
  ShownControls seen;
  for (const Control* c : form.controls()) {
    const bool button = c->kind() == ControlKind::CommandButton;
    if (!c->isShown() || !(button || isField(*c))) continue;
    const Rect r = visiblePart(form, *c);
    if (!r.empty()) (button ? seen.buttons : seen.fields).push_back(r);
  }
  return seen;
}

Rect placeBeside(const Form& served, int width, int height, const Rect& screen, int wantedLeft,
                 int wantedTop) {
  const ShownControls seen = shownControls(served);
  const int lastLeft = screen.left + std::max(0, screen.width - width);
  const int lastTop = screen.top + std::max(0, screen.height - height);
  // The best place has its edges on the screen's or on those of something it keeps clear of or
  // overlaps least, or lies where it is wanted: those places are all tried.
  std::vector<int> lefts{screen.left, lastLeft, std::clamp(wantedLeft, screen.left, lastLeft)};
  std::vector<int> tops{screen.top, lastTop, std::clamp(wantedTop, screen.top, lastTop)};
  for (const std::vector<Rect>* rects : {&seen.buttons, &seen.fields})
    for (const Rect& r : *rects) {
      for (int x : {r.left - width, r.left, r.right() - width, r.right()})
        lefts.push_back(std::clamp(x, screen.left, lastLeft));
      for (int y : {r.top - height, r.top, r.bottom() - height, r.bottom()})
        tops.push_back(std::clamp(y, screen.top, lastTop));
    }
  for (std::vector<int>* v : {&lefts, &tops}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  const auto buttonsAcross = overlapBits(overlaps(lefts, width, seen.buttons, true));
  const auto buttonsDown = overlapBits(overlaps(tops, height, seen.buttons, false));
  const auto fieldsAcross = overlaps(lefts, width, seen.fields, true);
  const auto fieldsDown = overlaps(tops, height, seen.fields, false);

  using Score = std::tuple<int, long long, long long>;  // buttons covered, field area, distance²
  Score best{-1, 0, 0};
  Rect place{std::clamp(wantedLeft, screen.left, lastLeft), std::clamp(wantedTop, screen.top, lastTop), width,
             height};
  for (std::size_t i = 0; i < lefts.size(); ++i)
    for (std::size_t j = 0; j < tops.size(); ++j) {
      int buttons = 0;
      for (std::size_t k = 0; k < buttonsAcross[i].size(); ++k)
        buttons += std::popcount(buttonsAcross[i][k] & buttonsDown[j][k]);
      if (std::get<0>(best) >= 0 && buttons > std::get<0>(best)) continue;
      long long area = 0;
      for (std::size_t k = 0; k < seen.fields.size(); ++k)
        area += static_cast<long long>(fieldsAcross[i][k]) * fieldsDown[j][k];
      const long long dx = lefts[i] - wantedLeft, dy = tops[j] - wantedTop;
      const Score score{buttons, area, dx * dx + dy * dy};
      if (std::get<0>(best) < 0 || score < best) {
        best = score;
        place.left = lefts[i];
        place.top = tops[j];
      }
    }
  return place;
}

Rect placeFrameBeside(const Form& served, int width, int height, const FrameMargins& frame,
                      const Rect& screen, int wantedLeft, int wantedTop) {
  // Pixels are whole on the screen: the front end draws the served window and each control at
  // their twips rounded down, so a button shows up to two pixels above and left of its twips.
  constexpr int kRounding = 2 * 15;
  const int left = frame.left + kRounding, top = frame.top + kRounding;
  const Rect outer =
      placeBeside(served, width + left + frame.right + kRounding, height + top + frame.bottom + kRounding,
                  screen, wantedLeft - left, wantedTop - top);
  return {outer.left + left, outer.top + top, width, height};
}

Rect keepFrameOnScreen(const Rect& client, const FrameMargins& frame, const Rect& screen) {
  const auto along = [](int at, int size, int before, int after, int from, int room) {
    const int first = from + before, last = from + room - after - size;
    return last < first ? first : std::clamp(at, first, last);
  };
  return {along(client.left, client.width, frame.left, frame.right, screen.left, screen.width),
          along(client.top, client.height, frame.top, frame.bottom, screen.top, screen.height), client.width,
          client.height};
}

}  // namespace screen
