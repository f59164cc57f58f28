// The time panel: clock times of the two date-time grids with the elapsed time, stop time, loss
// and work-time computations that follow and their questions under both answers; the stop time,
// work time and user-special hour rows entered directly; the clear and close buttons; and the
// edit mark every stored value leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history_fixture.h"
#include "store/messages.h"

namespace history::testing {
namespace {

// Drives the time panel of the history page: a record is stored and opened, the panel is put up
// for one cell, hours and minutes go into its two combos, and a button stores, clears or closes.
// The panel's target follows from callerMode and the current row of the grid, so tests that do not
// click a cell set both themselves. Clock times and durations are stored by the same button, which
// also runs the computations and asks their questions. The entry, the grid cells and the edit mark
// are compared afterwards.
constexpr const char* kTakeElapsed =
    "保全履歴の停止時間が設定されてますが\r　計算上の停止時間を\r　保全履歴の停止時間に反映しますか？　";
constexpr const char* kLoss =
    "設備台帳仕様に損失金額/Hrが登録されてますが\r　停止時間と損失金額/"
    "Hrから\r　損失金額を自動計算しますか？　";
constexpr const char* kElapsedWrong =
    "発生年月日,時刻・完了年月,時刻のいずれかが間違いで\r 計算経過時間が計算できません。";
constexpr const char* kWorkTimeExists =
    "既に作業時間が登録されています。\r計算上の作業時間を反映しますか？　";
constexpr const char* kWorkTimeWrong =
    "作業開始年月日,時刻・作業完了年月,時刻のいずれかが間違いで\r　作業時間の計算ができません。";

// One confirmation box and the answer it gets; a case lists its boxes in the order in which the
// panel asks them.
struct Question {
  const char* text;
  int answer;
};

class TimePanel : public HistoryScreenTest {
 protected:
  // Brings each case to the same start. The app is dropped before its history file is removed, and
  // the record added to the fresh file is number 1, the one opened at the end.
  HistoryEntryScreen& openStored(const Fields& fields, const std::map<int, std::string>& shared = {}) {
    app.reset();
    std::filesystem::remove(historyPath());
    writeShared(shared);
    // The work item is a default: the case's fields are assigned by key afterwards, so a case can
    // replace it.
    Fields all{{hf::workItem, "故障修理"}};
    for (const auto& [k, v] : fields) all[k] = v;
    addHistory(all);
    start();
    return open(81, 1);
  }
  // The text is set freely, so values that the lists do not offer, such as 25 or ab, can be tried
  // as well.
  void choose(const char* hours, const char* minutes) {
    run([&](HistoryEntryScreen& f) {
      f.Combo4.setText(hours);
      f.Combo5.setText(minutes);
    });
  }
  // What the opener of a directly entered duration leaves.
  void openAsOpenerDoes(int code, screen::Grid& g, int row) {
    run([&](HistoryEntryScreen& f) {
      // The code tells the store and clear buttons which field the duration belongs to, while row
      // and column make its cell the current one.
      state().callerMode = code;
      g.setRow(row);
      g.setCol(1);
      f.Picture9.visible = true;
      f.Command80.visible = true;
    });
  }
  void expectQuestions(const std::vector<Question>& qs) {
    for (const Question& q : qs) messages.expect(std::string(store::title::confirm), q.text, q.answer);
  }
  const std::string& field(int k) { return state().historyEntry[k]; }
};

// The expected results are compared as text, a leading blank included; an empty string means that
// the field must be empty.
struct StopCase {
  const char* note;
  const char* stopTime;
  bool rates, userSpecial;
  std::vector<Question> questions;
  const char *stop, *stopMinutes, *opportunityLoss, *actualLoss;
};

TEST_F(TimePanel, CompletionTimeComputesTheStopAndAsksAboutStopTimeAndLosses) {
  const int Y = screen::vbYes, N = screen::vbNo;
  // 08:00 to 10:30 is 150 minutes, so 12,000 and 6000 per hour give losses of 30000 and 15000. No
  // to the first question keeps the stored 1:00, hence 60 minutes, 12000 and 6000. The minutes
  // read 150 without a blank when the elapsed time simply fills an empty stop time, and get a
  // leading blank once that time is taken over by a Yes or a loss is computed.
  const StopCase cases[] = {
      {"no stop time, no rates", "", false, false, {}, "02:30", "150", "", ""},
      {"no stop time, loss Yes", "", true, false, {{kLoss, Y}}, "02:30", " 150", " 30000", " 15000"},
      {"no stop time, loss No", "", true, false, {{kLoss, N}}, "02:30", "150", "", ""},
      {"take Yes, loss Yes",
       "1:00",
       true,
       false,
       {{kTakeElapsed, Y}, {kLoss, Y}},
       "02:30",
       " 150",
       " 30000",
       " 15000"},
      {"take Yes, loss No", "1:00", true, false, {{kTakeElapsed, Y}, {kLoss, N}}, "02:30", " 150", "", ""},
      {"take No, loss Yes",
       "1:00",
       true,
       false,
       {{kTakeElapsed, N}, {kLoss, Y}},
       "1:00",
       " 60",
       " 12000",
       " 6000"},
      {"take No asks the loss even without rates",
       "1:00",
       false,
       false,
       {{kTakeElapsed, N}, {kLoss, N}},
       "1:00",
       " 60",
       "",
       ""},
      {"take Yes without rates asks no more",
       "1:00",
       false,
       false,
       {{kTakeElapsed, Y}},
       "02:30",
       " 150",
       "",
       ""},
      {"user special: no loss after No", "1:00", true, true, {{kTakeElapsed, N}}, "1:00", " 60", "", ""},
      {"user special: no loss question", "", true, true, {}, "02:30", "150", "", ""},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.note);
    Fields fields{{hf::occurrenceDate, "2026/04/01"},
                  {hf::occurrenceTime, "08:00"},
                  {hf::completionDate, "2026/04/01"},
                  {hf::stopTime, c.stopTime}};
    // One rate is stored with a thousands comma, which the computation has to read as 12000 and
    // not as 12.
    if (c.rates) fields.insert({{hf::opportunityLossPerHour, "12,000"}, {hf::actualLossPerHour, "6000"}});
    HistoryEntryScreen& f = openStored(fields, {{sh::userSpecialRegistration, c.userSpecial ? "1" : "0"}});
    // The click on the completion time opens the panel by the page's own path, so code and row
    // need no setup here.
    f.sf5grid4.click(3, 1);
    ASSERT_TRUE(f.Picture9.isShown());
    choose("10", "30");
    expectQuestions(c.questions);
    f.Command13.click();
    EXPECT_FALSE(f.Picture9.isShown());
    EXPECT_EQ(field(hf::completionTime), "10:30");
    EXPECT_EQ(f.sf5grid4.textMatrix(3, 1), "10:30");
    EXPECT_EQ(field(hf::elapsedTime), "02:30");
    EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "02:30");
    EXPECT_EQ(field(hf::stopTime), c.stop);
    EXPECT_EQ(f.SF5Grid3.textMatrix(9, 1), c.stop);
    EXPECT_EQ(field(hf::stopMinutes), c.stopMinutes);
    EXPECT_EQ(field(hf::opportunityLossAmount), c.opportunityLoss);
    EXPECT_EQ(field(hf::actualLossAmount), c.actualLoss);
    // After a computed loss the grid that shows the elapsed time in row 0 is left standing on row
    // 2.
    if (*c.opportunityLoss) {
      EXPECT_EQ(f.MSFlexGrid2.row(), 2);
    }
    EXPECT_EQ(state().modifiedFlag, 1) << "a stored time is an edit, whatever the answers";
  }
}

