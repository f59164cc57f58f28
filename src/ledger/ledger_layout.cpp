// Design state of the equipment ledger screen: where every control sits, its first caption and
// colour, and which panel holds it. The load step then applies the settings over this.
#include <string_view>

#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "screen/layout.h"
#include "store/messages.h"

namespace ledger {

namespace {

// Picture30 ends at 20 + 18780 = 18800 across and 20 + 10400 = 10420 down, so it fits inside these
// bounds. Form_Load sets the height to 11040 again as a literal, so a change to kFormHeight has to
// be made there too.
constexpr int kFormWidth = 19020;
constexpr int kFormHeight = 11040;
constexpr int kButtonHeight = 360;

// Where a control sits: its panel (nullptr: the window) and its rectangle in twips.
struct Place {
  // Left and top count from the corner of the named panel, so a control given to another panel
  // needs new coordinates as well. The braced lists below fill the five members by position, so
  // their order here must not change.
  screen::PictureBox* panel;
  int left, top, width, height;
};

// Sets the panel and the rectangle and nothing else; caption, colour and visibility are left to
// the caller or to the helpers below.
void put(screen::Control& c, Place at) {
  screen::place(c, at.panel, at.left, at.top, at.width, at.height);
}

void button(screen::CommandButton& b, Place at, std::string_view caption) {
  screen::placeButton(b, at.panel, at.left, at.top, at.width, at.height, caption);
}

// The background is set after placeLabel, so the argument given here is the colour that stays.
// Left out, it is white; a title lying on a coloured panel passes that panel's colour to blend in
// with it.
void label(screen::Label& l, Place at, std::string_view caption, screen::Color back = colour::white) {
  screen::placeLabel(l, at.panel, at.left, at.top, at.width, at.height, caption);
  l.backColor = back;
}

// A panel starts hidden unless the caller passes true. Inner panels such as Picture18 in Picture1
// or Picture12 in Picture27 are passed true, so the outer panel's own flag is the one left to
// switch when the group is wanted.
void panel(screen::PictureBox& p, Place at, screen::Color back, bool shown = false) {
  put(p, at);
  p.backColor = back;
  p.visible = shown;
}

// An editor starts hidden, in the colour of a recommended entry, and lies over or near the cells
// it serves. Text4, for example, ends at 1950 + 3510 = 5460 across and 100 + 320 = 420 down,
// inside f1Grid3, which ends at 5480 and 450.
void editor(screen::TextBox& t, Place at) {
  put(t, at);
  t.backColor = colour::recommended;
  t.visible = false;
}

void option(screen::OptionButton& o, Place at, std::string_view caption) {
  put(o, at);
  o.caption = std::string(caption);
}

}  // namespace

// The design state reads no settings, so the screen can be built before Form_Load runs. The
// handlers capture this, so the object has to stay at one address for as long as its controls can
// call them.
LedgerScreen::LedgerScreen(store::AppServices& app) : Form(std::string(store::window::ledger)), app_(app) {
  layOut();
  wireEvents();
}

// The order of the blocks counts: Combo7, Command34, Command44, Command46 and MSFlexGrid7 are
// placed in more than one of them, and the later call gives the panel and rectangle in force. Many
// of these positions are set once more by layOutFromSettings, so a control moved here may need the
// same change there.
void LedgerScreen::layOut() {
  caption = std::string(text::caption);
  width = kFormWidth;
  height = kFormHeight;
  backColor = colour::background;
  panel(Picture30, {nullptr, 20, 20, 18780, 10400}, colour::background, true);
  Picture30.borderStyle = 0;

  // Machine number and its code labels.
  label(machineNoTitle, {nullptr, 120, 100, 1780, 340}, "", colour::title);
  machineNoTitle.borderStyle = 1;
  put(f1Grid3, {nullptr, 1920, 70, 3560, 380});
  editor(Text4, {nullptr, 1950, 100, 3510, 320});
  // Five labels 1060 wide at a step of 1080 start at 120, 1200, 2280, 3360 and 4440. The last ends
  // at 5500, level with the right edge of f1grid2 (120 + 5380), and their bottom at 580 stays
  // clear of that grid's top at 600.
  int codeLeft = 120;
  for (screen::Label* l : {&Label15, &Label16, &Label17, &Label18, &Label19}) {
    label(*l, {nullptr, codeLeft, 480, 1060, 100}, "", colour::background);
    codeLeft += 1080;
  }

  // Items, rates and survey results.
  put(f1grid2, {nullptr, 120, 600, 5380, 6330});
  // Ends at 7000 + 990 = 7990, where the heading Label38 begins; that one ends at 8290, just above
  // f1grid5 at 8300. The height holds the three rows of 310 that layOutGrids gives this grid, with
  // 60 to spare, so more rows would mean moving all three.
  put(f1grid4, {nullptr, 120, 7000, 4170, 990});
  // Below the heading "設備稼動状況", which needs a line of its own to be read.
  put(f1grid5, {nullptr, 120, 8300, 4170, 1920});
  button(Command24, {nullptr, 4380, 8060, 1100, kButtonHeight}, "調 査");
  button(Command26, {nullptr, 4380, 8480, 1100, kButtonHeight}, "説明");
  button(Command9, {nullptr, 4380, 7000, 1100, 600}, "設備台帳リスト");
  button(Command6, {nullptr, 4380, 9000, 1100, 600}, "設備台帳Excel");

  // Paging bar and the page state.
  panel(Picture4, {nullptr, 5600, 60, 6015, 620}, colour::titleStrip, true);
  // Command1 spans 120 to 2920 and Command2 3000 to 5800 within the 6015 of the bar. The two
  // widths are equal so that layOutFromSettings can exchange the left edges when the setting swaps
  // the buttons.
  button(Command1, {&Picture4, 120, 60, 2800, 480}, "次 項");
  button(Command2, {&Picture4, 3000, 60, 2800, 480}, "前 項");
  label(Label9, {nullptr, 5620, 800, 240, 240}, "", colour::marker);
  Label9.borderStyle = 1;
  // Tells whether the page on screen is a new or a stored one. It starts as new, and
  // takeStoredPage and showNewPage change it together with currentLedgerNo, so the two should not
  // be set apart.
  label(Label6, {nullptr, 5920, 720, 1100, 420}, text::newPage);
  Label6.fontSize = 14;
  Label6.fontBold = true;
  Label6.alignment = 2;
  label(Label5, {nullptr, 7080, 720, 1400, 420}, "");
  Label5.fontSize = 12;
  label(Label4, {nullptr, 8540, 720, 1400, 420}, "");
  Label4.fontSize = 12;
  Label4.alignment = 1;
  // Stays hidden until layOutFromSettings shows it for the elapsedTimeDisplay setting; Form_Load
  // then writes the seconds the load took into it, in white.
  label(Label44, {nullptr, 10000, 800, 700, 300}, "", 0x400000);
  Label44.visible = false;
  // Label48 appears when the client setting dataBackupEnabled is on. Label58 beside it is always
  // shown, and its colour carries the message: Form_Load makes it white when the client folder and
  // the data folder are the same.
  label(Label48, {nullptr, 10760, 800, 240, 240}, "", colour::marker);
  Label48.borderStyle = 1;
  Label48.visible = false;
  label(Label58, {nullptr, 11060, 800, 240, 240}, "", colour::marker);
  Label58.borderStyle = 1;

  // Commands of the machine number and the outputs.
  button(Command7, {nullptr, 5600, 1300, 2000, kButtonHeight}, text::reflect);
  button(Command10, {nullptr, 7660, 1300, 2000, kButtonHeight}, text::search);
  button(Command20, {nullptr, 9720, 1300, 700, kButtonHeight}, "説明");
  // Several buttons carry the same caption "説明", so the spoken name is what tells this one from
  // the others.
  Command20.spokenAs = std::string(screen::spoken::calendarHelp);
  button(Command18, {nullptr, 5600, 1760, 2000, kButtonHeight}, "設備仕様Excel");
  button(Command22, {nullptr, 7660, 1760, 2000, kButtonHeight}, "ｶﾚﾝﾀﾞｰExcel");
  // Form_Load shows this button near its end, once the page has been opened.
  Command22.visible = false;
  button(Command23, {nullptr, 9720, 1760, 700, kButtonHeight}, "説明");
  Command23.spokenAs = "説明（設備損失・稼動状況算定基礎）";
  button(Command69, {nullptr, 5600, 2220, 1000, kButtonHeight}, "複 写");
  Command69.visible = false;
  button(Command25, {nullptr, 9720, 2220, 700, kButtonHeight}, "説明");
  Command25.spokenAs = std::string(screen::spoken::investigationHelp);
  button(Command34, {nullptr, 9720, 2680, 700, kButtonHeight}, "説明");

  // Button bar: register, end, detail specification.
  panel(Picture3, {nullptr, 6240, 4960, 5300, 560}, colour::titleStrip, true);
  button(Command5, {&Picture3, 80, 60, 1650, 440}, "登　録");
  button(Command4, {&Picture3, 1800, 60, 1650, 440}, "終　了");
  button(Command49, {&Picture3, 3520, 60, 1700, 440}, "機器詳細仕様");
  button(Command44, {nullptr, 11640, 4960, 700, kButtonHeight}, "説明");

  // Picture panel.
  panel(Picture21, {nullptr, 11640, 80, 7000, 5400}, colour::white);
  // Picture22 is 6560 wide here and 6795 when the setting wideEquipmentPicture is on. Even then it
  // ends at 100 + 6795 = 6895, within the 7000 of Picture21. Its bottom at 4800 leaves the strip
  // from 4900 down for the picture number and its buttons.
  panel(Picture22, {&Picture21, 100, 100, 6560, 4700}, colour::white, true);
  put(Combo6, {&Picture21, 1160, 4900, 2400, 330});
  button(Command46, {&Picture21, 3660, 4900, 700, 330}, "説明");

  // Machine-number search panel.
  panel(Picture19, {nullptr, 5600, 3200, 5900, 1200}, colour::title);
  label(Label28, {&Picture19, 100, 100, 2200, 330}, text::searchTitle, colour::title);
  editor(Text3, {&Picture19, 100, 500, 3000, 360});
  button(Command30, {&Picture19, 3200, 500, 800, kButtonHeight}, "検索");
  button(Command31, {&Picture19, 4060, 500, 800, kButtonHeight}, "電卓");
  button(Command29, {&Picture19, 4920, 500, 860, kButtonHeight}, "閉じる");

  // List panel: the pick list, the reverse lookup and the item editor.
  panel(Picture1, {nullptr, 12600, 800, 4420, 7900}, colour::title);
  // Picture18 and Picture28 have the same rectangle within Picture1, so they take turns: the pick
  // list starts as the visible one and the reverse lookup as the hidden one. Both end at 40 + 7335
  // = 7375, which leaves Text2 at 7460 free below either.
  panel(Picture18, {&Picture1, 40, 40, 4340, 7335}, colour::title, true);
  // The list, its title and two rows of buttons one under the other, all within the panel.
  put(List1, {&Picture18, 80, 80, 4180, 6000});
  // The list ends at 6080, Label2 fills 6120 to 6420, and the button rows run from 6480 to 6840
  // and from 6880 to 7240, all above the panel's bottom at 7335. A taller list would push every
  // one of these down.
  button(Command41, {&Picture18, 2080, 6480, 2000, kButtonHeight}, "設備台帳紐付");
  button(Command3, {&Picture18, 80, 6480, 900, kButtonHeight}, "全体");
  button(Command53, {&Picture18, 1000, 6480, 900, kButtonHeight}, "追加");
  button(pickListClose, {&Picture18, 80, 6880, 900, kButtonHeight}, "閉じる");
  button(Command47, {&Picture18, 1000, 6880, 900, kButtonHeight}, "説明");
  panel(Picture28, {&Picture1, 40, 40, 4340, 7335}, colour::title);
  put(MSFlexGrid7, {&Picture28, 40, 40, 4260, 7250});
  editor(Text2, {&Picture1, 80, 7460, 4200, 360});

  // Year-month and installed-count panels.
  panel(Picture10, {nullptr, 10920, 1320, 3600, 900}, colour::title);
  // Combo1 takes the years and Combo2 the months "01" to "12"; fillLists fills both and presets
  // them to the current month.
  put(Combo1, {&Picture10, 100, 100, 1000, 330});
  label(yearUnit, {&Picture10, 1120, 100, 300, 330}, "年", colour::title);
  put(Combo2, {&Picture10, 1460, 100, 700, 330});
  label(monthUnit, {&Picture10, 2180, 100, 300, 330}, "月", colour::title);
  button(Command13, {&Picture10, 100, 480, 1000, kButtonHeight}, "決　定");
  button(Command48, {&Picture10, 1160, 480, 1000, kButtonHeight}, "取消");
  button(Command12, {&Picture10, 2220, 480, 1000, kButtonHeight}, "閉じる");
  panel(Picture25, {nullptr, 10920, 2400, 2400, 900}, colour::title);
  put(Combo7, {&Picture25, 100, 100, 1200, 330});

  // Detail-specification panel, in the calendar panel's place.
  panel(Picture32, {nullptr, 6240, 5640, 12355, 2400}, colour::title);
  label(Label43, {&Picture32, 100, 60, 3000, 330}, "");
  // The four rows of 350 and the columns of 2000, 3000, 2000 and 3000 set in layOutGrids need 1400
  // by 10000, so this size shows the whole table. It ends at 1880, above Text5 at 1940.
  put(MSFlexGrid1, {&Picture32, 100, 440, 10100, 1440});
  editor(Text5, {&Picture32, 100, 1940, 3000, 330});

  // Calendar panel.
  panel(Picture7, {nullptr, 6240, 5640, 12355, 4215}, colour::title, true);
  put(f1Grid1, {&Picture7, 120, 60, 12100, 2600});
  editor(Text1, {&Picture7, 5100, 60, 3500, 320});
  // The strip's top equals the calendar's top of 60 plus one heading row of 320, which is 380.
  // That puts its first label beside calendar row 1.
  panel(Picture23, {&Picture7, 60, 380, 420, 1700}, colour::title);
  Picture23.borderStyle = 0;
  // The step of 320 matches the row height layOutGrids gives the calendar, so the five labels stay
  // level with rows 1 to 5. A change to the row height there needs the same change here.
  int sheetTop = 0;
  for (screen::Label* l : {&Label30, &Label31, &Label32, &Label33, &Label34}) {
    label(*l, {&Picture23, 40, sheetTop, 340, 300}, "", colour::recommended);
    l->borderStyle = 1;
    sheetTop += 320;
  }
  label(calendarStartTitle, {&Picture7, 120, 2760, 900, 300}, "開始年月", colour::title);
  label(Label11, {&Picture7, 1040, 2760, 1000, 300}, "");
  button(Command8, {&Picture7, 500, 3300, 1450, kButtonHeight}, "拡　大");
  // Shares the rectangle of Command8, so just one of the pair may be visible at a time; the
  // enlarging button is the one shown first.
  button(Command11, {&Picture7, 500, 3300, 1450, kButtonHeight}, "縮　小");
  Command11.visible = false;
  button(Command16, {&Picture7, 2020, 3300, 1450, kButtonHeight}, "行削除");
  button(Command17, {&Picture7, 3540, 3300, 1450, kButtonHeight}, "ｶﾚﾝﾀﾞｰ全消去");
  panel(Picture9, {&Picture7, 5080, 3300, 5600, 800}, colour::title, true);
  Picture9.spokenAs = std::string(screen::spoken::calendarMarks);
  // The options do not run by number: Option5 stands in the first row and Option4 starts the
  // second. fillLists selects Option1 as the starting mark.
  option(Option1, {&Picture9, 60, 40, 1000, 330}, "○ 計画");
  option(Option2, {&Picture9, 1100, 40, 1000, 330}, "● 実施　");
  option(Option3, {&Picture9, 2140, 40, 1300, 330}, "△ 非計画　　");
  option(Option5, {&Picture9, 3480, 40, 1500, 330}, "▲ 非計画実施");
  option(Option4, {&Picture9, 60, 400, 1000, 330}, "取り消し");
  option(Option6, {&Picture9, 1100, 400, 1000, 330}, "⇒ 延期　");
  // These two marks are labels, not options, so they explain a sign in the calendar but cannot be
  // picked here.
  label(Label27, {&Picture9, 2140, 400, 1000, 330}, "★ 故障", colour::title);
  label(Label8, {&Picture9, 3480, 400, 1000, 330}, "◆ 他作業", colour::title);
  panel(Picture11, {&Picture7, 10800, 3300, 900, 400}, colour::title, true);
  // Picture36 and Picture37 are small panels that serve as buttons. Their signs and spoken names
  // are put on by markPictureButton below, which must therefore come after both panels are placed.
  panel(Picture36, {&Picture11, 40, 40, 380, 320}, colour::white, true);
  panel(Picture37, {&Picture11, 460, 40, 380, 320}, colour::white, true);
  screen::markPictureButton(shrinkMark, Picture36, "＜", screen::spoken::narrowColumns);
  screen::markPictureButton(restoreMark, Picture37, "＞", screen::spoken::restoreColumns);

  // Cycle panel.
  panel(Picture8, {nullptr, 13440, 4440, 3200, 900}, colour::title);
  label(cycleTitle, {&Picture8, 100, 100, 1000, 330}, "周期入力", colour::title);
  put(Combo3, {&Picture8, 1120, 100, 900, 330});
  label(cycleUnit, {&Picture8, 2040, 100, 500, 330}, "ヶ月", colour::title);
  button(Command14, {&Picture8, 100, 480, 1000, kButtonHeight}, "決　定");
  button(Command15, {&Picture8, 1160, 480, 1000, kButtonHeight}, "閉じる");

  // Calendar output panel.
  panel(Picture27, {nullptr, 12600, 5000, 3600, 1900}, colour::title);
  panel(Picture12, {&Picture27, 60, 60, 3480, 1780}, colour::title, true);
  label(calendarOutputTitle, {&Picture12, 60, 60, 3360, 330}, "カレンダーExcel出力", colour::title);
  label(Label25, {&Picture12, 60, 440, 3360, 330}, "");
  // This pair has a panel of its own, apart from the marks in Picture9. fillLists sets Option1 and
  // Option8 to true, one choice in each panel.
  option(Option7, {&Picture12, 60, 820, 1200, 330}, "年毎");
  option(Option8, {&Picture12, 1300, 820, 1200, 330}, "月毎");
  button(Command39, {&Picture12, 60, 1260, 1200, kButtonHeight}, "出 力");
  button(Command19, {&Picture12, 1300, 1260, 1200, kButtonHeight}, "中 止");

  // Item entry, machine number, values and page commands.
  label(Label2, {&Picture18, 80, 6120, 2800, 300}, "", colour::title);
  label(Label41, {&Picture18, 2080, 6900, 2180, 300}, "", colour::title);  // the count, under "設備台帳紐付"
  label(countTitle, {&Picture25, 100, 100, 900, 330}, "設置台数", colour::title);
  // Stands between its title, which ends at 1000, and its unit, which begins at 1940; this is the
  // place that holds for Combo7.
  put(Combo7, {&Picture25, 1020, 100, 900, 330});
  label(countUnit, {&Picture25, 1940, 100, 300, 330}, "台", colour::title);
  button(Command38, {&Picture25, 100, 480, 1000, kButtonHeight}, "決　定");
  button(Command37, {&Picture25, 1160, 480, 1000, kButtonHeight}, "閉じる");
  // Beside "反映" they compose with, clear of the paging bar.
  button(Command32, {nullptr, 10480, 1300, 400, kButtonHeight}, "-");
  Command32.spokenAs = std::string(screen::spoken::insertHyphens);
  button(Command28, {nullptr, 10940, 1300, 660, kButtonHeight}, "取消");
  Command28.spokenAs = "取消（機器番号）";  // clears the number's parts
  label(Label38, {nullptr, 120, 7990, 4170, 300}, "設備稼動状況", colour::title);
  button(Command27, {nullptr, 5600, 2680, 1000, kButtonHeight}, "新 規");
  button(Command36, {nullptr, 6660, 2680, 1000, kButtonHeight}, "取 消");
  Command36.spokenAs = "取消（設備台帳仕様）";  // clears the ledger's specification part
  button(Command50, {nullptr, 7720, 2680, 1940, kButtonHeight}, "設備一覧表リスト");

  // Calendar editor, detail specification, reverse lookup, picture, outputs and help: their
  // panels' buttons and labels, and the explanation buttons placed in the panels they explain.
  button(Command42, {&Picture32, 10300, 440, 1900, kButtonHeight}, "機器詳細仕様");
  Command42.visible = false;
  // The buttons of this panel start at 10300 because MSFlexGrid1 ends at 100 + 10100 = 10200.
  button(Command43, {&Picture32, 10300, 900, 900, kButtonHeight}, "閉じる");
  button(Command45, {&Picture32, 11260, 900, 900, kButtonHeight}, "取消");
  button(Command44, {&Picture32, 10300, 1360, 900, kButtonHeight}, "説明");
  label(Label42, {&Picture28, 40, 40, 1800, 330}, "", colour::title);
  label(Label45, {&Picture28, 1880, 40, 2420, 330}, "", colour::title);
  // Starts below the two labels, which end at 370, and stops at 440 + 6400 = 6840, so the paging
  // marks and buttons at 6900 stay free.
  put(MSFlexGrid7, {&Picture28, 40, 440, 4260, 6400});
  MSFlexGrid7.setCols(2);
  MSFlexGrid7.setFixedRows(0);
  MSFlexGrid7.setFixedCols(1);
  // These two widths hold until Form_Load, where layOutGrids sets 600 and 2500 instead.
  MSFlexGrid7.setColWidth(0, 500);
  MSFlexGrid7.setColWidth(1, 3500);
  panel(Picture29, {&Picture28, 40, 6900, 380, 320}, colour::white);
  panel(Picture31, {&Picture28, 460, 6900, 380, 320}, colour::white);
  screen::markPictureButton(nextPageMark, Picture29, "▼", screen::spoken::nextPage);
  screen::markPictureButton(firstPageMark, Picture31, "▲", screen::spoken::firstPage);
  button(Command40, {&Picture28, 900, 6900, 900, kButtonHeight}, "閉じる");
  button(Command46, {&Picture28, 1860, 6900, 700, kButtonHeight}, "説明");
  label(Label29, {&Picture21, 100, 4900, 1000, 330}, "　画像番号", colour::title);
  // The buttons follow Combo6, which ends at 3560, and run from 3660 to 6180 in one row under the
  // picture.
  button(Command33, {&Picture21, 3660, 4900, 1000, 330}, "読み込み");
  button(Command35, {&Picture21, 4720, 4900, 700, 330}, "取消");
  button(Command34, {&Picture21, 5480, 4900, 700, 330}, "説明");
  label(Label1, {nullptr, 5600, 4500, 1400, 330}, "設備台帳", colour::title);
  label(Label10, {&Picture7, 2100, 2760, 2400, 300}, "点検･整備カレンダー", colour::title);
}

// Ties each control to its member function; nothing is called here. The handlers run later, when
// the state they use may have been filled by Form_Load, so no handler should be invoked from this
// function.
void LedgerScreen::wireEvents() {
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  closeControl = &Command4;  // the title bar's close asks as "終　了" does
  Command8.onClick = [this] { Command8_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  Command14.onClick = [this] { Command14_Click(); };
  Command15.onClick = [this] { Command15_Click(); };
  Command16.onClick = [this] { Command16_Click(); };
  Command17.onClick = [this] { Command17_Click(); };

  // Item entry, machine number, values, page commands, workbook links and small panels.
  f1grid2.onClick = [this] { f1grid2_Click(); };
  List1.onClick = [this] { List1_Click(); };
  // The key code is passed by reference, so the handler can change the key as well as read it. The
  // other key handlers below work the same way.
  Text2.onKeyPress = [this](int& keyAscii) { Text2_KeyPress(keyAscii); };
  Text2.onLeave = [this] { Text2_Leave(); };
  pickListClose.onClick = [this] { pickListClose_Click(); };
  Picture1.escapeControl = &pickListClose;  // its "閉じる" lies in the inner panel
  Text2.choices = &List1;
  Command38.onClick = [this] { Command38_Click(); };
  Command37.onClick = [this] { Command37_Click(); };
  f1Grid3.onClick = [this] { f1Grid3_Click(); };
  Text4.onKeyPress = [this](int& keyAscii) { Text4_KeyPress(keyAscii); };
  Command32.onClick = [this] { Command32_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command28.onClick = [this] { Command28_Click(); };
  Text3.onClick = [this] { Text3_Click(); };
  Text3.onKeyPress = [this](int& keyAscii) { Text3_KeyPress(keyAscii); };
  Text3.onLeave = [this] { Text3_Leave(); };
  Command31.onClick = [this] { Command31_Click(); };
  Command30.onClick = [this] { Command30_Click(); };
  Command29.onClick = [this] { Command29_Click(); };
  f1grid4.onClick = [this] { f1grid4_Click(); };
  f1grid5.onClick = [this] { f1grid5_Click(); };
  Label38.onClick = [this] { Label38_Click(); };
  Command23.onClick = [this] { Command23_Click(); };
  Command27.onClick = [this] { Command27_Click(); };
  Command36.onClick = [this] { Command36_Click(); };
  Command50.onClick = [this] { Command50_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  // A click on the empty part of the pick list panel or of the large back panel leads to the same
  // function, while the calendar panel Picture7 has a handler of its own.
  Picture18.onClick = [this] { backgroundClick(); };
  Picture30.onClick = [this] { backgroundClick(); };
  Picture7.onClick = [this] { Picture7_Click(); };
  Command18.onClick = [this] { Command18_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  Command39.onClick = [this] { Command39_Click(); };
  Label30.onClick = [this] { Label30_Click(); };
  Label31.onClick = [this] { Label31_Click(); };
  Label32.onClick = [this] { Label32_Click(); };
  Label33.onClick = [this] { Label33_Click(); };
  Label34.onClick = [this] { Label34_Click(); };
  Command53.onClick = [this] { Command53_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command13.onClick = [this] { Command13_Click(); };
  Command48.onClick = [this] { Command48_Click(); };
  Command12.onClick = [this] { Command12_Click(); };

  // Calendar editor, survey, detail specification, reverse lookup, picture, outputs and help.
  f1Grid1.onClick = [this] { f1Grid1_Click(); };
  Text1.onKeyPress = [this](int& keyAscii) { Text1_KeyPress(keyAscii); };
  // Leaving the calendar editor stores its content directly, with no handler of its own in
  // between, so moving the focus away from Text1 is enough to save what was typed.
  Text1.onLeave = [this] { storeCalendarContent(); };
  Picture36.onClick = [this] { Picture36_Click(); };
  // The mark's key press has a separate path from the click on Picture36: it hands the calendar's
  // current column to shrinkMonthsTo.
  shrinkMark.onKeysPress = [this] { shrinkMonthsTo(f1Grid1.col()); };
  Picture37.onClick = [this] { Picture37_Click(); };
  Command24.onClick = [this] { Command24_Click(); };
  Command49.onClick = [this] { Command49_Click(); };
  Command43.onClick = [this] { Command43_Click(); };
  MSFlexGrid1.onClick = [this] { MSFlexGrid1_Click(); };
  Text5.onKeyPress = [this](int& keyAscii) { Text5_KeyPress(keyAscii); };
  Text5.onLeave = [this] { Text5_Leave(); };
  Command45.onClick = [this] { Command45_Click(); };
  Command44.onClick = [this] { Command44_Click(); };
  Label43.onClick = [this] { Label43_Click(); };
  Command41.onClick = [this] { Command41_Click(); };
  MSFlexGrid7.onClick = [this] { MSFlexGrid7_Click(); };
  Picture29.onClick = [this] { Picture29_Click(); };
  Picture31.onClick = [this] { Picture31_Click(); };
  Command40.onClick = [this] { Command40_Click(); };
  Command46.onClick = [this] { Command46_Click(); };
  Command33.onClick = [this] { Command33_Click(); };
  Command35.onClick = [this] { Command35_Click(); };
  Label58.onClick = [this] { Label58_Click(); };
  Command34.onClick = [this] { Command34_Click(); };
  Command22.onClick = [this] { Command22_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Option7.onClick = [this] { Option7_Click(); };
  Option8.onClick = [this] { Option8_Click(); };
  Command19.onClick = [this] { Command19_Click(); };
  Label1.onClick = [this] { Label1_Click(); };
  Label10.onClick = [this] { Label10_Click(); };
  // The explanation buttons are wired whatever the settings say; helpButtonsHidden changes their
  // visibility and not their handlers.
  Command26.onClick = [this] { Command26_Click(); };
  Label44.onClick = [this] { Label44_Click(); };
  Label48.onClick = [this] { Label48_Click(); };
  Command20.onClick = [this] { Command20_Click(); };
  Command25.onClick = [this] { Command25_Click(); };
}

}  // namespace ledger
