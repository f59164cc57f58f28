// The period panel: "決　定" builds the twelve month keys and saves the start per PC as
// "yyyy/mm", refusing a start that is no year-month; "前回出力" and the next opening put the
// saved start back; the option boxes, of which only the unfinished choice is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_texts.h"
#include "analysis_fixture.h"

namespace analysis::testing {
namespace {

// Drives the period panel through its controls and compares what the screen shows with the run's
// conditions() and with the per-PC entries read by clientEntry(). The tests write the shared
// settings first, then start the program, then open the screen; the saved start handed to start()
// is what the boxes are filled from. openPanel() and decide() carry the common path from the grid
// click to the decide button, and keys() reads back the result. The last test leaves the screen
// out and calls parseStartBoxes directly.
class Period : public AnalysisScreenTest {
 protected:
  AnalysisScreen& openPanel() {
    AnalysisScreen& f = open();
    f.MSFlexGrid1.click(0, 1);
    return f;
  }
  // Types both boxes and clicks without checking the outcome, so accepted and refused starts can
  // share it. A test that expects a refusal has to register the message before calling it.
  void decide(AnalysisScreen& f, const std::string& year, const std::string& month) {
    f.Combo1.userEdit(year);
    f.Combo2.userEdit(month);
    f.Command28.click();
  }
  // The first month key sits at index 1, so index 0 is skipped and twelve strings are left to
  // compare. The vector must hold at least one element, or begin() + 1 is out of range.
  std::vector<std::string> keys() {
    return {conditions().monthKeys.begin() + 1, conditions().monthKeys.end()};
  }
};

TEST_F(Period, DecideBuildsTwelveMonthKeysAndSavesTheStartAsYearAndTwoDigitMonth) {
  struct Case {
    const char* year;
    const char* month;
    const char* saved;
    std::vector<std::string> keys;
  };
  // The starts differ in where the year turns: November after two keys, December after one, May
  // after eight, and January not at all. The last case also has blanks around the year, which must
  // be gone from both the keys and the saved entry.
  const Case cases[] = {
      {"2024",
       "11",
       "2024/11",
       {"2024/11", "2024/12", "2025/01", "2025/02", "2025/03", "2025/04", "2025/05", "2025/06", "2025/07",
        "2025/08", "2025/09", "2025/10"}},
      {"2024",
       "12",
       "2024/12",
       {"2024/12", "2025/01", "2025/02", "2025/03", "2025/04", "2025/05", "2025/06", "2025/07", "2025/08",
        "2025/09", "2025/10", "2025/11"}},
      {"2024",
       "05",
       "2024/05",
       {"2024/05", "2024/06", "2024/07", "2024/08", "2024/09", "2024/10", "2024/11", "2024/12", "2025/01",
        "2025/02", "2025/03", "2025/04"}},
      {" 2023 ",
       "01",
       "2023/01",
       {"2023/01", "2023/02", "2023/03", "2023/04", "2023/05", "2023/06", "2023/07", "2023/08", "2023/09",
        "2023/10", "2023/11", "2023/12"}},
  };
  writeShared({});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.month);
    start();
    AnalysisScreen& f = openPanel();
    ASSERT_TRUE(f.Picture10.visible);
    decide(f, c.year, c.month);
    EXPECT_EQ(keys(), c.keys);
    EXPECT_EQ(clientEntry(cl::lastAnalysisStartYearMonth), c.saved);
    // The saved text splits at fixed places: "2024/11" gives "2024" from substr(0, 4) and "11"
    // from substr(5, 2), which skips the slash.
    EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), std::string(c.saved).substr(0, 4));
    EXPECT_EQ(f.MSFlexGrid1.textMatrix(1, 1), std::string(c.saved).substr(5, 2));
    EXPECT_FALSE(f.Picture10.visible);
    // The heavy focus rectangle is the grid's state with its panel closed; while the panel is open
    // it is kFocusNone.
    EXPECT_EQ(f.MSFlexGrid1.focusRect, kFocusHeavy);

    // The next opening and "前回出力" put it back as it was saved.
    AnalysisScreen& again = open();
    EXPECT_EQ(again.Combo1.text(), std::string(c.saved).substr(0, 4));
    EXPECT_EQ(again.Combo2.text(), std::string(c.saved).substr(5, 2));
    EXPECT_EQ(again.MSFlexGrid1.textMatrix(0, 1), "");  // the grid starts empty
    EXPECT_EQ(keys(), c.keys);                          // the keys are kept for the run
    // A click on the month row opens the panel as well as one on the year row. The boxes are then
    // overtyped with 1999 and 07, so the match after Command25 can come only from the saved entry
    // and not from text left standing.
    again.MSFlexGrid1.click(1, 1);
    again.Combo1.userEdit("1999");
    again.Combo2.userEdit("07");
    again.Command25.click();
    EXPECT_EQ(again.Combo1.text(), std::string(c.saved).substr(0, 4));
    EXPECT_EQ(again.Combo2.text(), std::string(c.saved).substr(5, 2));
  }
}

