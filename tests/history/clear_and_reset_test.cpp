// The new page's clearing with its defaults, the year list, and the reset that closes the
// screen's editors and auxiliary windows and honours an administrator's stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history_fixture.h"
#include "store/messages.h"

namespace history::testing {
namespace {

using ClearAndReset = HistoryScreenTest;

// Gives the settings and the years expected from them. The expected values are the bare years held
// in the fields; the grid shows the same year with "/01" added.
struct YearCase {
  const char* installationYearDefault;
  // With "1" the manufacture year gets no default while the installation year still does, as the
  // second case shows.
  const char* headingSet;
  const char* manufacture;  // row 10 and field 41
  const char* install;      // row 12 and field 43
};

// The cases fix what counts as a year: "2010" is taken, while an empty text, "0", "20", "201" and
// "abcd" leave both year-months empty. The other defaults, one worker and the standard labour
// rate, are expected in all the cases.
TEST_F(ClearAndReset, ANewPageIsEmptiedAndGetsItsDefaultsOnlyFromAYear) {
  const YearCase cases[] = {
      {"2010", "0", "2010", "2010"}, {"2010", "1", "", "2010"}, {"", "0", "", ""},   {"0", "0", "", ""},
      {"abcd", "0", "", ""},         {"20", "0", "", ""},       {"201", "0", "", ""}};
  for (const YearCase& c : cases) {
    SCOPED_TRACE(std::string("year '") + c.installationYearDefault + "' heading " + c.headingSet);
    writeShared({{sh::installationYearDefault, c.installationYearDefault},
                 {sh::ledgerSpecHeadingSet, c.headingSet},
                 {sh::standardLabourRate, "3500"},
                 {sh::entryScreenInitialMode, "1"}});
    // Without this the records of earlier rounds would pile up, and the one added next would no
    // longer be record 1. The checks on " P-2" and "1件" rest on exactly one stored record.
    std::filesystem::remove(historyPath());
    addHistory({{hf::workItem, "ちょこ停"}, {hf::subject, "前の件名"}, {hf::completionState, "1"}});
    start();
    HistoryEntryScreen& f = open(81, 1);  // a stored record first, so the clearing has work to do
    ASSERT_EQ(f.SF5Grid3.textMatrix(1, 1), "ちょこ停");
    run([](HistoryEntryScreen& s) { s.Command33.visible = true; });
    app->screens().dispatch([&] {
      // Number 2 is one past the only stored record, which is the position of a new page, and
      // Label5 must show it as " P-2" after the clearing.
      state().currentHistoryNo = 2;
      f.clearHistoryEntry();
    });
    const store::HistoryEntry& e = state().historyEntry;
    // Turns the expected field value into the expected cell: "2010" becomes "2010/01", and an
    // empty year stays empty instead of becoming "/01".
    const auto withMonth = [](const char* year) { return *year ? std::string(year) + "/01" : std::string(); };
    EXPECT_EQ(f.SF5Grid2.textMatrix(10, 1), withMonth(c.manufacture));
    EXPECT_EQ(f.SF5Grid2.textMatrix(12, 1), withMonth(c.install));
    EXPECT_EQ(e[hf::manufactureYearMonth], c.manufacture);
    EXPECT_EQ(e[hf::installYearMonth], c.install);
    EXPECT_EQ(e[hf::workerCount], "1");
    EXPECT_EQ(f.sf5Grid7.textMatrix(0, 1), "1");
    // The field holds the plain digits and the cell the grouped form, "3500" against "3,500". Code
    // that reads the rate back from the grid has to allow for the comma.
    EXPECT_EQ(e[hf::labourRatePerHour], "3500");
    EXPECT_EQ(f.sf5Grid7.textMatrix(1, 1), "3,500");
    EXPECT_EQ(e[hf::subject], "");
    EXPECT_EQ(e[hf::workItem], "");
    EXPECT_EQ(f.sf5grid6.textMatrix(0, 0), "");
    EXPECT_EQ(f.SF5Grid3.textMatrix(1, 1), "");
    EXPECT_EQ(f.Label5.caption, " P-2");
    EXPECT_EQ(f.Label4.caption, "1件");
    EXPECT_EQ(f.Label38.caption, "");
    EXPECT_EQ(f.SF5Grid3.rowHeight(15), 0) << "the short-stop row is hidden on a new page";
    EXPECT_EQ(f.SF5Grid3.height, 5060);
    EXPECT_EQ(f.SF5Grid3.effectiveBackColor(1, 1), kRequired);
    // Row 1 is required and row 14 recommended, so the rows between them must all return to plain,
    // including those the stored record had coloured otherwise.
    for (int r = 2; r <= 13; ++r) EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 1), kPlain) << r;
    EXPECT_EQ(f.SF5Grid3.effectiveBackColor(14, 1), kRecommended);
    EXPECT_EQ(f.sf5grid4.effectiveBackColor(0, 1), kRequired);
    EXPECT_EQ(f.sf5Grid7.effectiveBackColor(2, 1), kRequired);
    EXPECT_FALSE(f.Command33.visible);
    EXPECT_EQ(f.Command34.caption, "未完了");
    for (screen::CommandButton* b : {&f.Command34, &f.Command60, &f.Command19, &f.Command50, &f.Command77})
      EXPECT_EQ(b->backColor, kButton) << b->name();
    EXPECT_EQ(f.sf5grid6.focusRect, 0);
    EXPECT_TRUE(f.SF5Grid3.redraw) << "the grids are drawn again at the end";
  }
}

