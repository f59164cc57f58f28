// The menu's steps that write shared files, met by each failure another PC or the share can put in
// its way: a shared switch and the detail heading set of the special panel, and the
// administrator's stop of all clients, each told in exactly one box that names it, nothing in the
// data folder changed, the menu still showing what it showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "menu/switch_texts.h"
#include "store/data_files.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "support/failing_steps.h"
#include "support/program_fixture.h"

namespace menu::testing {
namespace {

using Kind = testsupport::Failure;
namespace cl = store::client;
namespace sh = store::shared;

class MenuStepFailures : public testsupport::FailingSteps<testsupport::ProgramTest> {
 public:
  using testsupport::ProgramTest::messages;
  using testsupport::ProgramTest::state;
  MainMenu& menu() { return app->screens().window<MainMenu>(store::window::mainMenu); }
  void openSpecialPanel() {
    menu().Label5.click();
    menu().Label103.click();
  }
  void openAdminArea() {
    menu().Label51.click();
    menu().Label9.click();
    menu().Text5.typeText("0704");  // the administrator code on the fixed clock's date
    menu().Text5.typeKey(13);
  }
  // A set-up data folder: the shared settings and the data files a first start makes.
  void prepare() {
    writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
    start();
    store::dataFolderFromSettings(state());
    store::createMissingDataFiles(app->context());
    app.reset();
  }
};

struct Step {
  const char* what;
  std::function<void(MenuStepFailures&)> arrive;
  std::function<void(MenuStepFailures&)> take;
  // What the menu shows that the step would change: a square on or off, the stored entry.
  std::function<std::string(MenuStepFailures&)> look;
  // Kinds the step is not played against, and why.
  std::vector<Kind> notPlayed = {};
};

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"a shared switch of the special panel",
       [](MenuStepFailures& t) {
         t.openSpecialPanel();
         t.messages.expect("登録確認", text::switchQuestion("Label125"), screen::vbYes);
       },
       [](MenuStepFailures& t) { t.menu().Label125.click(); },
       [](MenuStepFailures& t) {
         return std::to_string(t.menu().Label125.backColor == kSwitchOn) + "|" +
                t.state().sharedSettings[sh::sameWorkHistoryCopy];
       }},
      {"the detail heading set of the special panel", [](MenuStepFailures& t) { t.openSpecialPanel(); },
       [](MenuStepFailures& t) { t.menu().Combo3.pick(1); },
       [](MenuStepFailures& t) {
         return t.menu().Combo3.text() + "|" + t.state().sharedSettings[sh::ledgerSpecHeadingSet];
       }},
      {"the stop of all clients",
       [](MenuStepFailures& t) {
         t.openAdminArea();
         t.messages.expect("登録確認", text::stopAllClientsQuestion(), screen::vbYes);
       },
       [](MenuStepFailures& t) { t.menu().Label14.click(); },
       [](MenuStepFailures& t) {
         return std::to_string(t.menu().Label14.backColor == kSwitchOn) + "|" +
                t.state().sharedSettings[sh::stopAllClients] + "|" +
                std::to_string(t.state().clientSettings.isOn(cl::stopAllClientsOwner));
       },
       // The step's first write is this PC's own settings file, the owner mark, told by its own box.
       {Kind::diskFull}},
  };
  return all;
}

TEST_F(MenuStepFailures, EachFailureIsToldOnceAsWhatItIsNothingChangesAndTheMenuStays) {
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      if (std::find(step.notPlayed.begin(), step.notPlayed.end(), kind) != step.notPlayed.end()) continue;
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      prepare();
      playAgainst(kind, {[&] {
                           start({{cl::adminRights, "1"}});
                           step.arrive(*this);
                         },
                         [&] { step.take(*this); }, [&] { return step.look(*this); },
                         testsupport::tableBox(kind, store::msg::settingsUpdateStep, dataFolder), ""});
    }
  }
}

}  // namespace
}  // namespace menu::testing
