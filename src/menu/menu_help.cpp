// The menu's help frame with its three picture panels, and the explanation buttons that show a
// row of messages.
#include "menu/main_menu.h"
#include "menu/switch_texts.h"
#include "store/messages.h"

namespace menu {

using screen::Buttons;

namespace {
constexpr screen::Color kPictureBackground = 0xFFFFFF;
constexpr screen::Color kServerColor = 0xE6D8AD;
constexpr screen::Color kClientColor = 0xC0FFFF;
constexpr screen::Color kAloneColor = 0xF5F0FF;
}  // namespace

// Each handler captures this, so the callbacks are valid only while this menu object lives at the
// same address. A further help button needs a row here before its click does anything.
void MainMenu::wireHelp() {
  Command8.onClick = [this] { Command8_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  Command12.onClick = [this] { Command12_Click(); };
  Command18.onClick = [this] { Command18_Click(); };
  Command19.onClick = [this] { Command19_Click(); };
  Command30.onClick = [this] { Command30_Click(); };
}

// Draws the fixed content of the three panels; nothing here shows them, as showHelpPicture does
// that later. Each size must fit the frame given in the click handlers: Picture16 ends at 500 +
// 7500 = 8000 across, inside the frame width 8500, and at 500 + 7300 = 7800 down, above the close
// button at 8000.
void MainMenu::drawHelpPictures() {
  Picture13.backColor = 0xFAF0E6;
  Picture16.move(500, 500, 7500, 7300);
  Picture21.move(500, 500, 6000, 6100);
  Picture22.move(100, 100, 9200, 8000);
  for (screen::PictureBox* p : {&Picture16, &Picture21, &Picture22}) p->backColor = kPictureBackground;

  art_.heading(Picture16, "共通資料管理表（例）");
  art_.sheet(Picture16, 200, 700, {500, 2000, 3100, 1500},
             {{"No", "資料名", "リンク先", "備考"},
              {"1", "設備取扱説明書", "共通資料/取扱説明書.pdf", "メーカー提供"},
              {"2", "電気図面", "共通資料/電気図面.pdf", "最新版"},
              {"3", "部品リスト", "共通資料/部品リスト.xlsx", "予備品含む"},
              {"4", "点検基準書", "共通資料/点検基準書.xlsx", ""},
              {"5", "設備写真", "共通資料/設備写真.jpg", "設置時"}});
  art_.line(Picture16, 200, 2700, "リンク先をクリックすると資料のファイルが開きます。");
  art_.line(Picture16, 200, 3000, "画像・PDF・Excel等、設備管理の資料を一覧で管理します。");

  art_.heading(Picture21, "運用事例");
  art_.box(Picture21, 1500, 700, 3000, 700, "データサーバー\n（記憶媒体）", kServerColor);
  art_.line(Picture21, 1900, 1500, "│　ネットワークで共有");
  art_.box(Picture21, 200, 2000, 1800, 600, "クライアントPC 1", kClientColor);
  art_.box(Picture21, 2100, 2000, 1800, 600, "クライアントPC 2", kClientColor);
  art_.box(Picture21, 4000, 2000, 1800, 600, "クライアントPC 3\n（VPN）", kClientColor);
  art_.box(Picture21, 1500, 3600, 3000, 700, "単独使用PC", kAloneColor);
  art_.line(Picture21, 600, 4400, "1台で使用：データフォルダー＝プログラムフォルダー");

  art_.heading(Picture22, "ラインナップ");
  const std::pair<std::string_view, std::string_view> modules[] = {
      {"設備台帳", "設備情報・詳細仕様・画像・資料リンク"},
      {"保全履歴", "故障修理・保全作業の登録と報告書"},
      {"点検整備カレンダー", "20年間の計画と実績"},
      {"計画予定作業", "予定作業の一覧と作業日報"},
      {"履歴解析", "MTBF・MTTR・稼働率・損失"},
      {"メール・作業日報", "重要作業と日報の送信"},
      {"データインポート", "既存の台帳・履歴・項目の取込み"},
      {"共通資料管理", "設備資料の一覧とリンク"}};
  int i = 0;
  for (const auto& [name, gist] : modules) {
    // Two columns, filled row by row. Entry i = 3 gets left 300 + 1 * 4400 = 4700 and top 800 + 1
    // * 1700 = 2500. The last entry, i = 7, starts at 5900 and its lower box ends at 7200, inside
    // the panel height of 8000; a ninth entry would start at 7600 and run out of it.
    const int left = 300 + (i % 2) * 4400, top = 800 + (i / 2) * 1700;
    art_.box(Picture22, left, top, 4100, 600, name, kServerColor);
    art_.box(Picture22, left, top + 600, 4100, 700, gist, kPictureBackground);
    ++i;
  }
}

// Resets the help area to an empty, visible frame: the frame itself is turned on, while the
// pictures that may have been left visible in it are turned off.
void MainMenu::setumeiCLER() {
  Picture13.visible = true;
  for (screen::PictureBox* p : {&Picture16, &Picture21, &Picture22, &Picture11}) p->visible = false;
  Picture13.move(4500, 1000);
}

void MainMenu::callHideMenuPanels() {
  hideMenuPanels();
}

void MainMenu::showHelpPicture(screen::PictureBox& picture, int at, int frameWidth, int frameHeight,
                               int closeTop) {
  // The reset must come first, since it hides all three help pictures, including the one about to
  // be shown.
  setumeiCLER();
  picture.move(at, at);
  picture.visible = true;
  Picture13.width = frameWidth;
  Picture13.height = frameHeight;
  Command18.top = closeTop;
}

void MainMenu::Command8_Click() {
  // The explanation has to be answered before the picture appears; the reply itself is not used.
  store::ask(context(), text::commonDocumentsExplanation(), Buttons::OK, store::title::explanation);
  showHelpPicture(Picture16, 500, 8500, 8775, 8000);
}

void MainMenu::Command11_Click() {
  showHelpPicture(Picture22, 100, 9400, 8800, 8240);
}

void MainMenu::Command12_Click() {
  showHelpPicture(Picture21, 500, 7000, 7600, 6800);
}

void MainMenu::Command18_Click() {
  // Hiding the frame is enough to close the help. The picture keeps its own visible flag, which
  // setumeiCLER clears at the next opening.
  Picture13.visible = false;
}

void MainMenu::Command19_Click() {
  // The boxes come one after another in the order of the list, each waiting for its OK; an empty
  // list shows nothing.
  for (const store::msg::Box& box : text::specialFunctionsHelp())
    store::ask(context(), box.text, Buttons::OK, box.title);
}

void MainMenu::Command30_Click() {
  for (const store::msg::Box& box : text::systemHelp())
    store::ask(context(), box.text, Buttons::OK, box.title);
}

}  // namespace menu