// The new page the screen opens on shows the default year-months as every later new page does,
// and a stored record holding the year alone shows it in that form too.
TEST_F(ClearAndReset, TheFirstNewPageShowsTheDefaultYearMonthsAsLaterPagesDo) {
  // The shared default is the bare year 2020, and the "/01" belongs to the display alone: both
  // passes expect "2020" to remain in the field.
  writeShared({{sh::installationYearDefault, "2020"}});
  start();
  HistoryEntryScreen& f = open(0);
  ASSERT_EQ(f.Label6.caption, "新 規");
  // The first pass looks at the page as open(0) leaves it and then clicks Command21, so the second
  // pass sees a page made by that button. The click ending the second pass is not checked.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "the first page" : "after 新 規");
    EXPECT_EQ(f.SF5Grid2.textMatrix(10, 1), "2020/01");
    EXPECT_EQ(f.SF5Grid2.textMatrix(12, 1), "2020/01");
    EXPECT_EQ(state().historyEntry[hf::installYearMonth], "2020") << "the field as before";
    f.Command21.click();
  }
  app.reset();
  // Three forms side by side: a bare year gains "/01", a value that already has a month stays as
  // it is, and a machine number of four digits must not be taken for a year.
  addHistory(
      {{hf::installYearMonth, "2019"}, {hf::manufactureYearMonth, "2018/07"}, {hf::machineNo, "2021"}});
  start();
  HistoryEntryScreen& stored = open(81, 1);
  EXPECT_EQ(stored.SF5Grid2.textMatrix(12, 1), "2019/01");
  EXPECT_EQ(stored.SF5Grid2.textMatrix(10, 1), "2018/07");
  EXPECT_EQ(stored.SF5grid1.textMatrix(1, 1), "2021") << "other fields keep their text";
}