TEST_F(Period, AStartThatIsNoYearMonthIsRefusedAndNothingIsSaved) {
  struct Case {
    const char* year;
    const char* month;
  };
  // The typed month needs exactly two digits, so "5" and "005" fail although their value is in
  // range, and "00" and "13" fail on range. Full-width digits are refused like letters.
  const Case cases[] = {{"2024", "5"},  {"2024", "13"},  {"2024", "0"},   {"2024", "00"}, {"2024", "abc"},
                        {"2024", ""},   {"24", "05"},    {"20245", "05"}, {"", "05"},     {"２０２４", "05"},
                        {"2024", "-1"}, {"2024", "005"}, {"2024", "5月"}};
  writeShared({});
  start({{cl::lastAnalysisStartYearMonth, "2023/04"}});
  AnalysisScreen& f = openPanel();
  // An accepted decision comes first so that the twelve keys are filled. Without it, "unchanged"
  // would compare empty keys with empty keys and prove little.
  decide(f, "2023", "04");
  const std::vector<std::string> before = keys();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "|" + c.month);
    // The first pass needs this click because the accepted decision closed the panel. On later
    // passes the panel is still open from the refusal, and clicking again must not disturb it.
    f.MSFlexGrid1.click(0, 1);
    messages.expect("解析条件確認", std::string(text::badStart));
    decide(f, c.year, c.month);
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(clientEntry(cl::lastAnalysisStartYearMonth), "2023/04");
    // The grid goes on showing the last accepted start, while the boxes hold the refused text.
    EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), "2023");
    EXPECT_EQ(f.MSFlexGrid1.textMatrix(1, 1), "04");
    EXPECT_TRUE(f.Picture10.visible);  // left open for a correction
  }
}

TEST_F(Period, ASavedStartIsReadBackAsYearAndTwoDigitMonthAndADamagedOneAsEmpty) {
  struct Case {
    const char* saved;
    const char* year;
    const char* month;
  };
  // Reading the entry is more lenient than typing: "2024/5" is taken and padded to "05", while a
  // typed "5" is refused. An entry with one bad half fills neither box, so "2024/13" loses its
  // good year too.
  const Case cases[] = {{"2024/11", "2024", "11"}, {"2024/5", "2024", "05"},
                        {"2024/13", "", ""},       {"/5", "", ""},
                        {"abc", "", ""},           {"", "", ""}};
  writeShared({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    start({{cl::lastAnalysisStartYearMonth, c.saved}});
    AnalysisScreen& f = open();
    EXPECT_EQ(f.Combo1.text(), c.year);
    EXPECT_EQ(f.Combo2.text(), c.month);
    f.MSFlexGrid1.click(0, 1);
    f.Combo1.userEdit("1999");
    f.Combo2.userEdit("07");
    // For a damaged entry the button has to blank the typed 1999 and 07, not leave them in place.
    f.Command25.click();
    EXPECT_EQ(f.Combo1.text(), c.year);
    EXPECT_EQ(f.Combo2.text(), c.month);
    EXPECT_EQ(clientEntry(cl::lastAnalysisStartYearMonth), c.saved);  // nothing saved by either
  }
}

TEST_F(Period, ThePanelOpensFromThePeriodGridAndClosesWithoutAChange) {
  writeShared({});
  start();
  AnalysisScreen& f = open();
  // Another panel is opened first, so that the click on the period grid has to close Picture9 as
  // well as show Picture10.
  f.sf6grid1.click(1, 1);
  ASSERT_TRUE(f.Picture9.visible);
  f.MSFlexGrid1.click(1, 0);
  EXPECT_TRUE(f.Picture10.visible);
  EXPECT_FALSE(f.Picture9.visible);
  EXPECT_EQ(f.MSFlexGrid1.focusRect, kFocusNone);
  // Only the grid whose panel is open loses its focus rectangle; the four others must have theirs
  // back, sf6grid1 included.
  for (screen::Grid* g : {&f.sf6grid1, &f.sf6grid2, &f.sf6grid3, &f.MSFlexGrid2})
    EXPECT_EQ(g->focusRect, kFocusHeavy);
  f.Combo1.userEdit("2024");
  f.Combo2.userEdit("05");
  // Command29 drops the typed 2024 and 05: neither the grid, the saved entry nor the first month
  // key may pick them up.
  f.Command29.click();
  EXPECT_FALSE(f.Picture10.visible);
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), "");
  EXPECT_EQ(clientEntry(cl::lastAnalysisStartYearMonth), "");
  EXPECT_EQ(conditions().monthKeys[1], "");
}

