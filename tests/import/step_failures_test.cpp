// The import screen's steps that write shared files, met by each failure another PC or the share
// can put in its way: a list's words from the word-list workbook, the import folder registered for
// every PC and the ledger rebuilt from the history, each told in exactly one box that names it,
// nothing in the data folder changed and the screen standing as it stood.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import/import_texts.h"
#include "import_fixture.h"
#include "store/item_lists.h"
#include "support/failing_steps.h"

namespace import::testing {
namespace {

using Kind = testsupport::Failure;

class ImportStepFailures : public testsupport::FailingSteps<ImportTest> {
 public:
  using ImportTest::messages;
  using ImportTest::reopen;
  using ImportTest::run;
  using ImportTest::screen;
  using ImportTest::state;
  std::string workbookFolder;
};

struct Step {
  const char* what;
  std::string_view stepName;
  std::function<void(ImportStepFailures&)> arrive;
  std::function<void(ImportStepFailures&)> take;
  // The data folder's file the step reads first, where not the shared settings.
  std::string_view firstRead = {};
};

// What the screen and the tables behind it show that a step changes.
std::string screenLook(ImportStepFailures& t) {
  ImportScreen& s = t.screen();
  store::ProgramState& st = t.state();
  std::string look = std::to_string(s.Label8.backColor) + "|" + std::to_string(s.Label11.backColor) + "|" +
                     std::to_string(s.Picture2.visible) + "|" + st.sharedSettings[sh::importFolder] + "|" +
                     st.sharedSettings[sh::itemListCount(2)];
  for (int j = 1; j <= 3; ++j) look += "|" + st.listText(2, j);
  return look;
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"a list's words imported from the workbook", store::msg::itemListStoreStep,
       [](ImportStepFailures& t) {
         t.run([&](ImportScreen& f) { f.Dir3.setPath(t.workbookFolder); });
         t.screen().Command13.click();
         t.screen().listButton(1).click();
         t.messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
       },
       [](ImportStepFailures& t) { t.screen().Command22.click(); }},
      {"the import folder registered for every PC", store::msg::settingsUpdateStep,
       [](ImportStepFailures& t) {
         t.run([&](ImportScreen& f) { f.Dir3.setPath(t.workbookFolder); });
         t.screen().Label3.click();
         t.messages.expect("登録確認", text::registerFolderQuestion(), screen::vbYes);
       },
       [](ImportStepFailures& t) { t.screen().Command57.click(); }},
      {"the ledger rebuilt from the history", text::rebuildStep,
       [](ImportStepFailures& t) { t.messages.expect("登録確認", text::rebuildWarning(), screen::vbYes); },
       [](ImportStepFailures& t) { t.screen().Command47.click(); }, store::fileName::history},
  };
  return all;
}

TEST_F(ImportStepFailures, EachStepsFailureIsToldOnceAsWhatItIsNothingChangesAndTheScreenStays) {
  workbookFolder = folderWith("import", {});
  platform::copyFile(std::string(ORVA_TEST_DATA_DIR) + "/word_list/words.xlsx",
                     workbookFolder + "Mb設備台帳項目INP.xlsx");
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      writeShared({{sh::excelExtensionMode, "1"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
      addLedger("OLD-1");
      addHistory({{hf::machineNo, "A"}, {hf::machineName, "研削盤"}});
      addHistory({{hf::machineNo, "B"}});
      playAgainst(kind, {[&] {
                           start();
                           reopen();
                           step.arrive(*this);
                         },
                         [&] { step.take(*this); }, [&] { return screenLook(*this); },
                         testsupport::tableBox(kind, step.stepName, dataFolder, std::string(step.firstRead)), ""});
    }
  }
}

// The list's count, stored into the shared settings after the workbook's words: its failures told
// by the table too, the list and its count left as they were.
TEST_F(ImportStepFailures, AListsCountThatCannotBeStoredIsToldByTheTable) {
  workbookFolder = folderWith("import", {});
  platform::copyFile(std::string(ORVA_TEST_DATA_DIR) + "/word_list/words.xlsx",
                     workbookFolder + "Mb設備台帳項目INP.xlsx");
  const Step& step = steps().front();
  for (Kind kind : testsupport::kListCountFailures) {
    SCOPED_TRACE(testsupport::failureName(kind));
    freshCaseFolder();
    writeShared({{sh::excelExtensionMode, "1"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
    playAgainst(kind,
                {[&] {
                   start();
                   reopen();
                   step.arrive(*this);
                 },
                 [&] { step.take(*this); }, [&] { return screenLook(*this); },
                 testsupport::tableBox(kind, step.stepName, dataFolder), ""},
                2);
  }
}

}  // namespace
}  // namespace import::testing
