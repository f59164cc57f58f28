// Each register of the lists' sort and delete panels, met by each failure another PC or the share
// can put in its way: told in exactly one box that names it, nothing in the data folder changes,
// and the panel stays as it stood before the step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "lists/list_sort_texts.h"
#include "store/paths.h"
#include "support/failing_steps.h"

namespace lists::testing {
namespace {

using testsupport::Boxes;
using Kind = testsupport::Failure;

class ListStepFailures : public testsupport::FailingSteps<ListScreenTest> {
 public:
  using ListScreenTest::addHistory;
  using ListScreenTest::addLedgers;
  using ListScreenTest::dataFolder;
  using ListScreenTest::messages;
  using ListScreenTest::open;
  using ListScreenTest::screen;
  using ListScreenTest::start;
  using ListScreenTest::writeShared;
};

struct Step {
  const char* what;
  bool history;  // the history's panel, else the ledger's
  // The panel opened and brought to the step (the sort run where the step is its register); what
  // the step asks before it writes planned.
  std::function<void(ListStepFailures&, Kind)> arrive;
  std::function<void(ListStepFailures&, Kind)> take;
};

// On a folder this PC may only read the sort itself is the step refused: its copy is a file of the
// data folder, and a register follows only a sort.
bool sortIsTheStep(Kind k) { return k == Kind::readOnlyFolder; }

std::string_view fileOf(bool history) { return history ? store::fileName::history : store::fileName::ledger; }

void openPanel(ListStepFailures& t, bool history, bool deleteMode) {
  ListScreen& l = t.open(history ? kHistoryMode : kLedgerMode);
  const std::string_view firstLine = !history    ? text::ledgerFirstLine
                                     : deleteMode ? text::historyDeleteFirstLine
                                                  : text::historySortFirstLine;
  t.messages.expect("登録確認", text::upkeepWarning(firstLine, fileOf(history)), screen::vbYes);
  if (history)
    (deleteMode ? l.Command34 : l.Command8).click();
  else
    (deleteMode ? l.Command33 : l.Command12).click();
}

void planRegister(ListStepFailures& t, bool history, long long count) {
  t.messages.expect("登録確認", text::registerQuestion(fileOf(history), count), screen::vbYes);
}

// What the panel shows that a step changes: its state line, its count, its lamp, its table.
std::string panelLook(ListStepFailures& t, bool history) {
  ListScreen& l = t.screen();
  const screen::Grid& table = history ? l.f8Grid3 : l.f8Grid2;
  std::string look = history ? l.Label10.caption + "|" + l.Label12.caption + "|" + std::to_string(l.Label11.backColor)
                             : l.Label9.caption + "|" + l.Label7.caption + "|" + std::to_string(l.Label8.backColor);
  look += history ? std::to_string(l.Picture12.visible) : std::to_string(l.Picture8.visible);
  for (int r = 1; r < table.rows(); ++r) look += "|" + table.textMatrix(r, 0) + ":" + table.textMatrix(r, 2);
  return look;
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"the history's sort registered", true,
       [](ListStepFailures& t, Kind k) {
         openPanel(t, true, false);
         if (sortIsTheStep(k)) return;
         t.screen().Command29.click();  // "Sort開始"
         planRegister(t, true, 3);
       },
       [](ListStepFailures& t, Kind k) { (sortIsTheStep(k) ? t.screen().Command29 : t.screen().Command28).click(); }},
      {"the history's delete table registered", true,
       [](ListStepFailures& t, Kind) {
         openPanel(t, true, true);
         t.screen().f8Grid3.click(2, 1);
         t.screen().Command38.click();  // "行削除"
         planRegister(t, true, 2);
       },
       [](ListStepFailures& t, Kind) { t.screen().Command40.click(); }},
      {"the ledger's sort registered", false,
       [](ListStepFailures& t, Kind k) {
         openPanel(t, false, false);
         if (sortIsTheStep(k)) return;
         t.screen().Command21.click();  // "Sort開始"
         planRegister(t, false, 3);
       },
       [](ListStepFailures& t, Kind k) { (sortIsTheStep(k) ? t.screen().Command21 : t.screen().Command22).click(); }},
      {"the ledger's machine delete registered", false,
       [](ListStepFailures& t, Kind) {
         openPanel(t, false, true);
         t.screen().f8Grid2.click(2, 1);
         t.screen().Command35.click();  // "行削除"
         planRegister(t, false, 2);
       },
       [](ListStepFailures& t, Kind) { t.screen().Command37.click(); }},
  };
  return all;
}

TEST_F(ListStepFailures, EachRegisterFailureIsToldOnceAsWhatItIsNothingChangesAndThePanelStays) {
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
      // Dated backwards and numbered in reverse, so that a sort changes the order.
      for (int k = 1; k <= 3; ++k)
        addHistory({{hf::subject, "件名" + std::to_string(k)}, {hf::occurrenceDate, "2024/05/0" + std::to_string(4 - k)}});
      for (int k = 3; k >= 1; --k) addLedger("M-" + std::to_string(k));
      const std::string stepName = std::string(fileOf(step.history)) + " を登録";
      playAgainst(kind, {[&] {
                           start();
                           step.arrive(*this, kind);
                         },
                         [&] { step.take(*this, kind); }, [&] { return panelLook(*this, step.history); },
                         // A register reads the record file first.
                         testsupport::tableBox(kind, stepName, dataFolder, std::string(fileOf(step.history))), ""});
    }
  }
}

}  // namespace
}  // namespace lists::testing
