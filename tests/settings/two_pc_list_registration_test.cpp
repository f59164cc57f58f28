// Registering an item list while another PC, in a process of its own, works on the same list: a
// word it added through a pick list survives every kind of edit; a list it changed otherwise
// refuses the registration, naming its word, and writes nothing while the edits stay on screen;
// a failure at any step of the store leaves the list file and its count as they were.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "support/child_processes.h"
#include "support/pc_run.h"

namespace settings::testing {
namespace {

using Words = std::vector<std::string>;
constexpr int kList = 20;  // button Command22

class TwoPcListRegistration : public SettingsTest {
 protected:
  ~TwoPcListRegistration() override { platform::testing::clearFaults(); }

  // The list 異音, 振動, 発熱 on this PC's editor.
  InitialSettingsScreen& openList() {
    prepare();
    writeList(kList, {{"", "異音"}, {"", "振動"}, {"", "発熱"}});
    InitialSettingsScreen& w = open();
    w.Command22.click();
    return w;
  }
  // Another PC adds word to the list through a pick list's "追加", in a process of its own.
  void otherPcAdds(const std::string& word) {
    otherPc([&](testsupport::PcRun& other) {
      other.messages().expect("登録確認", store::msg::addWordQuestion(word), screen::vbYes);
      store::ProgramState& s = other.app().state();
      other.app().screens().dispatch([&] {
        s.currentListNo = kList;
        s.keyWord = word;
        store::addWordToItemList(other.app().context());
      });
      if (s.wordAddedFlag != 1) throw std::runtime_error("the other PC's word was not added");
    });
  }
  // Another PC registers the list from its own editor after edit, which plans that PC's boxes.
  void otherPcRegisters(const std::function<void(InitialSettingsScreen&, screen::ScriptedMessages&)>& edit) {
    otherPc([&](testsupport::PcRun& other) {
      other.app().screens().dispatch([&] { other.app().screens().show(store::window::initialSettings); });
      auto& editor = other.app().screens().window<InitialSettingsScreen>(store::window::initialSettings);
      editor.Command22.click();
      edit(editor, other.messages());
      editor.Command3.click();
      if (!editor.editedLists.empty()) throw std::runtime_error("the other PC's list was not registered");
    });
  }
  void otherPc(const std::function<void(testsupport::PcRun&)>& work) {
    testsupport::runInChildProcesses(1, [&](int) {
      testsupport::PcRun other(root.path(), 2, dataFolder, clock);
      store::dataFolderFromSettings(other.app().state());  // as the menu's buttons do
      work(other);
      other.expectNoMessage();
    });
  }
  std::string listFileWords() {
    std::string words;
    for (const auto& e : readList())
      if (!e.word.empty()) words += (words.empty() ? "" : ",") + e.word;
    return words;
  }
  store::ListEntries readList() {
    store::ProgramState s;
    s.dataFolder = dataFolder;
    return store::readItemListFile(s, kList).entries;
  }
  static void confirm(screen::ScriptedMessages& boxes, const std::string& question) {
    boxes.expect("登録確認", question, screen::vbYes);
  }
};

TEST_F(TwoPcListRegistration, AWordAnotherPcAddedSurvivesEveryKindOfEdit) {
  struct Case {
    const char* name;
    std::function<void(InitialSettingsScreen&)> edit;
    std::string stored;  // the words of the list file after the registration
  } cases[] = {
      {"add", [this](auto& w) { typeInto(w, 4, 2, "漏れ"); }, "異音,振動,発熱,漏れ,焦げ臭"},
      {"change", [this](auto& w) { typeInto(w, 2, 2, "異常振動"); }, "異音,異常振動,発熱,焦げ臭"},
      {"delete",
       [this](auto& w) {
         w.sf1Grid.setRow(1);
         confirm(messages, "異音　を削除します、このまま実行しますか？　");
         w.Command38.click();
       },
       "振動,発熱,焦げ臭"},
      {"insert",
       [this](auto& w) {
         w.sf1Grid.setRow(2);
         confirm(messages, " このまま実行しますか？　　　");
         w.Command37.click();
         typeInto(w, 2, 2, "摩耗");
       },
       "異音,摩耗,振動,発熱,焦げ臭"},
      {"swap",
       [this](auto& w) {
         w.sf1Grid.setRow(1);
         confirm(
             messages,
             "異音と\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？");
         w.Command53.click();
         w.sf1Grid.click(3, 2);
       },
       "発熱,振動,異音,焦げ臭"},
      {"the same word added on both PCs", [this](auto& w) { typeInto(w, 4, 2, "焦げ臭"); },
       "異音,振動,発熱,焦げ臭"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitialSettingsScreen& w = openList();
    c.edit(w);
    otherPcAdds("焦げ臭");
    ASSERT_EQ(listFileWords(), "異音,振動,発熱,焦げ臭");

    w.Command3.click();
    EXPECT_EQ(listFileWords(), c.stored);
    EXPECT_EQ(rawSharedEntry(sh::itemListCount(kList)), std::to_string(readList().size()));
    EXPECT_EQ(w.Label7.backColor, kRed);
    EXPECT_TRUE(w.editedLists.empty());
    // The editor shows the list as stored, the other PC's word with it.
    std::string shown;
    for (const std::string& word : gridWords(w))
      if (!word.empty()) shown += (shown.empty() ? "" : ",") + word;
    EXPECT_EQ(shown, c.stored);
  }
}

TEST_F(TwoPcListRegistration, TwoEditorsAddingToOneListKeepEachOthersWords) {
  InitialSettingsScreen& w = openList();
  typeInto(w, 4, 2, "漏れ");
  otherPcRegisters([this](InitialSettingsScreen& editor, auto&) { typeInto(editor, 4, 2, "焦げ臭"); });
  w.Command3.click();
  EXPECT_EQ(listFileWords(), "異音,振動,発熱,漏れ,焦げ臭");
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(kList)), "6");
}

// Another PC's editor changed or removed words: the edits cannot be put onto its list. Nothing is
// written, the box says what the other PC did, and the edits stay for the user.
TEST_F(TwoPcListRegistration, AListAnotherEditorChangedIsRefusedAndTheEditsStay) {
  struct Case {
    const char* name;
    std::function<void(InitialSettingsScreen&, screen::ScriptedMessages&)> otherEdit;
    std::string what;  // the refusal's first line
  } cases[] = {
      {"a word changed", [this](auto& editor, auto&) { typeInto(editor, 1, 2, "異常音"); },
       " 項目リストの 異音 は他のPCで 異常音 に変更されました。"},
      {"a word deleted",
       [](auto& editor, auto& boxes) {
         editor.sf1Grid.setRow(1);
         confirm(boxes, "異音　を削除します、このまま実行しますか？　");
         editor.Command38.click();
       },
       " 項目リストの 異音 は他のPCで削除されました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitialSettingsScreen& w = openList();
    typeInto(w, 4, 2, "漏れ");
    otherPcRegisters(c.otherEdit);
    const std::string listBytes = platform::readWholeFile(listPath(kList));
    const std::string count = rawSharedEntry(sh::itemListCount(kList));

    messages.expect("登録確認", c.what +
                                    "\r　登録していません。画面の内容はそのまま残っています。"
                                    "\r　初期設定を開き直すと、他のPCの変更が読み込まれます。");
    w.Command3.click();
    EXPECT_EQ(platform::readWholeFile(listPath(kList)), listBytes);
    EXPECT_EQ(rawSharedEntry(sh::itemListCount(kList)), count);
    // The grid keeps the edit and the empty slot offered after it.
    EXPECT_EQ(gridWords(w), (Words{"異音", "振動", "発熱", "漏れ", ""}));
    EXPECT_EQ(tableWords(kList, 4), (Words{"異音", "振動", "発熱", "漏れ"}));
    EXPECT_EQ(w.editedLists.count(kList), 1u);
    EXPECT_EQ(w.Label7.backColor, kAtRest);
  }
}

}  // namespace
}  // namespace settings::testing
