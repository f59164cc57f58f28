// The equipment picture panel: the load of a listed or typed name, names that cannot name a file
// of the picture folder or do not fit the field, the name kept when the load fails, the cancel,
// the folder label and the help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger_fixture.h"

namespace ledger::testing {
namespace {

using Picture = LedgerScreenTest;

// The text begins with a full-width blank and follows the file's relative path directly; for
// T00000 it stands without a path.
const std::string kNotRegistered = "　画像が登録されてません。";
const std::string kBadName =
    "画像名は半角28文字（全角14文字）以内で、\r　\\ / .. * ? を含まない名前にしてください。\r"
    "　画像は読み込まれません。";

// Every refused name must leave three things alone: the stored name, the picture shown and the
// modified flag. A loaded one changes the name and sets the flag to 1.
TEST_F(Picture, TheLoadStoresTheNameOrKeepsTheOldOneWithAMessage) {
  struct Case {
    const char* typed;
    const char* message;  // nullptr: loaded
    const char* stored;   // pictureNo afterwards
    const char* shown;    // the file shown, relative to the picture folder
  };
  // The table keeps only a pointer from c_str(), so this string must be a named variable that
  // lives as long as the cases do.
  const std::string missing = "設備画像/missing.jpg" + kNotRegistered;
  // The extension may be typed or left out and is not stored. Case is kept as typed but ignored in
  // the search: PUMP2 is stored as PUMP2 and shows pump2.JPG. The length limit counts bytes, not
  // characters: 16 full-width characters make 32 bytes and are over 28.
  const Case cases[] = {
      {"pump1.jpg", nullptr, "pump1", "pump1.jpg"},
      {" pump1 ", nullptr, "pump1", "pump1.jpg"},
      {"pump2.JPG", nullptr, "pump2", "pump2.JPG"},
      {"PUMP2", nullptr, "PUMP2", "pump2.JPG"},
      {"missing", missing.c_str(), "P01", "P01.jpg"},
      {"notjpeg.jpg", "設備画像/notjpeg.jpg　画像が登録されてません。", "P01", "P01.jpg"},
      {"T00000", "　画像が登録されてません。", "P01", "P01.jpg"},
      {".jpg", "設備画像/.jpg　画像が登録されてません。", "P01", "P01.jpg"},
      {"../P01", kBadName.c_str(), "P01", "P01.jpg"},
      {"sub/pump1", kBadName.c_str(), "P01", "P01.jpg"},
      {"sub\\pump1", kBadName.c_str(), "P01", "P01.jpg"},
      {"*", kBadName.c_str(), "P01", "P01.jpg"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123", kBadName.c_str(), "P01", "P01.jpg"},     // 29 bytes
      {"ポンプ吐出側配管と逆止弁と流量計", kBadName.c_str(), "P01", "P01.jpg"},  // 32 bytes
  };
  const std::string folder = programFolder + "設備画像/";
  // T00000.jpg does exist here, so its refusal is about the name and not about a missing file.
  for (const char* name : {"P01.jpg", "pump1.jpg", "pump2.JPG", "T00000.jpg"}) writePicture(folder + name);
  // This file has the right extension but no picture in it, so the load fails after the file is
  // found and is told with the same text as a missing one.
  writeFile(folder + "notjpeg.jpg", "plain text");
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}, {lf::pictureNo, "P01"}});
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The page is opened again for each case. Nothing was saved, so the record comes back with P01
    // even after a case that loaded another picture.
    LedgerScreen& f = open(21, 1);
    state().modifiedFlag = 0;
    f.Combo6.setText(c.typed);
    if (c.message) messages.expect("登録確認", c.message);
    f.Command33.click();
    EXPECT_EQ(state().ledgerRecord.field(lf::pictureNo), c.stored);
    EXPECT_EQ(f.Picture22.picturePath(), folder + c.shown);
    EXPECT_EQ(state().modifiedFlag, c.message ? 0 : 1);
  }
}

TEST_F(Picture, TheListTheCancelTheFolderAndTheHelp) {
  const std::string folder = dataFolder + "設備画像/";
  for (const char* name : {"P01.jpg", "b.JPG"}) writePicture(folder + name);
  writeFile(folder + "notes.txt", "x");
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}, {lf::pictureNo, "b"}});
  // With this setting at 1 the pictures are looked for under the data folder; the test above keeps
  // them under the program folder.
  start({{cl::imageFolderOnDataSide, "1"}});
  LedgerScreen& f = open(21, 1);
  std::vector<std::string> listed;
  for (int i = 0; i < f.Combo6.listCount(); ++i) listed.push_back(f.Combo6.list(i));
  // The list keeps the extensions and takes .jpg in either case, while notes.txt is left out.
  EXPECT_EQ(listed, (std::vector<std::string>{"P01.jpg", "b.JPG"}));
  EXPECT_EQ(f.Picture22.picturePath(), folder + "b.JPG") << "a stored name finds its file in any case";

  state().modifiedFlag = 0;
  f.Command35.click();
  EXPECT_EQ(state().ledgerRecord.field(lf::pictureNo), "");
  EXPECT_EQ(f.Combo6.text(), "");
  EXPECT_EQ(f.Picture22.picturePath(), folder + "b.JPG") << "the picture stays until the page is shown again";
  EXPECT_EQ(state().modifiedFlag, 1);

  // The box names the data folder itself, without the picture folder below it.
  messages.expect("登録確認", "画像フォルダー位置は\r" + dataFolder + " 　");
  f.Label58.click();
  messages.expect(
      "登録確認",
      "設備台帳画像登録　\r①画像は機番に紐付されます。\r②任意に画像を作成(名称自由）　○○○.jpg として\r"
      "　設定データFolderの下の \\設備画像Folder内に配置します。\r"
      "　設備台帳登録画面移行時　\\設備画像Folderから　\r"
      "　jpg ファイルを全て読み出し、リストBoxに格納します。\r"
      "③画像のピクセル幅を 横450 縦325程度のピクセルサイズにしてください\r"
      "④画像登録は、リストBoxを開き画像を選択→取り込み→登録\r　で反映されます。\r"
      "⑤設備画像登録の無い機番は自動的にT00000.jpgが表示されます。\r"
      " 　T00000.jpgはクライアントパソコンの\\設備画像Folderに配置");
  f.Command34.click();
}

}  // namespace
}  // namespace ledger::testing
