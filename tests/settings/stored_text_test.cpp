// No text of the initial settings is stored changed: at every entry that stores what is typed, a
// text with a character the code page lacks or a control character is refused with the code-page
// message, and nothing of it reaches the files, also when the screen registers as it closes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "settings_fixture.h"
#include "store/shared_messages.h"

namespace settings::testing {
namespace {

class StoredTextTest : public SettingsTest {
 protected:
  // Every file of the data folder and the program folder with its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const std::string& folder : {dataFolder, programFolder})
      for (const std::string& name : platform::listFolder(folder, "*"))
        all[folder + name] = platform::readWholeFile(folder + name);
    return all;
  }
  template <int N>
  static std::vector<std::string> valuesOf(const store::SettingsTable<N>& table) {
    std::vector<std::string> all;
    for (int k = 0; k <= N; ++k) all.push_back(table[k]);
    return all;
  }
};

TEST_F(StoredTextTest, EveryEntryRefusesATextItCouldNotStoreAsTyped) {
  const std::string texts[] = {"鈴木😀", "한국어", "原因\x01", "ベル\x07", "a\tb"};
  prepare({{sh::mailFunction, "1"}, {sh::deviceClassListMax, "0"}},
          {{cl::adminRights, "1"},
           {cl::importantWorkMailAddress(1), "a@example.jp"},
           {cl::dailyReportMailAddress(3), "c@example.jp"}});
  writeList(3, {{"OLD", "旧ライン"}});
  writeList(20, {{"", "旧異音"}});
  for (const std::string& t : texts) platform::makeFolder(root.path() + "データ" + t + "/");
  InitialSettingsScreen& w = open();
  const auto before = files();

  struct Entry {
    const char* name;
    bool mail;  // an address: a control character is told as a malformed address
    std::function<void(const std::string&)> type;
  };
  const auto typeAddress = [&](screen::Grid& grid, int row, const std::string& t) {
    w.Command4.click();
    grid.click(row, 1);
    w.Text3.userEdit("x" + t + "@example.jp");
    w.Text3.typeKey(13);
    // The refused address is still in the box: the close asks, and No drops it.
    messages.expect("登録確認", std::string(store::msg::mailAddressesChanged), screen::vbNo);
    w.Command42.click();
  };
  const Entry entries[] = {
      {"list word", false, [&](const std::string& t) { w.Command22.click(), typeInto(w, 1, 2, t); }},
      {"list code", false, [&](const std::string& t) { w.Command9.click(), typeInto(w, 1, 1, t); }},
      {"keypad code", false,
       [&](const std::string& t) {
         w.Command9.click();
         state().clickedRow = 1;
         app->screens().dispatch([&] { EXPECT_FALSE(w.takeKeypadValue(20, t)); });
       }},
      {"caption", false,
       [&](const std::string& t) {
         w.Command12.click();
         w.MS1Grid1.click(1, 0);
         w.Text2.userEdit(t);
         w.Text2.typeKey(13);
         w.Command6.click();
       }},
      {"important mail address", true, [&](const std::string& t) { typeAddress(w.MS2Grid5, 1, t); }},
      {"daily mail address", true, [&](const std::string& t) { typeAddress(w.MS2Grid4, 3, t); }},
      {"data folder", false,
       [&](const std::string& t) {
         w.Command39.click();
         w.Label18.click();
         w.Text4.userEdit(root.path() + "データ" + t + "/");
         w.Text4.typeKey(13);
       }},
  };
  const auto shared = valuesOf(state().sharedSettings);
  const auto client = valuesOf(state().clientSettings);
  for (const Entry& e : entries)
    for (const std::string& t : texts) {
      SCOPED_TRACE(std::string(e.name) + " " + t);
      const bool control = t.find_first_of("\x01\x07\t") != std::string::npos;
      messages.expect("登録確認", e.mail && control ? std::string(store::msg::badMailAddress)
                                                    : store::msg::notInCodePage());
      e.type(t);
      EXPECT_EQ(state().listText(20, 1), "旧異音");
      EXPECT_EQ(state().listCode(3, 1).text, "OLD");
    }
  EXPECT_EQ(valuesOf(state().sharedSettings), shared);
  EXPECT_EQ(valuesOf(state().clientSettings), client);
  w.Command5.click();  // nothing to register: no question
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace settings::testing