// Clearing the work part is partial: the work item, the occurrence date, extra item 2 and the
// detail texts stay, while the phenomenon, extra item 1, the spare part and the MTBF cell are
// emptied. Each kept value is filled in the stored record so that a clearing too wide would show.
TEST_F(ClearAndReset, TheWorkPartClearKeepsTheWorkItemDatesAndTheDetailTexts) {
  writeShared({{sh::extraHistoryListsEnabled, "1"}});
  addHistory({{hf::workItem, "故障修理"},
              {hf::phenomenon, "異音"},
              {hf::occurrenceDate, "2026/04/01"},
              {hf::subjectDetail1, "詳細1"},
              {hf::extraItem1, "追加1"},
              {hf::extraItem2, "追加2"},
              {hf::sparePart1, "部品"},
              {hf::mtbfHours, "100"}});
  start();
  HistoryEntryScreen& f = open(0);
  run([](HistoryEntryScreen& s) { s.clearWorkPartAfterWorkItemPick(); });
  const store::HistoryEntry& e = state().historyEntry;
  EXPECT_EQ(f.SF5Grid3.textMatrix(1, 1), "故障修理");
  EXPECT_EQ(f.SF5Grid3.textMatrix(5, 1), "");
  // The cleared field holds a single blank, not an empty string, although its cell shows nothing.
  // Code that tests this field for emptiness has to reckon with that.
  EXPECT_EQ(e[hf::phenomenon], " ");
  // Extra items 1 and 2 sit in neighbouring rows but are treated differently: row 16 is emptied
  // and row 17 is kept, so the clearing cannot simply run over both rows.
  EXPECT_EQ(f.SF5Grid3.textMatrix(16, 1), "");
  EXPECT_EQ(f.SF5Grid3.textMatrix(17, 1), "追加2");
  EXPECT_EQ(e[hf::extraItem2], "追加2");
  EXPECT_EQ(e[hf::subjectDetail1], "詳細1") << "the detail texts stay in the entry";
  EXPECT_EQ(f.MSFlexGrid4.textMatrix(0, 0), "詳細1") << "and stay shown, since they are registered";
  EXPECT_EQ(f.sf5grid4.textMatrix(0, 1), "2026/04/01");
  EXPECT_EQ(f.sf5grid8.textMatrix(0, 0), "");
  EXPECT_EQ(e[hf::sparePart1], "");
  EXPECT_EQ(f.sf5grid5.textMatrix(0, 1), "");
}

// The list must stay usable whatever stands in timeFrom. A first year that is empty, zero, not a
// number or later than the last year is replaced by a start 30 years before timeTo.
TEST_F(ClearAndReset, TheYearListFallsBackToASaneRangeForABadFirstYear) {
  writeShared({});
  start();
  HistoryEntryScreen& f = open(0);
  // The good range gives 2016 to 2027 with both ends included, 2027 - 2016 + 1 = 12 entries.
  EXPECT_EQ(f.Combo1.listCount(), 12);
  EXPECT_EQ(f.Combo1.list(0), "2016");
  EXPECT_EQ(f.Combo1.list(11), "2027");
  const std::pair<const char*, const char*> bad[] = {
      {"", "2026"}, {"0", "2026"}, {"abc", "2026"}, {"2030", "2026"}};
  for (const auto& [from, to] : bad) {
    SCOPED_TRACE(std::string("from '") + from + "'");
    run([&](HistoryEntryScreen& s) {
      state().timeFrom = from;
      state().timeTo = to;
      // Emptied before the refill, so that the count below covers only the entries of this call.
      s.Combo1.clear();
      s.nenseltuei();
    });
    // With timeTo 2026 the list runs from 2026 - 30 = 1996 to one year past timeTo, 2027, which
    // makes 2027 - 1996 + 1 = 32 entries.
    ASSERT_EQ(f.Combo1.listCount(), 32);
    EXPECT_EQ(f.Combo1.list(0), "1996");
    EXPECT_EQ(f.Combo1.list(31), "2027");
  }
}