TEST_F(TimePanel, OccurrenceAndCompletionTimesThatComputeNothing) {
  {
    SCOPED_TRACE("no occurrence date: stored quietly, the elapsed time emptied");
    // The 99:00 is planted: without an occurrence date nothing can be computed, and a leftover
    // elapsed time would no longer match the new completion time.
    HistoryEntryScreen& f = openStored(
        {{hf::occurrenceTime, "08:00"}, {hf::completionDate, "2026/04/01"}, {hf::elapsedTime, "99:00"}});
    f.sf5grid4.click(3, 1);
    choose("10", "30");
    f.Command13.click();
    EXPECT_EQ(field(hf::completionTime), "10:30");
    EXPECT_EQ(field(hf::elapsedTime), "");
    EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "");
    EXPECT_EQ(state().modifiedFlag, 1);
  }
  {
    SCOPED_TRACE("completion before occurrence: the message, the time kept and still an edit");
    // 10:30 on 03/31 lies before 08:00 on 04/01, so there is no elapsed time to offer, and the
    // stored stop time of 5:00 has to outlive the failed computation.
    HistoryEntryScreen& f = openStored({{hf::occurrenceDate, "2026/04/01"},
                                        {hf::occurrenceTime, "08:00"},
                                        {hf::completionDate, "2026/03/31"},
                                        {hf::stopTime, "5:00"}});
    f.sf5grid4.click(3, 1);
    choose("10", "30");
    messages.expect(std::string(store::title::confirm), kElapsedWrong);
    f.Command13.click();
    EXPECT_EQ(field(hf::completionTime), "10:30");
    EXPECT_EQ(field(hf::stopTime), "5:00");
    EXPECT_EQ(f.SF5Grid3.row(), 9) << "the stop-time cell is where the user goes next";
    EXPECT_EQ(state().modifiedFlag, 1) << "clearing the mark would lose the stored time on leaving";
  }
  {
    SCOPED_TRACE("a date row current: nothing is stored");
    HistoryEntryScreen& f = openStored({{hf::occurrenceDate, "2026/04/01"}});
    f.sf5grid4.click(1, 1);
    // The panel was opened for a time, then the current row moves to 0, the occurrence date.
    // Storing into whatever row is current would replace the date with a clock time.
    run([&](HistoryEntryScreen&) { f.sf5grid4.setRow(0); });
    f.Command13.click();
    EXPECT_EQ(field(hf::occurrenceDate), "2026/04/01");
    EXPECT_FALSE(f.Picture9.isShown());
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

// The expected work time holds for the entry and the cell alike; the cost is the cell's text, with
// its thousands comma.
struct WorkCase {
  const char* note;
  const char *endDate, *workTime;
  std::vector<Question> questions;
  bool wrong;  // the not-computable message
  const char *expectedWorkTime, *cost;
};

TEST_F(TimePanel, WorkEndTimeComputesTheWorkTimeAndLabourCost) {
  const int Y = screen::vbYes, N = screen::vbNo;
  // 08:00 to 10:15 is 2.25 hours; times 3000 per hour and 2 workers that makes 13,500. No to the
  // replacement keeps the stored 1:00, although the new end time is stored all the same.
  const WorkCase cases[] = {
      {"no work time yet", "2026/04/01", "", {}, false, "02:15", "13,500"},
      {"replace Yes", "2026/04/01", "1:00", {{kWorkTimeExists, Y}}, false, "02:15", "13,500"},
      {"replace No", "2026/04/01", "1:00", {{kWorkTimeExists, N}}, false, "1:00", ""},
      {"end before start", "2026/03/31", "", {}, true, "", ""},
  };
  for (const WorkCase& c : cases) {
    SCOPED_TRACE(c.note);
    HistoryEntryScreen& f = openStored({{hf::workStartDate, "2026/04/01"},
                                        {hf::workStartTime, "08:00"},
                                        {hf::workEndDate, c.endDate},
                                        {hf::workTime, c.workTime},
                                        {hf::labourRatePerHour, "3000"},
                                        {hf::workerCount, "2"}});
    f.MSFlexGrid1.click(3, 1);
    // The click on a work clock time must leave code 53, or the button below would store into some
    // other field.
    ASSERT_EQ(state().callerMode, 53);
    choose("10", "15");
    expectQuestions(c.questions);
    if (c.wrong) messages.expect(std::string(store::title::confirm), kWorkTimeWrong);
    f.Command13.click();
    EXPECT_EQ(field(hf::workEndTime), "10:15");
    EXPECT_EQ(f.MSFlexGrid1.textMatrix(3, 1), "10:15");
    EXPECT_EQ(field(hf::workTime), c.expectedWorkTime);
    EXPECT_EQ(f.sf5Grid7.textMatrix(2, 1), c.expectedWorkTime) << "the cell shows what is stored";
    if (*c.cost) {
      EXPECT_EQ(f.sf5Grid7.textMatrix(3, 1), c.cost);
    }
    // An end before the start yields neither work time nor cost, yet the end time itself is kept
    // and counts as an edit.
    if (c.wrong) {
      EXPECT_EQ(f.sf5Grid7.textMatrix(3, 1), "");
    }
    EXPECT_EQ(state().modifiedFlag, 1);
  }
}

TEST_F(TimePanel, WorkTimeIsNotWrittenIntoAWorkDate) {
  HistoryEntryScreen& f = openStored({{hf::workStartDate, "2026/04/01"}});
  f.MSFlexGrid1.click(1, 1);
  // Row 0 is the work start date. As in the occurrence grid, a panel opened for a time must not
  // write once a date row has become current.
  run([&](HistoryEntryScreen&) { f.MSFlexGrid1.setRow(0); });
  choose("10", "15");
  f.Command13.click();
  EXPECT_EQ(field(hf::workStartDate), "2026/04/01");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), "2026/04/01");
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(TimePanel, StopTimeEnteredDirectly) {
  // One rate is enough to bring up the loss question. 01:30 is 90 minutes, and 1.5 hours at 12000
  // make 18000. A stop time is not bound to one day: 100:00 is taken and gives 6000 minutes.
  const struct {
    const char *hours, *minutes;
    bool rates;
    std::vector<Question> questions;
    const char *stop, *minutesText, *loss;
  } cases[] = {
      {"01", "30", false, {}, "01:30", " 90", ""},
      {"01", "30", true, {{kLoss, screen::vbYes}}, "01:30", " 90", " 18000"},
      {"01", "30", true, {{kLoss, screen::vbNo}}, "01:30", " 90", ""},
      {"100", "00", false, {}, "100:00", " 6000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hours) + ":" + c.minutes);
    Fields fields;
    if (c.rates) fields[hf::opportunityLossPerHour] = "12000";
    HistoryEntryScreen& f = openStored(fields);
    openAsOpenerDoes(59, f.SF5Grid3, 9);
    choose(c.hours, c.minutes);
    expectQuestions(c.questions);
    f.Command13.click();
    EXPECT_EQ(field(hf::stopTime), c.stop);
    EXPECT_EQ(f.SF5Grid3.textMatrix(9, 1), c.stop);
    EXPECT_EQ(field(hf::stopMinutes), c.minutesText);
    EXPECT_EQ(field(hf::opportunityLossAmount), c.loss);
    EXPECT_EQ(state().modifiedFlag, 1);
  }
}

// The combos take typing: what does not read as hours and minutes is refused, and the panel
// stays open with nothing stored.
TEST_F(TimePanel, TypedTextThatIsNoTimeIsRefused) {
  // The pairs fail in different ways: a missing part, letters, minutes above 59, nothing at all,
  // and the letter O in place of a zero.
  const struct {
    int code;
    const char *hours, *minutes;
  } cases[] = {{59, "", "30"}, {59, "ab", "30"}, {59, "01", "75"}, {56, "", ""}, {56, "1O", "05"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " '" + c.hours + "' '" + c.minutes + "'");
    HistoryEntryScreen& f = openStored({{hf::stopTime, "02:00"}, {hf::occurrenceTime, "08:00"}});
    // Code 59 has its panel put up directly, while 56 goes through a click on the occurrence time,
    // so the refusal is checked for a duration and for a clock time.
    if (c.code == 59) {
      openAsOpenerDoes(59, f.SF5Grid3, 9);
    } else {
      run([&](HistoryEntryScreen& s) { s.sf5grid4.click(1, 1); });
    }
    choose(c.hours, c.minutes);
    messages.expect(std::string(store::title::historyCheck), "時・分の両方を数字で選んでください。");
    f.Command13.click();
    EXPECT_TRUE(f.Picture9.visible);
    EXPECT_EQ(field(hf::stopTime), "02:00");
    EXPECT_EQ(field(hf::occurrenceTime), "08:00");
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

// A clock time takes hours 0..23 only: a typed 25 or "1623" (typed after the preset "16") is
// refused with a message naming the range, and nothing is stored.
TEST_F(TimePanel, AClockTimeTakesOnlyHoursTheListOffers) {
  // 24:00 is refused as a clock time, although the work time row takes it as a duration.
  const struct {
    const char *hours, *minutes;
  } cases[] = {{"25", "30"}, {"1623", "37"}, {"24", "00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hours) + ":" + c.minutes);
    HistoryEntryScreen& f = openStored({{hf::occurrenceTime, "08:00"}});
    run([&](HistoryEntryScreen& s) { s.sf5grid4.click(1, 1); });
    choose(c.hours, c.minutes);
    messages.expect(std::string(store::title::historyCheck), "時は0～23、分は0～59の数字で入力してください。");
    f.Command13.click();
    EXPECT_TRUE(f.Picture9.visible);
    EXPECT_EQ(field(hf::occurrenceTime), "08:00");
    EXPECT_EQ(state().modifiedFlag, 0);
  }
  // 23:59 fixes the limit from the accepting side: the highest hour and minute still pass.
  HistoryEntryScreen& f = openStored({{hf::occurrenceTime, "08:00"}});
  run([&](HistoryEntryScreen& s) { s.sf5grid4.click(1, 1); });
  choose("23", "59");
  f.Command13.click();
  EXPECT_EQ(field(hf::occurrenceTime), "23:59");
}

TEST_F(TimePanel, DurationsEnteredDirectlyIntoTheWorkTimeAndTheHourRows) {
  // Labour cost is hours times 3000 times 2 workers: 30:00 gives 180,000 and 24:00 gives 144,000.
  // The cell shows a comma, the entry a leading blank and no comma. Whole hours pass beyond a day,
  // even 168:00, while 24:30 and 24:01 are emptied. A null cost means that the case has none to
  // check.
  const struct {
    int code;
    bool workTimeGrid;
    int row, field;
    const char *hours, *minutes, *stored, *cost, *costField;
  } cases[] = {
      {63, true, 2, hf::workTime, "30", "00", "30:00", "180,000", " 180000"},
      {63, true, 2, hf::workTime, "24", "00", "24:00", "144,000", " 144000"},
      {63, true, 2, hf::workTime, "24", "30", "", "", "0"},  // past a day by minutes: emptied
      {66, false, 7, hf::causeSoft, "05", "15", "05:15", nullptr, nullptr},
      {65, false, 8, hf::countermeasure, "168", "00", "168:00", nullptr, nullptr},
      {67, false, 10, hf::personInCharge, "02", "00", "02:00", nullptr, nullptr},
      {67, false, 10, hf::personInCharge, "24", "01", "", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.hours + ":" + c.minutes);
    // The 9:99 planted in the target field makes an empty result meaningful: the old value was
    // removed and not merely left alone.
    HistoryEntryScreen& f =
        openStored({{hf::labourRatePerHour, "3000"}, {hf::workerCount, "2"}, {c.field, "9:99"}},
                   {{sh::userSpecialRegistration, "1"}});
    screen::Grid& g = c.workTimeGrid ? f.sf5Grid7 : f.SF5Grid3;
    openAsOpenerDoes(c.code, g, c.row);
    // Made visible beforehand, so that the check further down can tell that code 67 hides it and
    // the other codes leave it up.
    run([&](HistoryEntryScreen&) { f.Picture31.visible = true; });
    choose(c.hours, c.minutes);
    f.Command13.click();
    EXPECT_EQ(field(c.field), c.stored);
    EXPECT_EQ(g.textMatrix(c.row, 1), c.stored);
    // The cell gets the same colour whether the duration was stored or emptied.
    EXPECT_EQ(g.effectiveBackColor(c.row, 1), kRecommended);
    if (c.cost) {
      EXPECT_EQ(f.sf5Grid7.textMatrix(3, 1), c.cost);
      EXPECT_EQ(field(hf::labourCost), c.costField);
    }
    EXPECT_EQ(f.Label12.caption, c.code == 67 ? "時間入力 " : "時間入力");
    EXPECT_EQ(f.Picture31.visible, c.code != 67);
    EXPECT_EQ(state().modifiedFlag, 1);
  }
}

TEST_F(TimePanel, ClearEmptiesOnlyTheDurationOfItsCode) {
  // The last two cases carry clock-time codes but stand on the stop time and work time cells.
  // Clearing has to go by the code, so those durations must survive although their cells are
  // current.
  const struct {
    int code;
    bool workTimeGrid;
    int row, cleared;  // cleared 0: nothing
  } cases[] = {
      {65, false, 8, hf::countermeasure},
      {66, false, 7, hf::causeSoft},
      {59, false, 9, hf::stopTime},
      {67, false, 10, hf::personInCharge},
      {63, true, 2, hf::workTime},
      {56, false, 9, 0},
      {53, true, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    HistoryEntryScreen& f = openStored({{hf::causeSoft, "1:00"},
                                        {hf::countermeasure, "2:00"},
                                        {hf::stopTime, "3:00"},
                                        {hf::personInCharge, "4:00"},
                                        {hf::workTime, "5:00"},
                                        {hf::occurrenceTime, "08:00"},
                                        {hf::workStartTime, "09:00"}},
                                       {{sh::userSpecialRegistration, "1"}});
    // A copy, because the click changes the state's entry. Each of the seven times except the
    // cleared one is compared with it.
    const store::HistoryEntry before = state().historyEntry;
    screen::Grid& g = c.workTimeGrid ? f.sf5Grid7 : f.SF5Grid3;
    openAsOpenerDoes(c.code, g, c.row);
    f.Command80.click();
    EXPECT_FALSE(f.Picture9.isShown());
    for (int k : {hf::causeSoft, hf::countermeasure, hf::stopTime, hf::personInCharge, hf::workTime,
                  hf::occurrenceTime, hf::workStartTime})
      EXPECT_EQ(field(k), k == c.cleared ? "" : before[k]) << "field " << k;
    if (c.cleared) {
      EXPECT_EQ(g.textMatrix(c.row, 1), "");
    }
    // The labour cost is derived from the work time, so emptying that time has to empty the cost
    // cell with it.
    if (c.code == 63) {
      EXPECT_EQ(f.sf5Grid7.textMatrix(3, 1), "") << "no cost without a work time";
    }
    // A clear that empties nothing is no edit, so the mark stays at 0 for the clock-time codes.
    EXPECT_EQ(state().modifiedFlag, c.cleared ? 1 : 0);
  }
}

TEST_F(TimePanel, CloseOnlyHidesThePanel) {
  HistoryEntryScreen& f = openStored({{hf::occurrenceTime, "08:00"}});
  f.sf5grid4.click(1, 1);
  // 11:11 is chosen but not stored, so closing must drop it: the entry keeps 08:00 and the page
  // does not count as edited.
  choose("11", "11");
  f.Command10.click();
  EXPECT_FALSE(f.Picture9.isShown());
  EXPECT_EQ(field(hf::occurrenceTime), "08:00");
  EXPECT_EQ(state().modifiedFlag, 0);
}

}  // namespace
}  // namespace history::testing
