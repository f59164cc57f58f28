// The place of a window opened beside another: clear of the served window's shown buttons where
// the screen has room, over the fewest where it has not, off its fields where it can, near the
// wanted place, and always inside the screen.
#include "screen/placement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"

namespace {

// A window at the screen's corner with buttons (and a grid) where a case puts them.
struct Served : screen::Form {
  Served() : Form("served") {
    // At the corner, places in the window and on the screen are the same numbers, which covered
    // relies on.
    left = top = 0;
    width = 6000;
    height = 4000;
    Grid1.visible = false;  // a case that wants it shows it
  }
  screen::CommandButton& button(int l, int t, int w, int h, screen::PictureBox* in = nullptr) {
    // The buttons are held by pointer, so the references handed out stay valid when the vector
    // grows.
    buttons.push_back(
        std::make_unique<screen::CommandButton>(*this, "Command", static_cast<int>(buttons.size())));
    buttons.back()->container = in;
    buttons.back()->move(l, t, w, h);
    return *buttons.back();
  }
  std::vector<std::unique_ptr<screen::CommandButton>> buttons;
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::Grid Grid1{*this, "Grid1"};
};

// Counts the shown buttons a place overlaps, each by its whole rectangle even where a panel cuts
// it off.
int covered(const screen::Rect& r, const Served& f) {
  int n = 0;
  for (const auto& b : f.buttons)
    if (b->isShown() && r.intersects({b->windowLeft(), b->windowTop(), b->width, b->height})) ++n;
  return n;
}

TEST(PlacementTest, ClearOfButtonsWhereThereIsRoomElseOverTheFewestAlwaysOnTheScreen) {
  const screen::Rect screen{0, 0, 6000, 4000};
  struct Case {
    const char* what;
    std::function<void(Served&)> build;
    int wantedLeft, wantedTop;
    int left, top;  // -1: any place covering `over` buttons
    int over;       // -1: not counted
  } cases[] = {
      {"the wanted place is clear", [](Served& f) { f.button(3000, 3000, 500, 500); }, 1000, 1000, 1000, 1000,
       0},
      {"off a button to the nearest clear place", [](Served& f) { f.button(1000, 1000, 1000, 1000); }, 1100,
       1300, 1100, 2000, 0},
      {"a hidden button and one in a hidden panel do not count",
       [](Served& f) {
         f.button(1000, 1000, 200, 200).visible = false;
         f.Picture1.move(1000, 1000, 2000, 2000);
         f.Picture1.visible = false;
         f.button(100, 100, 200, 200, &f.Picture1);
       },
       1000, 1000, 1000, 1000, 0},
      {"a button cut off by its panel counts only where it shows",
       [](Served& f) {
         f.Picture1.move(0, 0, 1000, 1000);
         // The button runs from 500 to 3500 but shows only up to the panel's edge at 1000, where
         // the wanted place begins. covered would still count it whole, hence the -1.
         f.button(500, 500, 3000, 3000, &f.Picture1);
       },
       1000, 1000, 1000, 1000, -1},
      {"off a grid where a clear place is off it too",
       [](Served& f) {
         // The grid fills the screen's height up to 3000, so the nearest place off it is straight
         // to the right, at 3000.
         f.Grid1.move(0, 0, 3000, 4000);
         f.Grid1.visible = true;
         f.button(5500, 0, 500, 500);
       },
       1000, 1000, 3000, 1000, 0},
      {"no clear place: the fewest buttons, inside the screen",
       [](Served& f) {
         // Puts 24 buttons of 900 on a raster of 1000. The gaps of 100 cannot hold the window, so
         // it must cover at least one button, and a place on the raster covers just one.
         for (int x = 0; x < 6000; x += 1000)
           for (int y = 0; y < 4000; y += 1000) f.button(x, y, 900, 900);
       },
       5800, 3800, -1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Served f;
    c.build(f);
    const screen::Rect place = screen::placeBeside(f, 1000, 1000, screen, c.wantedLeft, c.wantedTop);
    EXPECT_EQ(place.width, 1000);
    EXPECT_EQ(place.height, 1000);
    // right() and bottom() may equal the screen's size: a window at 5000 with width 1000 ends at
    // 6000 and is still inside.
    EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right() <= 6000 && place.bottom() <= 4000)
        << place.left << "," << place.top;
    if (c.over >= 0) {
      EXPECT_EQ(covered(place, f), c.over) << place.left << "," << place.top;
    }
    if (c.left >= 0) {
      // For the button from 1000 to 2000 and a wanted place of 1100, 1300, the ways out are 700
      // down, 900 right, 1100 left and 1300 up, so the window goes down to 1100, 2000.
      EXPECT_EQ(place.left, c.left);
      EXPECT_EQ(place.top, c.top);
    }
  }
}

TEST(PlacementTest, AScreenSmallerThanTheWindowGetsItAtItsCorner) {
  Served f;
  f.button(0, 0, 500, 500);
  // 8000 by 5000 fits in neither direction, so the wanted place no longer matters.
  const screen::Rect place = screen::placeBeside(f, 8000, 5000, {0, 0, 6000, 4000}, 300, 200);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
}

TEST(PlacementTest, TheServedWindowsOwnPlaceOnTheScreenCounts) {
  Served f;
  f.left = 2000;
  f.top = 1000;
  f.button(0, 0, 1000, 1000);  // at 2000,1000 on the screen
  // On the screen the button spans 2000 to 3000 across. From 2500 it is 500 to the right but 1500
  // to the left, and 1000 up or down, so 3000 is nearest.
  const screen::Rect place = screen::placeBeside(f, 1000, 1000, {0, 0, 6000, 4000}, 2500, 1000);
  EXPECT_FALSE(place.intersects({2000, 1000, 1000, 1000})) << place.left << "," << place.top;
  EXPECT_EQ(place.left, 3000);
  EXPECT_EQ(place.top, 1000);
}

}  // namespace
