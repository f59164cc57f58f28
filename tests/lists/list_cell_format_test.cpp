// The workbook cell-format switch of the history list (kept in this PC's settings file only),
// its start into the output window, and the list screen's five explanation boxes.
#include <string>

#include "list_fixture.h"
#include "lists/list_texts.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "store/paths.h"

namespace lists::testing {
namespace {

// The bytes run blue, green, red: 0xC1B6FF is red FF, green B6, blue C1. Read the other way round,
// it would not be pink.
constexpr screen::Color kPink = 0xC1B6FF;
constexpr screen::Color kBlue = 0xFFC0C0;

// Fixture for the format panel Picture21, which Command43 opens: Command57 chooses the general
// format, Command58 the text format, and Command60 closes it. The choice is checked in two places,
// the button colours and the settings file.
class CellFormatTest : public ListScreenTest {
 protected:
  // "Excel出力" shows once a filter has found records.
  ListScreen& openWithOutputButton() {
    ListScreen& list = open(kHistoryMode);
    // Shows the button directly, which spares these tests a filter run that finds records.
    run([](ListScreen& l) { l.Command43.visible = true; });
    return list;
  }
  // Entry k of this PC's settings file as written.
  std::string rawClientEntry(int k) {
    // The reader looks into the bytes, so they are kept here.
    const std::string bytes =
        platform::readWholeFile(programFolder + std::string(store::fileName::clientSettings));
    platform::ValueReader reader(bytes);
    std::string value;
    // Entries count from 1 and can be reached only by reading those before them, so the k-th read
    // leaves entry k in value. A file that ends sooner gives "(missing)", which keeps an absent
    // entry apart from an empty one.
    for (int i = 1; i <= k; ++i)
      if (!reader.next(value)) return "(missing)";
    return value;
  }
};

TEST_F(CellFormatTest, TheChosenFormatIsPinkAndIsWrittenToThisPcsSettings) {
  // Only a stored "1" selects the general format. Empty, "0" and an unknown value such as "2" all
  // fall to text, so a new PC starts with text.
  struct Case {
    std::string stored;
    screen::Color general, text;
  } cases[] = {{"", kBlue, kPink}, {"0", kBlue, kPink}, {"1", kPink, kBlue}, {"2", kBlue, kPink}};
  writeShared({});
  addHistories(2);
  for (const Case& c : cases) {
    SCOPED_TRACE("stored '" + c.stored + "'");
    start({{cl::excelGeneralFormat, c.stored}});
    ListScreen& list = openWithOutputButton();
    EXPECT_FALSE(list.Picture21.visible);
    list.Command43.click();
    EXPECT_TRUE(list.Picture21.visible);
    EXPECT_EQ(list.Command57.backColor, c.general);
    EXPECT_EQ(list.Command58.backColor, c.text);
  }

  // Goes on from the last case, stored "2", where text is pink; the first click below therefore
  // has to change both colours.
  ListScreen& list = screen();
  list.Command57.click();
  EXPECT_EQ(list.Command57.backColor, kPink);
  EXPECT_EQ(list.Command58.backColor, kBlue);
  // The file is read while the panel is still open, so the click itself must write the setting;
  // saving on close would fail here.
  EXPECT_EQ(rawClientEntry(cl::excelGeneralFormat), "1");
  EXPECT_EQ(rawSharedEntry(cl::excelGeneralFormat), "");  // nothing shared with other PCs
  list.Command58.click();
  EXPECT_EQ(list.Command58.backColor, kPink);
  // Going back to text writes "0" and does not empty the entry.
  EXPECT_EQ(rawClientEntry(cl::excelGeneralFormat), "0");
  // Choosing a format leaves the panel open; it takes Command60 to close it.
  EXPECT_TRUE(list.Picture21.visible);
  list.Command60.click();
  EXPECT_FALSE(list.Picture21.visible);
}

TEST_F(CellFormatTest, ExplanationAndStartOfTheOutput) {
  writeShared({});
  addHistories(2);
  start();
  ListScreen& list = openWithOutputButton();
  list.Command43.click();
  messages.expect("登録確認",
                  "保全履歴のExcel出力方式を設定します。\r"
                  "G/標準　　文字列＋数値モーﾄﾞ(ユーザー編集用)Excel出力　\r"
                  "文字列 ＠  全て文字列モードExcel出力\r"
                  "設定は釦クリックで釦の色がピンクになります。　\r"
                  "注意：G/標準モード出力方式Excelは当システムに\r"
                  "インポートできません。\r"
                  "※設定はクライアント単独設定で記憶されます。");
  list.Command61.click();

  // The output starts from the open panel, with no format clicked first.
  list.Command59.click();
  EXPECT_NE(app->screens().loadedWindow(store::window::outputInfo), nullptr);
  EXPECT_EQ(state().callerMode, kHistoryMode);  // the list's decide still finds its code
}

using ListHelpTest = ListScreenTest;

// Joins the lines through MessageLines, so boxes 1, 2 and 4 are compared with the shared texts.
// Boxes 3 and 5 are spelled out in the test.
std::string joined(std::span<const std::string_view> lines) {
  return text::MessageLines().add(lines).text();
}

TEST_F(ListHelpTest, FiveBoxesInTurnWithTheLocationCaptionsOfTheMoment) {
  // The empty level 2 caption tests the joining in box 3: its separators stay, so two spaces stand
  // between "工場" and "設備".
  writeShared({{sh::locationLevel1Caption, "工場"},
               {sh::locationLevel2Caption, ""},
               {sh::locationLevel3Caption, "設備"},
               {sh::locationLevel4Caption, "機械"}});
  addHistories(1);
  start();
  ListScreen& list = open(kHistoryMode);
  run([](ListScreen&) {});
  // Box 3 must show "号機" and not "機械", which proves that the captions are read at the click and
  // not kept from the opening.
  state().sharedSettings[sh::locationLevel4Caption] = "号機";  // changed since the list opened

  const std::string box3 =
      "絞り込み枠の設定方法　\r"
      "①文字の検索は必ず検索列枠を確定して文字入力を行ってください。\r"
      "　検索は文字列中の個別文字も検索可能（文字のコピー貼り付けも可能）。\r"
      "　　例：文字列の中の『漏れ』等　\r"
      "　また例　機器番号　A-01-02 のAまたはA-01でも絞り込み可能です。。\r"
      "　カレンダーの有無の絞り込みは　有=1　無=0　です。　\r"
      "②□枠クリックで設備台帳の 工場  設備 号機 \r"
      "　位置情報画面表示,この表から設定可能です\r"
      "③▼▲は絞り込み条件枠の位置変更を行います。\r"
      "④絞り込み枠の空きスペースをクリックしながら任意位置に\r"
      "　移動すると絞り込み枠を任意位置に移動できます。\r"
      "⑤取消 対象検索枠1行を取り消します。";
  const std::string box5 =
      "※特殊機能　　\r"
      "①設備台帳リスト及び保全履歴リストの特殊機能 \r"
      "　号機名称表示枠幅を変更できます。\r"
      "　画面左上部　保全履歴台帳及び設備台帳の名称枠をクリック\r"
      "　枠幅変更の小画面が出現しますのでここで変更します\r"
      "　某ユーザーの要望";
  // The five expectations stand in the order of the boxes, and the single click below has to bring
  // up all of them.
  messages.expect("登録確認", joined(text::helpBox1));
  messages.expect("登録確認", joined(text::helpBox2));
  messages.expect("登録確認", box3);
  messages.expect("登録確認", joined(text::helpBox4));
  messages.expect("登録確認", box5);
  list.Command24.click();
}

}  // namespace
}  // namespace lists::testing
