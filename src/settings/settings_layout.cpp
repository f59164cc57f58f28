// Design state of the initial-settings screen: where every control sits, its first caption and
// colour, and which panel holds it. The load step then places, fills and shows what the settings
// need.
#include <initializer_list>
#include <string_view>

#include "platform/cp932.h"
#include "screen/layout.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"

namespace settings {

namespace {

// The form leaves a thin margin round Picture1, which starts at 80 and is 15825 by 10040: it ends
// at 15905 of 15960 across and at 10120 of 10185 down. Enlarging Picture1 means enlarging these
// two as well.
constexpr int kFormWidth = 15960;
constexpr int kFormHeight = 10185;

// Short name for placing the controls that need no caption, such as grids, combo boxes, folder
// lists, panels and entry boxes. Buttons and labels go through their own helpers, because their
// caption is set in the same call.
constexpr auto put = screen::place;

// The position counts from the panel given as the container, so moving a panel moves its buttons
// with it and their numbers here stay as they are.
void button(screen::CommandButton& b, screen::PictureBox* in, int left, int top, int width, int height,
            std::string_view caption) {
  screen::placeButton(b, in, left, top, width, height, caption);
}

// Keeps the help buttons alike in height, caption and colour; the width alone may differ, as for
// Command46 with 1400. Command59 is larger and has a spaced caption, so it is built with button()
// and given the help colour by hand.
void helpButton(screen::CommandButton& b, screen::PictureBox* in, int left, int top, int width = 700) {
  button(b, in, left, top, width, 375, "説明");
  b.backColor = colour::helpButton;
}

// The height comes after the caption here, unlike in button(), so that the usual 300 can be left
// out.
void label(screen::Label& l, screen::PictureBox* in, int left, int top, int width, std::string_view caption,
           int height = 300) {
  screen::placeLabel(l, in, left, top, width, height, caption);
}

// A heading of a group of switches: yellow text on blue.
void heading(screen::Label& l, screen::PictureBox* in, int left, int top, int width,
             std::string_view caption) {
  label(l, in, left, top, width, caption, 270);
  l.backColor = colour::headingFace;
  l.foreColor = colour::headingText;
}

// A caption-less square that shows a state by its colour.
void square(screen::Label& l, screen::PictureBox* in, int left, int top, screen::Color c, int size = 200) {
  // The one size serves as both width and height, which keeps the label square whatever size the
  // caller asks for.
  label(l, in, left, top, size, "", size);
  l.borderStyle = 1;
  l.backColor = c;
}

// A value box: framed, in the resting colour of value boxes.
void valueBox(screen::Label& l, screen::PictureBox* in, int left, int top, int width) {
  label(l, in, left, top, width, "", 300);
  l.borderStyle = 1;
  l.backColor = colour::valueBox;
  l.showsValue = true;
}

// A panel starts hidden unless the caller passes true. Inner panels that are passed true appear
// together with the panel that holds them, so opening and closing the outer one is enough.
// Picture5 is an exception inside Picture6: it starts hidden itself and needs its own switch to
// visible.
void panel(screen::PictureBox& p, screen::PictureBox* in, int left, int top, int width, int height,
           bool shown = false) {
  put(p, in, left, top, width, height);
  p.backColor = colour::background;
  p.visible = shown;
}

// Entry boxes start hidden and get a starting place near the grid or label they edit. The default
// height of 330 equals that of Label18, which Text4 covers exactly.
void entryBox(screen::TextBox& t, screen::PictureBox* in, int left, int top, int width, int height = 330) {
  put(t, in, left, top, width, height);
  t.backColor = colour::entryBox;
  t.visible = false;
}

}  // namespace

// The layout runs before any handler is attached, so nothing that layOut sets on a control can run
// one of this screen's handlers while other controls still lack their place.
InitialSettingsScreen::InitialSettingsScreen(store::AppServices& app)
    : Form(std::string(store::window::initialSettings)), app_(app) {
  layOut();
  wireEvents();
}

store::ProgramState& InitialSettingsScreen::state() {
  return app_.state();
}

// Asked from app_ at each call instead of being kept in the screen, so a message uses the context
// as it is at that moment.
store::Context InitialSettingsScreen::context() {
  return app_.context();
}

// Returns the number of the button the user chose; callers with a Yes/No question compare it with
// screen::vbYes and treat every other answer as a refusal.
int InitialSettingsScreen::ask(std::string_view text, screen::Buttons buttons, std::string_view title) {
  return store::ask(context(), text, buttons, title);
}

// Builds the controls from the outside in: first the panel on the form, then the panels in it,
// then their contents. Captions given as an empty string are left for later code to fill, and the
// squares start in a fixed colour that says nothing yet about the stored settings.
void InitialSettingsScreen::layOut() {
  caption = std::string(text::caption);
  width = kFormWidth;
  height = kFormHeight;
  backColor = colour::background;

  // Picture1 is the one panel placed directly on the form, hence the null container. The other
  // panels hang from it through frame, directly or through another panel.
  panel(Picture1, nullptr, 80, 80, 15825, 10040, true);
  screen::PictureBox* frame = &Picture1;

  // The three boxes of list buttons.
  panel(Picture3, frame, 360, 120, 3135, 2655, true);
  panel(Picture4, frame, 360, 2880, 3135, 4575, true);
  panel(Picture2, frame, 3720, 120, 3255, 7335, true);
  heading(Label5, &Picture3, 120, 60, 2895, "設備設置位置情報");
  heading(Label4, &Picture4, 120, 60, 2895, "機器仕様情報");
  heading(Label6, &Picture2, 120, 60, 3015, "保全履歴作業項目情報");
  // One row counter for each box, since the buttons come in a single sequence but stack
  // separately. The second button that goes to Picture4 lands at 420 + 520 * 1 = 940, however many
  // buttons the other two boxes already have.
  int inLocation = 0, inEquipment = 0, inWork = 0;
  for (const ListButton& b : listButtons()) {
    screen::CommandButton& c = listButton(b.listNo);
    // The list number decides the box: up to 5 the location box, 6 to 14 the equipment box, 15 and
    // above the work item box. Within a box the buttons keep the order in which listButtons()
    // gives them, not a place computed from their number.
    if (b.listNo <= 5)
      button(c, &Picture3, 120, 420 + 540 * inLocation++, 2895, 450, "");
    else if (b.listNo <= 14)
      button(c, &Picture4, 120, 420 + 520 * inEquipment++, 2895, 450, "");
    else
      button(c, &Picture2, 120, 420 + 490 * inWork++, 3015, 440, "");
  }

  // Main buttons and help.
  panel(Picture8, frame, 360, 7680, 6615, 2010, true);
  button(Command33, &Picture8, 120, 120, 3135, 495, "項目Ｅｘｃｅｌ出力");
  button(Command4, &Picture8, 120, 720, 3135, 495, "メールアドレス設定");
  button(Command5, &Picture8, 120, 1320, 3135, 495, "終      了");
  button(Command12, &Picture8, 3360, 120, 3135, 495, "項目数変更");
  button(Command39, &Picture8, 3360, 1320, 3135, 465, "初期設定");
  // This help square ends at 14280 + 1455 = 15735 across and 8520 + 1455 = 9975 down. Picture7
  // ends at 15760 and 9980, just beyond it, so a change to either size has to keep the square
  // inside that panel's area.
  panel(Picture25, frame, 14280, 8520, 1455, 1455, true);
  button(Command59, &Picture25, 120, 480, 1215, 450, "説  明");
  Command59.backColor = colour::helpButton;
  Command59.spokenAs = "説明（初期設定＆保全項目登録）";  // the screen's own explanation
  helpButton(Command41, frame, 15000, 120);
  // A notice that the Excel output is running. It starts hidden and lies across Picture4 and
  // Picture2, in the middle of the list buttons.
  panel(Picture23, frame, 3360, 3240, 3135, 735);
  label(Label32, &Picture23, 120, 180, 2895, " Excel出力中　", 375);

  // Item-list editor.
  panel(Picture6, frame, 7320, 120, 6135, 9540);
  label(Label2, &Picture6, 120, 100, 3400, "", 360);
  Label2.fontBold = true;
  square(Label7, &Picture6, 3720, 100, colour::marker, 255);
  label(Label1, &Picture6, 4100, 100, 1200, "", 300);
  Label1.borderStyle = 1;
  Label1.backColor = colour::white;
  square(Label86, &Picture6, 5520, 100, colour::white, 255);
  // The grid ends at 600 + 6615 = 7215, and Text1 follows at 7320 with the same left edge and
  // width. Cells are therefore edited in a strip below the grid and not on top of the cell.
  put(sf1Grid, &Picture6, 120, 600, 5895, 6615);
  sf1Grid.backColor = colour::white;
  entryBox(Text1, &Picture6, 120, 7320, 5895, 360);
  panel(Picture5, &Picture6, 120, 7800, 5895, 1600);
  button(Command53, &Picture5, 120, 120, 1800, 500, "入れ替え");
  button(Command37, &Picture5, 2040, 120, 1800, 500, "挿  入");
  button(Command38, &Picture5, 3960, 120, 1800, 500, "削  除");
  button(Command36, &Picture5, 120, 900, 1800, 500, "以下消去 ");
  button(Command7, &Picture5, 2040, 900, 1800, 500, "閉じる");
  button(Command3, &Picture5, 3960, 900, 1800, 500, "登　録");

  // Initial-settings panel.
  // Over the help square whole, not across it.
  panel(Picture7, frame, 360, 120, 15400, 9860);
  square(Label22, &Picture7, 120, 120, colour::marker, 240);
  helpButton(Command40, &Picture7, 4700, 120);
  panel(Picture13, &Picture7, 80, 600, 5415, 3460, true);
  // One on/off choice: a heading and two squares, each with its caption. The members are
  // references to the screen's own labels, so a row of the table places the real controls. The
  // positions are those of the squares; the captions are worked out from them.
  struct Switch {
    screen::Label& head;
    const char* headText;
    int headLeft, headTop;
    screen::Label &on, &onText;
    const char* onCaption;
    int onLeft, onTop;
    screen::Label &off, &offText;
    const char* offCaption;
    int offLeft, offTop;
  };
  // The first square is not always a plain yes. Label27 stands for 新規 against 訂正, and Label46 and
  // Label47 choose between two dates and stand one above the other. For the file extension the
  // first square lies to the right of the second, so the order in a row says nothing about the
  // order on the screen.
  const Switch switches[] = {
      {Label29, "発生年月日時間把握機能", 120, 120, Label35, Label48, "有", 840, 480, Label36, Label54, "無",
       1800, 480},
      {Label73, "作業年月日時間把握機能", 120, 760, Label74, Label76, "有", 840, 1080, Label75, Label78, "無",
       1800, 1080},
      {Label31, "作業項目制限機能", 2880, 120, Label43, Label25, "有", 3840, 480, Label44, Label42, "無",
       4800, 480},
      {Label102, "設備、履歴登録初期画面", 2880, 840, Label27, Label56, "新規", 3840, 1200, Label28, Label71,
       "訂正", 4800, 1200},
      {Label49, "日報出力年月日設定", 120, 1440, Label46, Label50, "発生年月日時刻", 1920, 1800, Label47,
       Label51, "作業年月日時刻", 1920, 2160},
      {Label19, "データバックアップ", 120, 2520, Label40, Label37, "有", 840, 2880, Label41, Label45, "無",
       1800, 2880},
      {Label80, "Excel ファイル拡張子", 2880, 2560, Label84, Label82, "新 xlsx", 4920, 2920, Label83, Label81,
       "旧 xls", 3720, 2920},
  };
  for (const Switch& sw : switches) {
    heading(sw.head, &Picture13, sw.headLeft, sw.headTop, 2400, sw.headText);
    square(sw.on, &Picture13, sw.onLeft, sw.onTop, colour::white);
    square(sw.off, &Picture13, sw.offLeft, sw.offTop, colour::white);
    // The width follows the CP932 byte count, because a full-width character takes two bytes and
    // about twice the room of a half-width one. 有 has 2 bytes and gets 540, 新 xlsx has 7 and gets
    // 900, 発生年月日時刻 has 14 and gets 1680.
    auto captionWidth = [](const char* c) {
      const std::size_t bytes = platform::cp932Length(c);
      return bytes <= 4 ? 540 : bytes <= 8 ? 900 : 1680;
    };
    const int onWidth = captionWidth(sw.onCaption);
    const int offWidth = captionWidth(sw.offCaption);
    // Each caption ends 40 before its square. For Label84 at 4920 with a width of 900 the caption
    // starts at 4920 - 900 - 40 = 3980, which still clears the other square, ending at 3720 + 200
    // = 3920.
    label(sw.onText, &Picture13, sw.onLeft - onWidth - 40, sw.onTop - 40, onWidth, sw.onCaption, 270);
    label(sw.offText, &Picture13, sw.offLeft - offWidth - 40, sw.offTop - 40, offWidth, sw.offCaption, 270);
    sw.onText.alignment = sw.offText.alignment = 1;
  }
  // Has to stay after the loop, because heading() gives each heading the common background and
  // would overwrite this one.
  Label102.backColor = 0x004040;

  panel(Picture14, &Picture7, 80, 4120, 5415, 5360, true);
  heading(Label3, &Picture14, 240, 240, 1800, "点検ｶﾚﾝﾀﾞｰ開始年月");
  valueBox(Label12, &Picture14, 240, 560, 1800);
  heading(Label39, &Picture14, 240, 1120, 1800, "MTBF開始年月");
  valueBox(Label17, &Picture14, 240, 1440, 1800);
  // Centred on the value box beside it: the box is 300 high and the square 200, so the square
  // starts 50 lower, at 1490 against 1440.
  square(Label33, &Picture14, 2280, 1490, colour::white);
  heading(Label24, &Picture14, 2760, 240, 1800, "設備設置年");
  put(Combo9, &Picture14, 2760, 560, 1400, 300);
  heading(Label23, &Picture14, 2760, 1120, 1800, "工賃単価/Hr");
  valueBox(Label85, &Picture14, 2760, 1440, 1800);
  Label85.alignment = 1;
  panel(Picture11, &Picture14, 240, 2000, 4935, 2600, true);
  heading(Label52, &Picture11, 120, 120, 1840, "履歴Excel出力設定");
  label(Label53, &Picture11, 120, 520, 560, "行幅");
  put(Combo7, &Picture11, 720, 520, 1000, 300);
  heading(Label57, &Picture11, 2000, 120, 1800, "詳細内容列幅");
  label(Label55, &Picture11, 2000, 520, 560, "列幅");
  put(Combo8, &Picture11, 2600, 520, 1000, 300);
  heading(Label61, &Picture11, 120, 1100, 2600, "履歴詳細内容Excel方式");
  label(Label62, &Picture11, 120, 1500, 560, "分割");
  // Label58 and Label59 are the two halves of one choice, split or all together, and reach the
  // same handler with true and false. Both start white until the stored choice is shown.
  square(Label58, &Picture11, 720, 1540, colour::white);
  label(Label63, &Picture11, 1200, 1500, 560, "一括");
  square(Label59, &Picture11, 1800, 1540, colour::white);
  helpButton(Command60, &Picture11, 4080, 120);
  button(Command35, &Picture14, 240, 4800, 1800, 450, "登　録");
  button(Command34, &Picture14, 2400, 4800, 1800, 450, "閉じる");

  // Year-month panel, over the data-folder area.
  panel(Picture15, &Picture7, 5640, 3200, 3550, 2150);
  // The inner panel leaves an edge of 60 on all four sides of Picture15 and is visible from the
  // start, so showing or hiding Picture15 is enough for the whole year-month entry.
  panel(Picture10, &Picture15, 60, 60, 3430, 2030, true);
  label(Label20, &Picture10, 240, 200, 2000, "年月入力", 330);
  put(Combo5, &Picture10, 240, 840, 1100, 300);
  label(Label14, &Picture10, 1380, 860, 280, "年");
  put(Combo4, &Picture10, 1680, 840, 900, 300);
  label(Label15, &Picture10, 2620, 860, 280, "月");
  button(Command1, &Picture10, 240, 1320, 1400, 450, "決　定");
  button(Command32, &Picture10, 1760, 1320, 1400, 450, "閉じる");
  button(Command47, &Picture10, 2400, 160, 900, 400, "想定");

  // Data folder.
  heading(Label60, &Picture7, 5580, 160, 2400, "データフォルダー位置");
  label(Label64, &Picture7, 8160, 160, 1100, "C:PFolder");
  square(Label65, &Picture7, 9300, 190, colour::white);
  label(Label67, &Picture7, 9700, 160, 1100, "DataFolder");
  square(Label66, &Picture7, 10840, 190, colour::white);
  panel(Picture16, &Picture7, 5580, 600, 8655, 8880, true);
  label(Label21, &Picture16, 120, 160, 3000, "  データフォルダー位置");
  // Shows the folder as a label, while Text4 lies hidden on the same place with the same size for
  // typing a path. Keep the two placements equal, or the label will show from behind the box.
  label(Label18, &Picture16, 240, 600, 8175, "", 330);
  Label18.backColor = colour::entryBox;
  Label18.borderStyle = 1;
  Label18.showsValue = true;
  entryBox(Text4, &Picture16, 240, 600, 8175);
  put(Drive2, &Picture16, 240, 1080, 4000, 330);
  put(Dir2, &Picture16, 240, 1500, 4000, 5000);
  put(List1, &Picture16, 4420, 1080, 4000, 5420);
  label(Label38, &Picture16, 240, 6720, 2400, " データファイル参照");
  button(Command51, &Picture16, 2800, 6660, 2800, 420, "新フォルダーファイル転送");
  button(Command54, &Picture16, 5720, 6660, 1000, 420, "閉じる");
  label(Label70, &Picture16, 240, 7320, 2400, "現Folder(転送元）");
  label(Label69, &Picture16, 2700, 7320, 5715, "");
  Label69.backColor = colour::white;
  // The source folder's caption and its value start hidden as a pair, unlike the other labels of
  // this panel, so code that shows one has to show the other.
  Label69.visible = Label70.visible = false;
  helpButton(Command56, &Picture16, 7720, 120);
  button(Command57, &Picture16, 240, 8100, 3000, 420, "Excel出力フォルダー作成");

  // Item count and caption panel.
  panel(Picture9, frame, 360, 120, 8655, 9735);
  label(Label10, &Picture9, 120, 120, 3000, "項目数及び名称設定", 330);
  Label10.fontBold = true;
  square(Label8, &Picture9, 3300, 150, colour::marker, 240);
  helpButton(Command43, &Picture9, 7200, 120);
  square(Label77, &Picture9, 8160, 150, colour::white, 240);
  label(Label68, &Picture9, 120, 600, 2400, "設備位置登録Max値");
  put(Combo10, &Picture9, 2600, 600, 1200, 300);
  heading(Label13, &Picture9, 120, 1000, 3800, "設備設置位置情報");
  put(MS1Grid1, &Picture9, 120, 1320, 3800, 1740);
  // The picker sits on the right end of its heading: Label13 runs from 120 to 3920 and Combo1 from
  // 2700 to 3900. Combo2 and Combo3 lie on the headings of their grids in the same way.
  put(Combo1, &Picture9, 2700, 1000, 1200, 300);
  label(Label16, &Picture9, 120, 3180, 2400, "機器大中小登録Max値");
  put(Combo12, &Picture9, 2600, 3180, 1200, 300);
  heading(Label11, &Picture9, 120, 3560, 3800, "機器仕様情報");
  put(MS2Grid2, &Picture9, 120, 3880, 3800, 5325);
  put(Combo2, &Picture9, 2700, 3560, 1200, 300);
  heading(Label9, &Picture9, 4400, 600, 3800, "保全履歴作業項目情報");
  put(MS2Grid3, &Picture9, 4400, 920, 3800, 6200);
  put(Combo3, &Picture9, 7000, 600, 1200, 300);
  // The three grids of this panel share this single entry box. Its place here is at the top of the
  // first grid and is only a starting point.
  entryBox(Text2, &Picture9, 300, 1320, 2470, 370);
  button(Command2, &Picture9, 4400, 9000, 1800, 450, "登　録");
  button(Command6, &Picture9, 6400, 9000, 1800, 450, "閉じる");
  for (screen::Grid* g : {&MS1Grid1, &MS2Grid2, &MS2Grid3}) g->backColor = colour::white;

  // Mail address panel.
  panel(Picture19, frame, 7320, 120, 6520, 7605);
  // Fills Picture19 completely and is visible from the start, so the mail panel is opened and
  // closed through Picture19 alone.
  panel(Picture20, &Picture19, 0, 0, 6520, 7605, true);
  square(Label30, &Picture20, 120, 120, colour::marker, 240);
  label(Label26, &Picture20, 480, 360, 5000, "メールアドレス設定(重要保全作業）");
  put(MS2Grid5, &Picture20, 120, 750, 5300, 3240);
  label(Label34, &Picture20, 480, 4430, 5000, "メールアドレス設定(保全日報）");
  put(MS2Grid4, &Picture20, 120, 4830, 5300, 1500);
  // One entry box for both address grids; it starts over MS2Grid5, although MS2Grid4 has a click
  // handler of its own.
  entryBox(Text3, &Picture20, 780, 1100, 4600, 320);
  button(Command44, &Picture20, 120, 6700, 1400, 450, "登録");
  button(Command45, &Picture20, 1640, 6700, 1400, 450, "取り消し");
  helpButton(Command46, &Picture20, 3160, 6740, 1400);
  button(Command42, &Picture20, 4680, 6700, 1400, 450, "閉じる");
  for (screen::Grid* g : {&MS2Grid4, &MS2Grid5}) g->backColor = colour::white;

  for (screen::CommandButton* b : {&Command33, &Command4, &Command5, &Command12, &Command39})
    b->backColor = colour::mainButton;
}

// The handlers capture this, and closeControl and the escape controls keep addresses of members.
// The screen must therefore stay at the same address for as long as its controls can raise events;
// it cannot be copied or moved.
void InitialSettingsScreen::wireEvents() {
  closeControl = &Command5;  // the title bar's close asks as "終      了" does
  // Escape closes a panel whose "閉じる" lies in an inner strip, as that button does.
  Picture6.escapeControl = &Command7;
  // Command34 lies in Picture14 inside this panel. Picture9 has no such entry because its own 閉じる,
  // Command6, lies directly in it.
  Picture7.escapeControl = &Command34;
  Picture15.escapeControl = &Command32;
  Picture19.escapeControl = &Command42;
  Command5.onClick = [this] { Command5_Click(); };
  Command59.onClick = [this] { Command59_Click(); };
  Command33.onClick = [this] { Command33_Click(); };

  for (const ListButton& b : listButtons()) {
    // The number is copied for the handler, so the handler does not depend on the loop's reference
    // to the entry once the loop is over.
    const int n = b.listNo;
    listButton(n).onClick = [this, n] { chooseList(n); };
  }
  Command3.onClick = [this] { Command3_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command41.onClick = [this] { Command41_Click(); };
  sf1Grid.onClick = [this] { sf1Grid_Click(); };
  Text1.onKeyPress = [this](int& key) { Text1_KeyPress(key); };
  Command53.onClick = [this] { Command53_Click(); };
  Command37.onClick = [this] { Command37_Click(); };
  Command38.onClick = [this] { Command38_Click(); };
  Command36.onClick = [this] { Command36_Click(); };

  // Initial-settings panel.
  Command39.onClick = [this] { Command39_Click(); };
  Command35.onClick = [this] { Command35_Click(); };
  Command40.onClick = [this] { Command40_Click(); };
  Label38.onClick = [this] { Label38_Click(); };
  // These are the two squares of each row of the switch table in layOut, seven pairs in all. A
  // switch added there needs its squares here too, or they will show a state but ignore clicks and
  // keys. The handler tells them apart by the captured pointer, which stays valid because the
  // labels are members of the screen.
  for (screen::Label* box : {&Label35, &Label36, &Label74, &Label75, &Label43, &Label44, &Label27, &Label28,
                             &Label46, &Label47, &Label40, &Label41, &Label83, &Label84}) {
    box->onClick = [this, box] { switchClicked(*box); };
    box->choiceByKeys = true;
  }
  Label33.onClick = [this] { Label33_Click(); };

  // Values.
  Label12.onClick = [this] { Label12_Click(); };
  Label17.onClick = [this] { Label17_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Command32.onClick = [this] { Command32_Click(); };
  Command47.onClick = [this] { Command47_Click(); };
  // The three pickers share a handler and differ in the setting they are tied to, so the second
  // argument decides which shared value a choice belongs to.
  Combo7.onClick = [this] { pickerClicked(Combo7, store::shared::detailTextRowHeight); };
  Combo8.onClick = [this] { pickerClicked(Combo8, store::shared::detailTextColumnWidth); };
  Combo9.onClick = [this] { pickerClicked(Combo9, store::shared::installationYearDefault); };
  Label85.onClick = [this] { Label85_Click(); };
  Label58.onClick = [this] { detailLayoutClicked(true); };
  Label59.onClick = [this] { detailLayoutClicked(false); };
  Command60.onClick = [this] { Command60_Click(); };

  // Data folder.
  Label18.onClick = [this] { Label18_Click(); };
  // The key goes by reference, which lets a handler change or drop it before the box takes it.
  Text4.onKeyPress = [this](int& key) { Text4_KeyPress(key); };
  // The drive and folder lists act on a change of selection and not on a click, so moving through
  // them by keyboard has the same effect as the mouse.
  Drive2.onChange = [this] { Drive2_Change(); };
  Dir2.onChange = [this] { Dir2_Change(); };
  Label65.onClick = [this] { Label65_Click(); };
  Label66.onClick = [this] { Label66_Click(); };
  Label21.onClick = [this] { Label21_Click(); };
  Label22.onClick = [this] { Label22_Click(); };
  Command34.onClick = [this] { Command34_Click(); };
  Command54.onClick = [this] { Command54_Click(); };
  Command56.onClick = [this] { Command56_Click(); };
  Command51.onClick = [this] { Command51_Click(); };

  // Count and caption panel.
  Command12.onClick = [this] { Command12_Click(); };
  // The number names the group: 1 for location, 2 for equipment, 3 for work items, in the order of
  // the grids and of the pickers Combo1 to Combo3.
  MS1Grid1.onClick = [this] { countGridClicked(1); };
  MS2Grid2.onClick = [this] { countGridClicked(2); };
  MS2Grid3.onClick = [this] { countGridClicked(3); };
  for (screen::ComboBox* picker : {&Combo1, &Combo2, &Combo3})
    picker->onClick = [this, picker] { countPicked(*picker); };
  Combo10.onClick = [this] { Combo10_Click(); };
  Combo12.onClick = [this] { Combo12_Click(); };
  Text2.onKeyPress = [this](int& key) { Text2_KeyPress(key); };
  Label77.onClick = [this] { Label77_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  Command43.onClick = [this] { Command43_Click(); };

  // Every label a click acts on is a control a keyboard user reaches too, as the switch squares: the
  // value boxes, the folder squares and the captions that show the folder or arm its transfer.
  for (screen::Label* l : {&Label33, &Label12, &Label17, &Label85, &Label58, &Label59, &Label18, &Label65,
                           &Label66, &Label21, &Label22, &Label38, &Label77})
    l->choiceByKeys = true;

  // Mail address panel.
  Command4.onClick = [this] { Command4_Click(); };
  MS2Grid5.onClick = [this] { MS2Grid5_Click(); };
  MS2Grid4.onClick = [this] { MS2Grid4_Click(); };
  Text3.onKeyPress = [this](int& key) { Text3_KeyPress(key); };
  Command44.onClick = [this] { Command44_Click(); };
  Command45.onClick = [this] { Command45_Click(); };
  Command42.onClick = [this] { Command42_Click(); };
  Command46.onClick = [this] { Command46_Click(); };
}

}  // namespace settings
