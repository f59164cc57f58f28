// The settings screen's saves, met by each failure another PC or the share can put in its way: an
// item list's registration and the switches saved at the close, each told in exactly one box that
// names it, nothing in the data folder changed, the screen still open with the edits on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "store/item_lists.h"
#include "support/failing_steps.h"

namespace settings::testing {
namespace {

using Kind = testsupport::Failure;

class SettingsStepFailures : public testsupport::FailingSteps<SettingsTest> {
 public:
  using SettingsTest::gridWords;
  using SettingsTest::messages;
  using SettingsTest::open;
  using SettingsTest::state;
  using SettingsTest::typeInto;
  InitialSettingsScreen& screen() {
    return app->screens().window<InitialSettingsScreen>(store::window::initialSettings);
  }
};

struct Step {
  const char* what;
  std::string_view stepName;
  std::function<void(SettingsStepFailures&)> arrive;
  std::function<void(SettingsStepFailures&)> take;
  // The data folder's file the step reads first, where not the shared settings.
  std::string firstRead = {};
};

// What the screen shows that a save changes, and the edits it holds.
std::string screenLook(SettingsStepFailures& t) {
  InitialSettingsScreen& w = t.screen();
  std::string look = std::to_string(w.Label7.backColor) + "|" + std::to_string(w.Label36.backColor) + "|" +
                     std::to_string(w.noticeNumber()) + "|" + std::to_string(t.state().modifiedFlag) + "|" +
                     std::to_string(w.editedLists.size()) + "|" + std::to_string(w.hasUnwrittenChanges()) + "|" +
                     t.state().sharedSettings[sh::occurrenceTimeCapture];
  for (const std::string& word : t.gridWords(w)) look += "|" + word;
  return look;
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"an item list registered", store::msg::itemListStoreStep,
       [](SettingsStepFailures& t) {
         InitialSettingsScreen& w = t.open();
         w.Command31.click();  // the work items' list
         t.typeInto(w, 3, 2, "定期点検");
       },
       [](SettingsStepFailures& t) { t.screen().Command3.click(); },
       store::itemListFileName(16)},  // the work items' list, read again under the lock
      {"a switch saved at the close", store::msg::settingsUpdateStep,
       [](SettingsStepFailures& t) {
         InitialSettingsScreen& w = t.open();
         w.Command39.click();
         t.messages.expect("登録確認", joinLines(text::qOccurrenceOff), screen::vbYes);
         w.Label36.click();
         t.messages.expect("登録確認", std::string(text::registerChangesQuestion), screen::vbYes);
       },
       [](SettingsStepFailures& t) { t.screen().Command5.click(); }},
  };
  return all;
}

TEST_F(SettingsStepFailures, EachSaveFailureIsToldOnceAsWhatItIsNothingChangesAndTheScreenStays) {
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      prepare({{sh::lastIndexRebuildDate, "2026/04/07"}});  // the data files a set-up folder has
      app.reset();
      playAgainst(kind, {[&] {
                           start({{cl::adminRights, "1"}});
                           step.arrive(*this);
                         },
                         [&] { step.take(*this); }, [&] { return screenLook(*this); },
                         testsupport::tableBox(kind, step.stepName, dataFolder, step.firstRead), ""});
    }
  }
}

// The list's count, stored into the shared settings after the list: its failures told by the
// table too, the list and its count left as they were.
TEST_F(SettingsStepFailures, AListsCountThatCannotBeStoredIsToldByTheTable) {
  const Step& step = steps().front();
  for (Kind kind : testsupport::kListCountFailures) {
    SCOPED_TRACE(testsupport::failureName(kind));
    freshCaseFolder();
    prepare({{sh::lastIndexRebuildDate, "2026/04/07"}});
    app.reset();
    playAgainst(kind,
                {[&] {
                   start({{cl::adminRights, "1"}});
                   step.arrive(*this);
                 },
                 [&] { step.take(*this); }, [&] { return screenLook(*this); },
                 testsupport::tableBox(kind, step.stepName, dataFolder), ""},
                2);
  }
}

}  // namespace
}  // namespace settings::testing
