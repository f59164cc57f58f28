// Design state of the import and organisation screen: where every control sits, its first
// caption and colour, and which panel holds it; then the events.
#include <string_view>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "screen/layout.h"
#include "screen/palette.h"
#include "store/messages.h"

namespace import {

namespace {

namespace palette = screen::palette;

// As in the grids, the high byte is blue: 0x400000 is a dark blue and 0x000040 a dark red.
constexpr screen::Color kDarkPurple = 0x400040;
constexpr screen::Color kDarkRed = 0x000040;
constexpr screen::Color kNavy = 0x400000;
constexpr screen::Color kYellow = 0x00FFFF;
constexpr screen::Color kBlueTexture = 0x804000;

// Gives the label a border in addition to its place and colours; a label that should have none
// must reset borderStyle after this call, as Label5 does.
void label(screen::Label& l, screen::PictureBox* in, int left, int top, int width, int height,
           std::string_view caption, screen::Color back, screen::Color fore = screen::kWindowText) {
  screen::placeLabel(l, in, left, top, width, height, caption);
  l.backColor = back;
  l.foreColor = fore;
  l.borderStyle = 1;
}

// Panels start hidden. A panel that must show from the start, or whenever its container shows,
// needs visible set to true after this call, because the call itself turns it off.
void panel(screen::PictureBox& p, screen::PictureBox* in, int left, int top, int width, int height,
           screen::Color back) {
  screen::place(p, in, left, top, width, height);
  p.backColor = back;
  p.visible = false;
}

}  // namespace

// The controls are placed before the handlers are attached, so nothing that layOut sets can run a
// handler of this screen half-way through.
ImportScreen::ImportScreen(store::AppServices& app) : Form(std::string(store::window::import)), app_(app) {
  layOut();
  wireEvents();
}

// Several panels are laid over the same area, and their visible flags decide what the user sees.
// Positions are counted from the container given as second argument; nullptr stands for the form
// itself.
void ImportScreen::layOut() {
  width = 14760;
  height = 10800;
  caption = std::string(text::caption);
  screen::place(Picture1, nullptr, 120, 120, 14400, 10160);
  Picture1.backColor = kBlueTexture;
  label(Label2, &Picture1, 240, 120, 6600, 420, text::title, palette::titleStrip, kYellow);
  label(Label15, &Picture1, 7080, 120, 3000, 420, "", kDarkPurple, kYellow);
  screen::placeButton(Command44, &Picture1, 10200, 120, 720, 420, "説明");
  Command44.backColor = palette::helpButton;
  // Wide enough for " Excel形式　.xlsx  or .xlsm" on one line.
  label(Label26, &Picture1, 11040, 120, 3240, 420, "", kDarkRed, palette::white);

  label(Label6, &Picture1, 240, 720, 2400, 360, "インポートデータ", palette::title);
  // Stays empty until Dir3_Change writes the import folder into it. A click on it opens the folder
  // panel, like the folder buttons of the import bars.
  label(Label3, &Picture1, 2760, 720, 9600, 360, "", palette::panel);
  // A small marker for the folder panel: openFolderPanel recolours it, and koumokugridcler sets it
  // back to the marker colour.
  label(Label8, &Picture1, 12480, 780, 240, 240, "", palette::marker);
  label(Label7, &Picture1, 240, 1680, 2400, 360, "原本データ", palette::title);
  label(Label4, &Picture1, 2760, 1680, 9600, 360, "", palette::recommended);
  label(Label9, &Picture1, 8400, 1200, 3120, 360, "", kDarkPurple, kYellow);
  label(Label17, &Picture1, 11640, 1200, 1560, 360, "", kNavy, kYellow);
  label(Label11, &Picture1, 12960, 1680, 240, 240, "", palette::marker);
  label(Label58, &Picture1, 13320, 1680, 960, 300, "", kDarkPurple, palette::white);

  // Starts with the size of the history layout, 57 columns and 21 rows; kikidaichougamen later
  // reduces the columns to 27.
  screen::place(f10Grid1, &Picture1, 240, 2160, 13920, 6255);
  f10Grid1.setRows(21);
  f10Grid1.setCols(57);
  panel(Picture15, &Picture1, 6960, 2800, 7080, 5400, palette::white);
  label(Label5, &Picture15, 240, 240, 6600, 4920,
        "保全履歴・設備台帳・点検カレンダー・リスト項目\r\r  登録 → Excel出力 → 確認・訂正 → インポート",
        palette::white);
  Label5.borderStyle = 0;

  // Main strip: two rows of four.
  panel(Picture4, &Picture1, 250, 8520, 13920, 1440, palette::title);
  Picture4.visible = true;
  // Buttons stand 120 apart: 120 + 3240 + 120 gives the second left edge, 3480, then follow 6840
  // and 10200. The second row starts at 120 + 540 + 120 = 780. A change of w or h therefore means
  // new positions too.
  const int w = 3240, h = 540;
  screen::placeButton(Command11, &Picture4, 120, 120, w, h, "設備台帳");
  screen::placeButton(Command10, &Picture4, 3480, 120, w, h, "保全履歴");
  screen::placeButton(Command33, &Picture4, 6840, 120, w, h, "点検・整備ｶﾚﾝﾀﾞｰ");
  screen::placeButton(Command7, &Picture4, 10200, 120, w, h, "終　了");
  screen::placeButton(Command13, &Picture4, 120, 780, w, h, "リスト項目（Excel)");
  screen::placeButton(Command47, &Picture4, 3480, 780, w, h, "保全履歴逆引き設備台帳");
  screen::placeButton(Command50, &Picture4, 6840, 780, w, h, "履歴逆引き項目登録");
  screen::placeButton(Command5, &Picture4, 10200, 780, w, h, "設備台帳逆引き項目登録");

  // Import bars in the strip's place.
  panel(Picture3, &Picture1, 250, 8520, 13920, 1440, palette::title);
  screen::placeButton(Command8, &Picture3, 120, 120, w, h, "読込ﾌｫﾙﾀﾞｰ確認");
  screen::placeButton(Command1, &Picture3, 3480, 120, w, h, "設備台帳インポート");
  screen::placeButton(Command38, &Picture3, 10200, 120, w, h, "閉じる");
  panel(Picture5, &Picture1, 250, 8520, 13920, 1440, palette::title);
  screen::placeButton(Command37, &Picture5, 120, 120, w, h, "読込ﾌｫﾙﾀﾞｰ確認");
  screen::placeButton(Command3, &Picture5, 3480, 120, w, h, "保全履歴インポート");
  screen::placeButton(Command55, &Picture5, 6840, 120, w, h, "追記");
  screen::placeButton(Command39, &Picture5, 10200, 120, w, h, "閉じる");
  panel(Picture9, &Picture1, 250, 8520, 13920, 1440, palette::title);
  screen::placeButton(Command42, &Picture9, 120, 120, w, h, "読込ﾌｫﾙﾀﾞｰ確認");
  screen::placeButton(Command43, &Picture9, 3480, 120, w, h, "カレンダーインポート");
  screen::placeButton(Command41, &Picture9, 10200, 120, w, h, "閉じる");

  // Import-folder panel, over everything else.
  panel(Picture2, &Picture1, 10080, 1560, 4200, 6840, kNavy);
  // Inset by 60 on each side, 4200 - 120 = 4080 and 6840 - 120 = 6720, so the navy of Picture2
  // remains as a frame.
  panel(Picture7, &Picture2, 60, 60, 4080, 6720, palette::title);
  // Left visible for good: showing or hiding Picture2 is enough to show or hide the contents.
  Picture7.visible = true;
  label(Label14, &Picture7, 120, 120, 3840, 360, "インポートExceLデータディスク位置", palette::titleStrip,
        kYellow);
  label(Label10, &Picture7, 120, 540, 3840, 600, "", palette::recommended);
  // The three boxes work as a chain: a new drive moves the folder box, and the change of the
  // folder box refills the workbook list.
  screen::place(Drive3, &Picture7, 120, 1200, 3840, 320);
  screen::place(Dir3, &Picture7, 120, 1560, 3840, 2040);
  label(Label16, &Picture7, 120, 3660, 3840, 300, "Ｅｘｃｅｌﾌｧｲﾙ参照", palette::title);
  screen::place(List1, &Picture7, 120, 3960, 3840, 1800);
  List1.backColor = palette::recommended;
  screen::placeButton(Command57, &Picture7, 120, 5880, 1440, 480, "登　録");
  screen::placeButton(Command9, &Picture7, 1680, 5880, 1440, 480, "閉じる");
  screen::placeButton(Command46, &Picture7, 3240, 5880, 720, 480, "説明");
  Command46.backColor = palette::helpButton;

  // Organisation panel.
  panel(Picture6, &Picture1, 240, 2160, 14100, 7695, palette::titleStrip);
  label(Label12, &Picture6, 240, 60, 4800, 360, "リスト項目ｲﾝﾎﾟｰﾄ", palette::titleStrip, kYellow);
  panel(Picture8, &Picture6, 240, 480, 4800, 6960, palette::title);
  Picture8.visible = true;
  for (int k = 1; k <= kListButtons; ++k) {
    const int left = k <= 12 ? 240 : 2520;
    // Two columns of twelve, 480 apart: button 1 is at 120, button 12 at 120 + 480 * 11 = 5400,
    // and button 13 starts the right column at 120 again. Button 25 would also come out at 120, on
    // top of button 13, so it gets 5880, one step below button 24.
    const int top = k == 25 ? 5880 : 120 + 480 * ((k - 1) % 12);
    screen::placeButton(listButton(k), &Picture8, left, top, 1815, 375, "");
  }
  // This is list button 25. It is placed and wired like the others but starts hidden.
  Command54.visible = false;
  screen::placeButton(Command20, &Picture8, 240, 6240, 2055, 495, "閉じる");

  // Shares its left edge of 5400 with Picture11 below and overlaps it, so with both visible one
  // would cover part of the other.
  panel(Picture14, &Picture6, 5400, 80, 8280, 7440, palette::title);
  label(Label1, &Picture14, 120, 120, 3000, 360, "", palette::titleStrip, kYellow);
  label(Label13, &Picture14, 3240, 120, 960, 360, "", kDarkPurple, kYellow);
  label(Label23, &Picture14, 4320, 180, 240, 240, "", palette::marker);
  screen::placeButton(Command36, &Picture14, 4680, 120, 1800, 420, "読込ﾌｫﾙﾀﾞｰ確認");
  screen::placeButton(Command22, &Picture14, 6600, 120, 1560, 420, "項目インポート");
  screen::place(S10Grid2, &Picture14, 120, 600, 5000, 6720);
  // A starting size; koumokugamen raises the rows to 1002 when it prepares the list items.
  S10Grid2.setCols(3);
  S10Grid2.setRows(20);
  panel(Picture10, &Picture14, 5280, 600, 2880, 600, palette::white);

  panel(Picture11, &Picture6, 5400, 120, 4560, 9360, palette::title);
  label(Label21, &Picture11, 120, 120, 3255, 345, "", palette::titleStrip, kYellow);
  label(Label20, &Picture11, 240, 600, 2295, 345, "", palette::titleStrip, kYellow);
  label(Label19, &Picture11, 3000, 600, 855, 345, "", kDarkPurple, kYellow);
  screen::place(f10grid3, &Picture11, 240, 1080, 4065, 7215);
  screen::placeButton(Command48, &Picture11, 240, 8400, 1815, 375, "検  索");
  screen::placeButton(Command52, &Picture11, 2160, 8400, 1815, 375, "登 録");
  screen::placeButton(Command49, &Picture11, 240, 8880, 1815, 375, "削　除");
  screen::placeButton(Command51, &Picture11, 2160, 8880, 1815, 375, "入　替");
  screen::placeButton(Command53, &Picture11, 3600, 120, 720, 345, "説明");
  Command53.backColor = palette::helpButton;
}

// The handlers keep a pointer to this screen, so the object must stay at its address for as long
// as its controls can raise events.
void ImportScreen::wireEvents() {
  closeControl = &Command7;  // the title bar's close returns to the menu as "終　了" does
  Command11.onClick = [this] { Command11_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command33.onClick = [this] { Command33_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command13.onClick = [this] { Command13_Click(); };
  Command47.onClick = [this] { Command47_Click(); };
  Command50.onClick = [this] { Command50_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Command38.onClick = [this] { Command38_Click(); };
  Command39.onClick = [this] { Command39_Click(); };
  Command41.onClick = [this] { Command41_Click(); };
  Command55.onClick = [this] { Command55_Click(); };
  // The caption is read at the click, not here, so the notice names the button as it is labelled
  // at that moment.
  Command1.onClick = [this] { importNotBuilt(Command1.caption); };
  Command3.onClick = [this] { importNotBuilt(Command3.caption); };
  Command43.onClick = [this] { importNotBuilt(Command43.caption); };
  Command44.onClick = [this] { Command44_Click(); };
  Command46.onClick = [this] { Command46_Click(); };
  Command53.onClick = [this] { Command53_Click(); };
  // The same action for the four folder buttons, so the handler does not need to know which one
  // was pressed.
  for (screen::CommandButton* b : {&Command8, &Command37, &Command42, &Command36})
    b->onClick = [this] { openFolderPanel(); };
  Label3.onClick = [this] { Label3_Click(); };
  Drive3.onChange = [this] { Drive3_Change(); };
  Dir3.onChange = [this] { Dir3_Change(); };
  List1.onClick = [this] { List1_Click(); };
  Command57.onClick = [this] { Command57_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  // k is captured by value: each button keeps its own number, where a reference would outlive the
  // loop variable.
  for (int k = 1; k <= kListButtons; ++k) listButton(k).onClick = [this, k] { listButton_Click(k); };
  Command20.onClick = [this] { Command20_Click(); };
  Command22.onClick = [this] { Command22_Click(); };
  Command48.onClick = [this] { Command48_Click(); };
  Command49.onClick = [this] { Command49_Click(); };
  Command51.onClick = [this] { Command51_Click(); };
  Command52.onClick = [this] { Command52_Click(); };
  f10grid3.onClick = [this] { f10grid3_Click(); };
}

}  // namespace import
