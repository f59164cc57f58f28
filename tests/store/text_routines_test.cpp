/*
 * Pins exact results of the text trimming, window centring and settings lookup helpers on values
 * built inside each test, so no run folder or scripted message box is needed. Positions and sizes
 * are integers, so rounding is part of the expected result. The centring cases cover both the pure
 * calculation and the routine that writes its result into a form.
 */
#include "store/text_routines.h"

#include <gtest/gtest.h>

#include "store/settings_table.h"

namespace store {
namespace {

using namespace std::string_literals;

// The s suffix keeps the characters after an embedded NUL; a plain literal would end there, and
// the cut would never be exercised.
TEST(CutAtNulAndTrim, CutsAtFirstNulAndTrimsAsciiBlanksOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ABC\0\0\0\0"s, "ABC"},
      {"  ABC  ", "ABC"},
      {"\0ABC"s, ""},
      {"AB\0CD  "s, "AB"},
      {"   \0\0"s, ""},
      {"　全角　", "　全角　"},  // full-width blanks stay
      {" 　全角 ", "　全角"},
      {"\t tab\t ", "\t tab\t"},  // only U+0020 is a blank here
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cutAtNulAndTrim(c.in), c.out) << c.in;
}

TEST(CenteredPosition, TruncatesHalvesAndDoesNotOverflowOnWideScreens) {
  // Each half is truncated separately: 14400 - 4800 = 9600, while halving the difference 19199
  // would give 9599.
  EXPECT_EQ(centeredPosition(28800, 16200, 9601, 7201).left, 14400 - 4800);
  EXPECT_EQ(centeredPosition(28800, 16201, 9600, 7201).top, 8100 - 3600);
  const FormPosition wide = centeredPosition(3LL * 38400 * 15, 2160 * 15, 18780, 11040);
  EXPECT_EQ(wide.left, 3LL * 38400 * 15 / 2 - 9390);
  EXPECT_EQ(wide.top, 16200 - 5520);
}

// A window wider or taller than the screen starts at its edge, never left of or above it, and a
// raise never lifts it above the top.
TEST(CenteredPosition, AWindowLargerThanTheScreenStartsAtItsEdge) {
  struct Case {
    long long screenW, screenH, formW, formH;
    int raise;
    int left, top;
  };
  // In the last row the window fits, but its top of 100 minus the raise of 200 would be -100, so 0
  // is expected.
  const Case cases[] = {
      {1024 * 15, 768 * 15, 19080, 10500, 200, 0, (768 * 15 - 10500) / 2 - 200},  // the menu, 1,272 px wide
      {1024 * 15, 600 * 15, 19080, 10500, 200, 0, 0},
      {800 * 15, 600 * 15, 9000, 6000, 200, (800 * 15 - 9000) / 2, (600 * 15 - 6000) / 2 - 200},
      {800 * 15, 600 * 15, 9000, 8800, 200, (800 * 15 - 9000) / 2, 0},
  };
  for (const Case& c : cases) {
    screen::Form form("ORVAmenu");
    form.width = static_cast<int>(c.formW);
    form.height = static_cast<int>(c.formH);
    centerForm(form, c.screenW, c.screenH, c.raise);
    EXPECT_EQ(form.left, c.left) << c.screenW / 15 << "x" << c.screenH / 15 << " " << c.formW;
    EXPECT_EQ(form.top, c.top) << c.screenW / 15 << "x" << c.screenH / 15 << " " << c.formH;
  }
}

TEST(CenterForm, MovesTheWindowToTheCentre) {
  screen::Form form("Form1");
  form.width = 18780;
  form.height = 11041;
  centerForm(form, 40000 * 15, 2160 * 15);
  EXPECT_EQ(form.left, 300000 - 9390);
  EXPECT_EQ(form.top, 16200 - 5520);
}

// On means the number is exactly 1, so "2" reads as 2 yet is off.
TEST(SettingsTable, ReadsEntriesWithTheLeadingNumberRule) {
  SharedSettings t;
  struct Case {
    std::string text;
    double number;
    bool on;
  } cases[] = {{"", 0, false},  {"0", 0, false},   {"1", 1, true},        {" 1", 1, true},
               {"2", 2, false}, {"abc", 0, false}, {"1500 ", 1500, false}};
  for (const auto& c : cases) {
    t[17] = c.text;
    EXPECT_EQ(t.number(17), c.number) << c.text;
    EXPECT_EQ(t.isOn(17), c.on) << c.text;
  }
  // 300 is the highest valid index.
  EXPECT_THROW(t[301], std::out_of_range);
  EXPECT_NO_THROW(t[300]);
}

}  // namespace
}  // namespace store
