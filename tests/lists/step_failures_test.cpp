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

// The panel's sort registered: on a read-only folder the sort itself, else its register.
Step sortRegistered(bool history) {
  const auto sortButton = [history](ListScreen& l) -> screen::CommandButton& {
    return history ? l.Command29 : l.Command21;  // "Sort開始"
  };
  return {history ? "the history's sort registered" : "the ledger's sort registered", history,
          [history, sortButton](ListStepFailures& t, Kind k) {
            openPanel(t, history, false);
            if (sortIsTheStep(k)) return;
            sortButton(t.screen()).click();
            planRegister(t, history, 3);
          },
          [history, sortButton](ListStepFailures& t, Kind k) {
            ListScreen& l = t.screen();
            (sortIsTheStep(k) ? sortButton(l) : history ? l.Command28 : l.Command22).click();
          }};
}

// The panel's delete table registered, its second row deleted.
Step deleteRegistered(bool history) {
  return {history ? "the history's delete table registered" : "the ledger's machine delete registered", history,
          [history](ListStepFailures& t, Kind) {
            openPanel(t, history, true);
            ListScreen& l = t.screen();
            (history ? l.f8Grid3 : l.f8Grid2).click(2, 1);
            (history ? l.Command38 : l.Command35).click();  // "行削除"
            planRegister(t, history, 2);
          },
          [history](ListStepFailures& t, Kind) {
            ListScreen& l = t.screen();
            (history ? l.Command40 : l.Command37).click();
          }};
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {sortRegistered(true), deleteRegistered(true), sortRegistered(false),
                                        deleteRegistered(false)};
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