TEST_F(Period, OptionBoxesSetTheirChoiceAndOnlyTheUnfinishedChoiceIsSaved) {
  struct Case {
    const char* box;
    const char* partner;
    int hintShownFlag;
    int timeValue;
    const char* unfinished;  // the per-PC entry afterwards
  };
  // The boxes form three pairs, each listed from both sides. Label20, Label23 and Label27 are
  // already lit at opening, yet a click on Label23 still writes "0", which differs from the empty
  // entry of a choice never made.
  const Case cases[] = {{"Label21", "Label20", 1, 0, ""},  {"Label20", "Label21", 0, 0, ""},
                        {"Label28", "Label27", 0, 1, ""},  {"Label27", "Label28", 0, 0, ""},
                        {"Label24", "Label23", 0, 0, "1"}, {"Label23", "Label24", 0, 0, "0"}};
  writeShared({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    start();
    AnalysisScreen& f = open();
    // The cast is to a reference, so a control of another type throws std::bad_cast here and ends
    // the case instead of giving a null pointer.
    auto& box = dynamic_cast<screen::Label&>(*f.findControl(c.box));
    auto& partner = dynamic_cast<screen::Label&>(*f.findControl(c.partner));
    box.click();
    EXPECT_EQ(box.backColor, kLit);
    EXPECT_EQ(partner.backColor, kWhite);
    EXPECT_EQ(conditions().hintShownFlag, c.hintShownFlag);
    EXPECT_EQ(conditions().timeValue, c.timeValue);
    EXPECT_EQ(clientEntry(cl::analysisExcludeUnfinished), c.unfinished);
    EXPECT_EQ(state().clientSettings[cl::analysisExcludeUnfinished], c.unfinished);
  }
}

TEST_F(Period, TheExcludedChoiceSurvivesClosingAndTheNextOpeningShowsIt) {
  writeShared({});
  start();
  // No other control is used between this click and restart(), so the click itself has to save the
  // choice.
  open().Label24.click();
  restart();
  AnalysisScreen& f = open();
  EXPECT_EQ(f.Label24.backColor, kLit);
  EXPECT_EQ(f.Label23.backColor, kWhite);
}

TEST_F(Period, ACaptionBesideABoxChangesNothing) {
  writeShared({});
  start();
  AnalysisScreen& f = open();
  for (screen::Label* caption : {&f.Label14, &f.Label7, &f.Label16, &f.Label19, &f.Label25, &f.Label9})
    caption->click();
  // These are the boxes lit at opening. The entry stays empty, so showing a default does not write
  // it.
  EXPECT_EQ(f.Label20.backColor, kLit);
  EXPECT_EQ(f.Label23.backColor, kLit);
  EXPECT_EQ(f.Label27.backColor, kLit);
  EXPECT_EQ(clientEntry(cl::analysisExcludeUnfinished), "");
}

TEST(StartBoxes, AcceptAFourDigitYearAndATwoDigitMonthOneToTwelveOnly) {
  struct Case {
    const char* year;
    const char* month;
    int y, m;  // 0: refused
  };
  // Blanks around a value are trimmed, so " 09 " gives month 9. "+1" has the right length but is
  // not two digits, and "2024/" is one character too long for a year.
  const Case cases[] = {{"2024", "1", 0, 0},       {"2024", "01", 2024, 1}, {"2024", "12", 2024, 12},
                        {"2024", " 09 ", 2024, 9}, {"2024", "13", 0, 0},    {"2024", "0", 0, 0},
                        {"2024", "1a", 0, 0},      {"202", "1", 0, 0},      {"2024/", "1", 0, 0},
                        {"2024", "+1", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "|" + c.month);
    const auto start = parseStartBoxes(c.year, c.month);
    EXPECT_EQ(start.has_value(), c.y != 0);
    // A refused pair yields an empty optional, which must not be dereferenced; has_value() was its
    // whole check.
    if (start) {
      EXPECT_EQ(start->year, c.y);
      EXPECT_EQ(start->month, c.m);
    }
  }
}

}  // namespace
}  // namespace analysis::testing