// Everything the reset is responsible for is first put into the opposite state by hand, so that
// each check afterwards can only pass through the reset itself. An editor or panel added to the
// reset belongs in both lists.
TEST_F(ClearAndReset, TheResetClosesEveryEditorPanelAndAuxiliaryWindow) {
  writeShared({});
  start();
  HistoryEntryScreen& f = open(0);
  run([&](HistoryEntryScreen& s) {
    for (screen::Control* c : std::initializer_list<screen::Control*>{
             &s.Text1,     &s.Text2,     &s.Text7,     &s.Picture2,  &s.Picture10, &s.Picture9, &s.Picture1,
             &s.Picture15, &s.Picture22, &s.Picture25, &s.Picture29, &s.Picture34, &s.Picture8, &s.Picture41,
             &s.Picture39, &s.Command41, &s.Command64, &s.Command47, &s.Command75, &s.Command48})
      c->visible = true;
    s.Label19.backColor = 0x0000FF;
    s.Label23.backColor = 0x0000FF;
    s.Label12.caption = "人工入力";
    s.Combo7.setText("4");
    s.Text1.width = 100;
    s.sf5grid6.focusRect = 0;
    app->screens().show(store::window::keypad);
    messages.expect("保全履歴管理確認",
                    "　　  設備台帳に機器番号データがありません。　　　　");  // none handed over
    app->screens().show(store::window::calendarResults);
  });
  // Makes sure the keypad really was loaded; otherwise the nullptr check after the reset would
  // pass without anything having been closed.
  ASSERT_NE(app->screens().loadedWindow(store::window::keypad), nullptr);
  run([](HistoryEntryScreen& s) { s.resetHistoryScreen(); });
  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &f.Text1,     &f.Text2,     &f.Text7,     &f.Picture2,  &f.Picture10, &f.Picture9, &f.Picture1,
           &f.Picture15, &f.Picture22, &f.Picture25, &f.Picture29, &f.Picture34, &f.Picture8, &f.Picture41,
           &f.Picture39, &f.Command41, &f.Command64, &f.Command47, &f.Command75, &f.Command48})
    EXPECT_FALSE(c->visible) << c->name();
  EXPECT_EQ(f.Label19.backColor, kMarker);
  EXPECT_EQ(f.Label23.backColor, kMarker);
  EXPECT_EQ(f.Label12.caption, "時間入力");
  EXPECT_EQ(f.Combo7.text(), "1");
  EXPECT_EQ(f.Text1.width, 6600);
  EXPECT_EQ(f.sf5grid6.focusRect, 2);
  EXPECT_EQ(f.Text9.backColor, kRecommended);
  EXPECT_EQ(app->screens().loadedWindow(store::window::keypad), nullptr);
  EXPECT_EQ(app->screens().loadedWindow(store::window::calendarResults), nullptr);
  // The reset closes the auxiliary windows but must leave the entry screen's own window, form5,
  // loaded.
  EXPECT_NE(app->screens().loadedWindow("form5"), nullptr);

  // These four pictures are in neither list above. They are shown after the reset and hidden
  // through hideForm5Pictures, which is tested here on its own.
  run([](HistoryEntryScreen& s) {
    for (screen::PictureBox* p : {&s.Picture20, &s.Picture38, &s.Picture42, &s.Picture24}) p->visible = true;
    s.hideForm5Pictures();
  });
  for (screen::PictureBox* p : {&f.Picture20, &f.Picture38, &f.Picture42, &f.Picture24})
    EXPECT_FALSE(p->visible) << p->name();
}

// The switch is written only after the screen is open, as another PC would do it, so the reset has
// to read the shared file afresh instead of relying on the settings loaded at the start. The
// administrator's message comes before the program ends.
TEST_F(ClearAndReset, AStopOfAllClientsSetOnAnotherPcEndsTheProgramAtTheNextReset) {
  writeShared({});
  start();
  open(0);
  writeShared({{sh::stopAllClients, "1"}});
  messages.expect(std::string(store::title::admin), store::msg::adminStopMessage());
  run([](HistoryEntryScreen& s) { s.resetHistoryScreen(); });
  EXPECT_TRUE(app->screens().programEnded());
}

}  // namespace
}  // namespace history::testing
