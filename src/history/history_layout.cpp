// Design state of the history entry screen: where every control sits, its first caption and
// colour, and which panel holds it. The load step then applies the settings over this.
#include <string_view>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "screen/layout.h"
#include "store/messages.h"

namespace history {

namespace {

// The two thin strips take this width, so they follow when the form is widened; the other controls
// have fixed places.
constexpr int kFormWidth = 18720;
constexpr int kFormHeight = 10760;
constexpr int kRowH = 330;  // buttons and captions

// Shorter name for the placing routine that the helpers below share. A null panel puts the control
// on the form itself; otherwise left and top count from the panel's corner.
constexpr auto put = screen::place;

// The caption comes before the height here, unlike in screen::placeButton, so that the usual
// height can be left out.
void button(screen::CommandButton& b, screen::PictureBox* panel, int left, int top, int width,
            std::string_view caption, int height = kRowH) {
  screen::placeButton(b, panel, left, top, width, height, caption);
}

// Same argument order as button(): a height, when given, comes last.
void label(screen::Label& l, screen::PictureBox* panel, int left, int top, int width,
           std::string_view caption, int height = kRowH) {
  screen::placeLabel(l, panel, left, top, width, height, caption);
}

// A caption over a field grid: white text on the title colour, framed.
void heading(screen::Label& l, int left, int top, int width, std::string_view caption) {
  // Always 300 high. The two headings beside one-line grids are raised to 350 after the call.
  label(l, nullptr, left, top, width, caption, 300);
  l.backColor = colour::title;
  l.borderStyle = 1;
}

// A small square that shows a state by its colour.
void square(screen::Label& l, screen::PictureBox* panel, int left, int top, screen::Color colour) {
  label(l, panel, left, top, 240, "", 240);
  l.borderStyle = 1;
  l.backColor = colour;
}

// Panels sit on the form itself and start hidden, so a panel that is to be seen from the start
// must be switched on after this call, as Picture13 is.
void panel(screen::PictureBox& p, int left, int top, int width, int height, screen::Color colour) {
  put(p, nullptr, left, top, width, height);
  p.backColor = colour;
  p.visible = false;
}

// Sets only the place and the ground colour. Rows, columns and widths come from shape() at load,
// so the sizes given here must suit the row heights there.
void grid(screen::Grid& g, screen::PictureBox* panel, int left, int top, int width, int height) {
  put(g, panel, left, top, width, height);
  g.backColor = colour::white;
}

// Starts hidden, since it lies over or beside the field it edits. Boxes that show together with
// their panel, such as Text8 and Text9, are therefore placed with put().
void editor(screen::TextBox& t, screen::PictureBox* panel, int left, int top, int width, int height = 320) {
  put(t, panel, left, top, width, height);
  t.backColor = colour::recommended;
  t.visible = false;
}

}  // namespace

// Controls are placed before their handlers are attached, so no handler can run during the
// placing. The handlers keep this object's address, so the screen must stay where it was built and
// not be copied or moved.
HistoryEntryScreen::HistoryEntryScreen(store::AppServices& app)
    : Form(std::string(store::window::historyEntry)), app_(app) {
  layOut();
  wireEvents();
}

// Called once, from the constructor. Captions that depend on settings or on the column titles are
// only first values here; layOutFieldGrids replaces them at load.
void HistoryEntryScreen::layOut() {
  caption = std::string(text::caption);
  width = kFormWidth;
  height = kFormHeight;
  backColor = 0xC8A078;

  // Background pictures: a click on them closes whatever editor is open.
  put(Picture3, nullptr, 0, 0, kFormWidth, 60);
  Picture3.backColor = colour::titleStrip;
  Picture3.borderStyle = 0;
  put(Picture130, nullptr, 0, 10240, kFormWidth, 60);
  Picture130.backColor = colour::titleStrip;
  Picture130.borderStyle = 0;
  // Together with Picture7 these two strips form the bottom bar, all at 9420 and 420 high:
  // Picture18 ends at 8100, Picture7 spans 8440 to 17260 and Picture14 starts at 17340.
  put(Picture18, nullptr, 4560, 9420, 3540, 420);
  Picture18.backColor = colour::titleStrip;
  put(Picture14, nullptr, 17340, 9420, 1140, 420);
  Picture14.backColor = colour::titleStrip;

  // Top bar: paging, page state, registration and the way out.
  button(Command1, nullptr, 120, 120, 1900, "次 項", 480);
  button(Command2, nullptr, 2160, 120, 1900, "前 項", 480);
  // The colour square stands just left of the page label and is centred on it: 240 high at 240,
  // beside a label 480 high at 120.
  square(Label19, nullptr, 4200, 240, colour::marker);
  // The caption is more than display: Command7_Click compares it with text::newPage to set
  // reopenFlag, so both must use the same constant.
  label(Label6, nullptr, 4500, 120, 1100, text::newPage, 480);
  Label6.fontSize = 14;
  Label6.fontBold = true;
  Label6.backColor = colour::white;
  Label6.alignment = 2;
  button(Command25, nullptr, 5345, 620, 255, "", 255);
  Command25.spokenAs = "報告書番号";  // the square beside the number; the page label above names nothing of it
  label(Label5, nullptr, 5700, 120, 1300, "", 480);
  Label5.fontSize = 12;
  Label5.backColor = colour::white;
  label(Label4, nullptr, 7060, 120, 1300, "", 480);
  Label4.fontSize = 12;
  Label4.backColor = colour::white;
  Label4.alignment = 1;
  button(Command21, nullptr, 8480, 120, 1200, "新 規", 480);
  button(Command5, nullptr, 9740, 120, 1200, "登　録", 480);
  button(Command78, nullptr, 11000, 120, 900, "複 写", 480);
  // Its place in the bar, from 11000 to 11900, stays free while it is hidden, so showing it moves
  // nothing.
  Command78.visible = false;
  button(Command34, nullptr, 11960, 120, 1200, text::unfinished, 480);
  button(Command7, nullptr, 13220, 120, 1400, "履歴リスト", 480);
  button(Command39, nullptr, 14680, 120, 700, "説明", 480);
  Command39.spokenAs = "説明（保全履歴登録）";  // the screen's own explanation
  label(Label58, nullptr, 15440, 200, 900, "");
  Label58.backColor = 0x400000;
  Label58.visible = false;
  square(Label71, nullptr, 16400, 240, colour::marker);
  Label71.visible = false;
  button(Command4, nullptr, 17180, 120, 1300, "終 了", 480);

  // Second bar: the title, the report number and the workbook buttons.
  label(Label1, nullptr, 120, 720, 1900, "保全履歴", 420);
  Label1.fontSize = 14;
  Label1.fontBold = true;
  Label1.foreColor = colour::white;
  Label1.backColor = colour::titleStrip;
  Label1.alignment = 2;
  label(Label30, nullptr, 2160, 780, 1000, "報告書番号");
  Label30.backColor = colour::title;
  Label30.borderStyle = 1;
  label(Label38, nullptr, 3200, 780, 2100, "");
  Label38.backColor = colour::namingLabel;
  Label38.foreColor = colour::white;
  Label38.borderStyle = 1;
  // Lies directly under Label38 with the same left edge and width, so it opens as that label's
  // input line.
  editor(Text3, nullptr, 3200, 1080, 2100);
  button(Command6, nullptr, 5640, 760, 1300, "報告Excel", 370);
  button(Command71, nullptr, 7000, 760, 800, "削除", 370);
  button(Command11, nullptr, 7860, 760, 1300, "履歴Excel", 370);
  button(Command77, nullptr, 9220, 760, 800, "URL", 370);
  // Hidden at first. Its click handler is what opens the URL panel, so the button must be shown
  // before the link can be reached.
  Command77.visible = false;

  // Buttons of the equipment link and survey.
  button(Command19, nullptr, 4560, 1200, 1600, "設備台帳登録");
  button(Command60, nullptr, 6220, 1200, 1600, "カレンダー反映");
  button(Command49, nullptr, 7880, 1200, 1200, "直近計画");
  button(Command15, nullptr, 9140, 1200, 900, "調査");
  button(Command14, nullptr, 10100, 1200, 700, "説明");
  Command14.spokenAs = std::string(screen::spoken::investigationHelp);
  button(Command62, nullptr, 10860, 1200, 1600, "機器詳細仕様");
  Command62.visible = false;
  button(Command50, nullptr, 12520, 1200, 1600, "作業機器選択");
  // Starts hidden like the detail-specification button beside it; layOutFieldGrids sets only its
  // colour.
  Command50.visible = false;

  // Equipment part: machine number and location levels, then the specification.
  heading(Label9, 120, 2500, 1400, "設備台帳");
  square(Label23, nullptr, 1580, 2530, colour::marker);
  // Shows the "none" text until something else is put in; its click is handled separately from
  // that of the square to its left.
  label(Label68, nullptr, 1880, 2500, 700, text::none, 300);
  Label68.backColor = colour::title;
  Label68.borderStyle = 1;
  button(Command35, nullptr, 2640, 2490, 700, "取消", 300);
  button(Command17, nullptr, 3400, 2490, 960, "ﾏｳｽ電卓", 300);
  // Six rows of 320 take 1920 of the 1940, and the widths 1500 and 2740 take 4240 of the 4260; a
  // taller row or wider column in shape() needs more room here.
  grid(SF5grid1, nullptr, 120, 2822, 4260, 1940);
  // The grid starts below its "説明" button, which would otherwise cover its first row.
  button(Command27, nullptr, 3660, 4780, 700, "説明", 300);
  // Sixteen rows of 320 take 5120. The grid ends at 5100 + 5140 = 10240, exactly where the lower
  // strip Picture130 begins, so it cannot grow downwards.
  grid(SF5Grid2, nullptr, 120, 5100, 4260, 5140);

  // Subject and work comment.
  heading(Label59, 4560, 2080, 1300, "件　名");
  // Raised from the heading's 300 to stand level with the one-line grid beside it.
  Label59.height = 350;
  // A single row of 350. The overlay editor Text1 is placed at the same corner, 6000 and 2075, so
  // the two must be moved together.
  grid(sf5grid6, nullptr, 6000, 2075, 6200, 370);
  heading(Label36, 12240, 1560, 1815, "作業コメント");
  Label36.height = 350;
  button(Command37, nullptr, 14120, 1560, 1400, text::subjectDetails, 350);
  // Laid out as the subject grid is: one cell, 6200 wide, at the same height on the form.
  grid(MSFlexGrid3, nullptr, 12240, 2075, 6200, 370);

  // Occurrence and completion, then the work dates.
  heading(Label21, 4560, 2500, 3540, text::eventOccurrence);
  // Four rows of 330 take 1320 of the 1430. The work-date grid further down has the same size and
  // shape.
  grid(sf5grid4, nullptr, 4560, 2800, 3540, 1430);
  // Clears to the left of its explanation button, just under the grid, which ends at 4230.
  button(Command24, nullptr, 4560, 4260, 800, "取消", 300);
  button(Command12, nullptr, 5420, 4260, 700, "説明", 300);
  heading(Label33, 4560, 4960, 3540, "作業実施年月日");
  grid(MSFlexGrid1, nullptr, 4560, 5280, 3540, 1430);
  button(Command23, nullptr, 4560, 6740, 800, "取消", 300);
  button(Command22, nullptr, 5420, 6740, 700, "説明", 300);

  // Losses.
  heading(Label34, 4560, 7140, 1700, "生産損失実績");
  button(Command33, nullptr, 6320, 7120, 1000, "自動計算", 300);
  button(Command36, nullptr, 7380, 7120, 700, "説明", 300);
  // Three rows: the elapsed time and the two loss amounts. At 330 each they take 990 of the 1100.
  grid(MSFlexGrid2, nullptr, 4560, 7460, 3600, 1100);

  // Work part.
  grid(SF5Grid3, nullptr, 8440, 2630, 4740, 5390);

  // Labour, survey and spare parts.
  heading(Label35, 13480, 2940, 1800, "工賃実績");
  put(Combo7, nullptr, 15340, 2920, 900, 300);
  Combo7.style = 2;
  Combo7.backColor = colour::white;
  button(Command31, nullptr, 16300, 2920, 700, "説明", 300);
  // Row 0 is the worker count, chosen in Combo7 above, and row 3 is the labour cost.
  grid(sf5Grid7, nullptr, 13480, 3260, 3600, 1420);
  heading(Label24, 13480, 4800, 3540, "設備稼動状況");
  grid(sf5grid5, nullptr, 13480, 5120, 3600, 1960);
  heading(Label31, 13480, 7200, 3040, "使用予備品");
  grid(sf5grid8, nullptr, 13480, 7520, 3120, 1100);
  // Lies over the grid just placed: the grid starts at 7520 with rows of 330, so 7880 falls in its
  // second row.
  editor(Text2, nullptr, 13600, 7880, 3080, 300);

  // The bar of the screens this one hands over to.
  put(Picture7, nullptr, 8440, 9420, 8820, 420);
  Picture7.backColor = colour::titleStrip;
  // Positions count from Picture7, so 4440 is 12880 on the form. From left to right the buttons
  // are mail, analysis and daily report.
  button(Command28, &Picture7, 4440, 40, 1400, "メール配信");
  button(Command32, &Picture7, 7320, 40, 1400, "日報作成");
  button(Command30, &Picture7, 5880, 40, 1400, "解　析");

  // Overlay editors of the one-line texts and the captions.
  editor(Text1, nullptr, 6000, 2075, 6195);
  editor(Text6, nullptr, 14160, 2040, 1815, 375);

  // Pick-list panel, with the reverse-lookup panel inside it.
  panel(Picture1, 4560, 1800, 4460, 8235, 0xFFE0C0);
  label(Label2, &Picture1, 80, 60, 3000, "");
  Label2.backColor = colour::title;
  // Occupies the very place of Label2 and starts hidden; only one of the two captions can be read
  // at a time.
  label(Label69, &Picture1, 80, 60, 3000, "");
  Label69.backColor = colour::title;
  Label69.visible = false;
  label(Label14, &Picture1, 3140, 60, 1200, "");
  Label14.alignment = 1;
  put(List1, &Picture1, 80, 420, 4280, 6600);
  button(Command70, &Picture1, 80, 7080, 1000, "追加");
  Command70.visible = false;
  button(Command3, &Picture1, 1140, 7080, 1000, "閉じる");
  // This button and the next share one place and both start hidden. Only one should be made
  // visible at a time, since they would cover each other.
  button(Command41, &Picture1, 2200, 7080, 1400, "履歴逆引き");
  Command41.visible = false;
  button(Command47, &Picture1, 2200, 7080, 1400, "設備台帳紐付");
  Command47.visible = false;
  button(Command75, &Picture1, 3660, 7080, 700, "説明");
  Command75.visible = false;
  put(Text10, &Picture1, 80, 7680, 4000, 320);
  Text10.imeMode = 4;
  // Covers the list and its buttons but not the text box: it ends at 60 + 7575 = 7635, and Text10
  // starts at 7680.
  put(Picture22, &Picture1, 60, 60, 4340, 7575);
  Picture22.backColor = 0xFFE0C0;
  Picture22.visible = false;
  label(Label45, &Picture22, 60, 60, 4200, "");
  Label45.backColor = colour::title;
  label(Label42, &Picture22, 60, 420, 4200, "");
  grid(MSFlexGrid7, &Picture22, 60, 780, 4200, 6200);
  // Two small picture controls side by side below the grid; each has its own click handler.
  put(Picture27, &Picture22, 60, 7080, 400, 330);
  put(Picture28, &Picture22, 520, 7080, 400, 330);
  button(Command40, &Picture22, 980, 7080, 1000, "閉じる");
  // Shares its place with Command61, both hidden at first. Each has its own handler, so the one
  // that is shown decides which explanation opens.
  button(Command46, &Picture22, 3540, 7080, 700, "説明");
  Command46.visible = false;
  button(Command61, &Picture22, 3540, 7080, 700, "説明");
  Command61.visible = false;

  // Explanation-picture panel.
  panel(Picture39, 4560, 1800, 8000, 6200, colour::white);
  // Keeps a margin of 120 on both sides: 8000 - 2 * 120 = 7760.
  put(Picture40, &Picture39, 120, 120, 7760, 5460);
  button(Command56, &Picture39, 6880, 5700, 1000, "閉じる");

  // Machine-number panel and the code labels of the location levels.
  panel(Picture2, 4560, 3000, 4200, 1160, 0xFFE0C0);
  // Fills Picture2 except for a rim of 60, so a click beside the buttons lands on this picture.
  // Its handler closes the panel, which is why the buttons sit in it and not in Picture2.
  put(Picture16, &Picture2, 60, 60, 4080, 1040);
  Picture16.backColor = 0xFFE0C0;
  button(Command16, &Picture16, 60, 60, 1980, "設備台帳リスト引用");
  button(Command79, &Picture16, 2100, 60, 1920, "設備一覧表リスト引用");
  button(Command58, &Picture16, 60, 500, 1980, text::none);
  panel(Picture13, 120, 1500, 4240, 800, 0xFFE0C0);
  // Undoes the hiding done by panel(): the location labels belong to the normal view of the page.
  Picture13.visible = true;
  for (screen::Label* l : {&Label26, &Label27, &Label28, &Label29, &Label10}) l->borderStyle = 1;
  // The five code labels stand 740 apart, each 700 wide except the last, which gives up 140 to
  // make room for the hyphen button.
  label(Label26, &Picture13, 40, 40, 700, "");
  label(Label27, &Picture13, 780, 40, 700, "");
  label(Label28, &Picture13, 1520, 40, 700, "");
  label(Label29, &Picture13, 2260, 40, 700, "");
  label(Label10, &Picture13, 3000, 40, 560, "");
  // The caption is a bare hyphen, which says nothing when read aloud, so it gets a spoken name.
  button(Command29, &Picture13, 3600, 40, 300, "-");
  Command29.spokenAs = std::string(screen::spoken::insertHyphens);
  // First caption only; at load the title of the machine-number row is put in front of it.
  button(Command18, &Picture13, 40, 420, 2200, " 反映");
  button(Command26, &Picture13, 2280, 420, 800, "取消");

  // Installed-count panel.
  panel(Picture25, 3800, 7100, 3000, 900, 0xFFE0C0);
  label(installedCountTitle, &Picture25, 60, 60, 1000, "設置台数");
  put(Combo6, &Picture25, 1120, 60, 1000, 300);
  label(installedCountUnit, &Picture25, 2180, 60, 400, "台");
  button(Command42, &Picture25, 60, 480, 1000, "決　定");
  button(Command43, &Picture25, 1120, 480, 1000, "閉じる");

  // Call-out panel.
  panel(Picture15, 13180, 6000, 3000, 760, 0xFFE0C0);
  label(callOutTitle, &Picture15, 60, 60, 2880, "呼び出しの有無");
  // Both squares start in the button colour, so neither answer is marked until one is chosen.
  square(Label60, &Picture15, 160, 440, screen::kButtonFace);
  label(callOutNone, &Picture15, 460, 420, 900, "無し");
  square(Label61, &Picture15, 1560, 440, screen::kButtonFace);
  label(callOutSome, &Picture15, 1860, 420, 900, "有り");

  // Date panel.
  panel(Picture10, 8500, 3000, 4500, 1400, 0xFFE0C0);
  label(Label11, &Picture10, 60, 60, 4380, "年月日入力");
  Label11.backColor = colour::title;
  // Year, month and day boxes. fillCombos loads them with ten years back to one year ahead, twelve
  // months and 31 days whatever the month.
  put(Combo1, &Picture10, 60, 420, 1000, 300);
  label(Label18, &Picture10, 1080, 440, 300, "年");
  put(Combo2, &Picture10, 1400, 420, 800, 300);
  label(Label17, &Picture10, 2220, 440, 300, "月");
  put(Combo3, &Picture10, 2540, 420, 800, 300);
  label(Label16, &Picture10, 3360, 440, 300, "日");
  button(Command9, &Picture10, 60, 960, 1000, "決 定");
  // Hidden at first, with its place kept free between the decide and close buttons.
  button(Command64, &Picture10, 1120, 960, 1000, "取消");
  Command64.visible = false;
  button(Command8, &Picture10, 2180, 960, 1000, "閉じる");
  button(Command48, &Picture10, 3240, 960, 700, "説明");
  Command48.visible = false;

  // Time panel.
  panel(Picture9, 8560, 3320, 4400, 1600, 0xFFE0C0);
  label(Label12, &Picture9, 60, 60, 4280, text::timeInput);
  Label12.backColor = colour::title;
  // Hours and minutes come from fillCombos, two digits each, 00 to 23 and 00 to 59.
  put(Combo4, &Picture9, 60, 420, 900, 300);
  label(hourUnit, &Picture9, 980, 440, 400, "時");
  put(Combo5, &Picture9, 1400, 420, 900, 300);
  label(Label15, &Picture9, 2320, 440, 300, "分");
  // The labour part to the right of the time boxes has a picture of its own, so label and box
  // appear and vanish together.
  put(Picture8, &Picture9, 2700, 380, 1640, 400);
  Picture8.visible = false;
  label(Label72, &Picture8, 40, 40, 500, "工数");
  put(Combo8, &Picture8, 560, 40, 1000, 300);
  put(Picture31, &Picture9, 60, 820, 4280, 60);
  Picture31.visible = false;
  button(Command13, &Picture9, 60, 1160, 1000, "決 定");
  button(Command80, &Picture9, 1120, 1160, 1000, "取消");
  Command80.visible = false;
  button(Command10, &Picture9, 2180, 1160, 1000, "閉じる");

  // Detail-text panel.
  panel(Picture20, 6300, 4600, 12100, 5200, 0xFFE0C0);
  // Only the first pair spells out its type and the others take it from there, so at least one
  // entry must keep it. The three labels stand 1680 apart.
  for (auto [l, top] : {std::pair{&Label39, 120}, {&Label40, 1800}, {&Label41, 3480}}) {
    label(*l, &Picture20, 120, top, 2775, "内容詳細", 375);
    l->backColor = colour::titleStrip;
    l->foreColor = 0xFFFF;
  }
  // Each of the three grids starts 480 below its label: 120 and 600, 1800 and 2280, 3480 and 3960.
  // Three rows of 350 take 1050 of the 1140.
  grid(MSFlexGrid4, &Picture20, 120, 600, 11805, 1140);
  grid(MSFlexGrid5, &Picture20, 120, 2280, 11800, 1140);
  grid(MSFlexGrid6, &Picture20, 120, 3960, 11800, 1140);
  // Placed over the first row of the uppermost grid. It is the only text editor in this panel for
  // three grids.
  editor(Text4, &Picture20, 120, 600, 11800, 375);
  // The caption editor for the three labels above, with their width, beside the first one.
  editor(Text5, &Picture20, 3080, 120, 2775, 375);
  button(Command38, &Picture20, 10800, 120, 1100, "閉じる");

  // Machine specification panel.
  panel(Picture38, 4560, 6960, 10540, 3050, 0xFFE0C0);
  // Covers the whole of Picture38 without a border, so clicks on the panel's ground arrive at
  // Picture37, the one with a handler; everything else in the panel is placed inside it.
  put(Picture37, &Picture38, 0, 0, 10540, 3050);
  Picture37.backColor = 0xFFE0C0;
  Picture37.borderStyle = 0;
  label(Label67, &Picture37, 80, 80, 2300, "", 375);
  Label67.backColor = colour::title;
  // layOutDetailSpecGrid moves the grid to 120, 600 again at load, so a new position must be
  // changed in both places.
  grid(MSFlexGrid11, &Picture37, 120, 600, 10040, 1440);
  MSFlexGrid11.spokenAs = "機器詳細仕様";
  editor(Text7, &Picture37, 160, 640, 2000, 330);
  button(Command63, &Picture37, 120, 2160, 1000, "登　録");
  button(Command55, &Picture37, 1180, 2160, 1000, "取消");
  button(Command54, &Picture37, 2240, 2160, 1000, "閉じる");
  button(Command59, &Picture37, 3300, 2160, 700, "説明");

  // Same-work machines panel.
  panel(Picture42, 4560, 4000, 13100, 2900, 0xFFE0C0);
  label(Label57, &Picture42, 120, 60, 3000, "同一作業機器設定");
  Label57.backColor = colour::title;
  square(Label81, &Picture42, 3240, 100, colour::white);
  label(Label64, &Picture42, 3540, 60, 1800, text::ledgerList);
  // The height for five machines. At load layOutSameWorkGrid sets it to 2085 or 3585 and fits the
  // panel's height to it. The eight columns take 12800 of the 12860.
  grid(MSFlexGrid12, &Picture42, 120, 420, 12860, 2085);
  button(Command65, &Picture42, 11980, 60, 1000, "閉じる");
  button(Command66, &Picture42, 10920, 60, 1000, "取消");
  // Hidden at first, and the gap it leaves between the explanation and cancel buttons stays.
  button(Command67, &Picture42, 8460, 60, 2400, "機器履歴複写作成");
  Command67.visible = false;
  button(Command68, &Picture42, 7700, 60, 700, "説明");

  // URL link panel.
  panel(Picture24, 8440, 1200, 6000, 1300, 0xFFE0C0);
  label(Label65, &Picture24, 60, 60, 5880, "　　URLリンク");
  Label65.backColor = colour::title;
  // Visible whenever the panel is. Command77_Click fills it from the entry before showing the
  // panel.
  put(Text9, &Picture24, 60, 420, 5880, 320);
  Text9.backColor = colour::recommended;
  button(Command84, &Picture24, 60, 860, 1000, "表示");
  button(Command69, &Picture24, 1120, 860, 1000, "取消");
  button(Command76, &Picture24, 2180, 860, 1000, "閉じる");

  // History workbook output options.
  panel(Picture29, 4560, 1800, 7000, 3000, 0xFFE0C0);
  label(Label46, &Picture29, 60, 60, 6880, "履歴出力期間");
  Label46.backColor = colour::title;
  // Shared by the squares and their captions, so the row moves as a whole.
  const int periodTop = 440;
  // Each entry pairs a clickable square with the caption to its right, 1720 apart. Only the
  // squares have handlers, so the two must not be swapped.
  for (auto [sq, cap, left] : {std::tuple{&Label79, &Label73, 60},
                               {&Label80, &Label78, 1780},
                               {&Label75, &Label74, 3500},
                               {&Label76, &Label77, 5220}}) {
    square(*sq, &Picture29, left, periodTop + 30, colour::white);
    label(*cap, &Picture29, left + 280, periodTop, 1400, "");
  }
  // Set after the loop, which places all four captions empty.
  Label73.caption = "発生年月日";
  Label78.caption = "完了年月日";
  Label74.caption = "作業開始年月日";
  Label77.caption = "作業終了年月日";
  label(Label48, &Picture29, 60, 900, 600, "開始");
  label(Label49, &Picture29, 60, 1320, 600, "終了");
  // Each box with its unit after it, clear of the next box.
  for (auto [combo, unit, left, top, cap] : {std::tuple{&Combo11, &Label50, 700, 880, "年"},
                                             {&Combo12, &Label51, 1900, 880, "月"},
                                             {&Combo13, &Label52, 3100, 880, "日"},
                                             {&Combo14, &Label53, 700, 1300, "年"},
                                             {&Combo15, &Label54, 1900, 1300, "月"},
                                             {&Combo16, &Label55, 3100, 1300, "日"}}) {
    // For the first box this gives 700 to 1560, with its unit from 1580 to 1880 and the next box
    // at 1900.
    put(*combo, &Picture29, left, top, 860, 300);
    label(*unit, &Picture29, left + 880, top + 20, 300, cap);
  }
  label(Label56, &Picture29, 60, 1760, 1150, "Excel形式");
  // An empty field ending at 4595, directly before the button for the previous output date at
  // 4660.
  label(Label47, &Picture29, 3680, 1760, 915, "");
  button(Command82, &Picture29, 1260, 1740, 1400, "文字列 ＠");
  button(Command81, &Picture29, 4660, 1740, 1400, "前回出力日");
  button(Command44, &Picture29, 60, 2300, 1000, "開 始");
  button(Command45, &Picture29, 1120, 2300, 1000, "閉じる");
  button(Command83, &Picture29, 2180, 2300, 700, "説明");
  Picture29.confirmControls = {&Command44};

  // Report clean-up panel.
  panel(Picture41, 2160, 1200, 5000, 1400, 0xFFE0C0);
  label(Label86, &Picture41, 60, 60, 4880, "不要報告書Excel削除");
  Label86.backColor = colour::title;
  // Takes a size in the unit shown by the label to its right.
  put(Text8, &Picture41, 60, 460, 1200, 320);
  Text8.backColor = colour::recommended;
  label(Label3, &Picture41, 1300, 480, 800, "Kbite");
  button(Command72, &Picture41, 60, 940, 1000, "実行");
  button(Command73, &Picture41, 1120, 940, 1000, "閉じる");
  button(Command74, &Picture41, 2180, 940, 700, "説明");

  panel(Picture34, 4560, 1800, 4000, 2000, 0xFFE0C0);
}

// Called once, after layOut(). Every handler captures this object, and a control not named here
// does nothing when clicked. Handlers only forward to a method, apart from the one for leaving
// Text1.
void HistoryEntryScreen::wireEvents() {
  Command4.onClick = [this] { Command4_Click(); };
  closeControl = &Command4;  // the title bar's close asks as "終 了" does
  // Two events work together here: opening the list selects the worker-count cell, and choosing a
  // line stores the count and computes the labour cost.
  Combo7.onDropDown = [this] { Combo7_DropDown(); };
  Combo7.onClick = [this] { Combo7_Click(); };
  Picture16.onClick = [this] { Picture16_Click(); };
  // The machine-number panel has no close button: a click on its ground closes it, so Escape does.
  Picture2.escapeControl = &Picture16;
  // Attached to the inner picture because it covers Picture38 completely.
  Picture37.onClick = [this] { Picture37_Click(); };

  // Work time and labour, spare parts, detail texts, caption renaming.
  sf5Grid7.onClick = [this] { sf5Grid7_Click(); };
  sf5grid5.onClick = [this] { sf5grid5_Click(); };
  sf5grid8.onClick = [this] { sf5grid8_Click(); };
  // The key goes in by reference, so a handler is able to change it as well as read it.
  Text2.onKeyPress = [this](int& keyAscii) { Text2_KeyPress(keyAscii); };
  Command37.onClick = [this] { Command37_Click(); };
  Command38.onClick = [this] { Command38_Click(); };
  MSFlexGrid4.onClick = [this] { MSFlexGrid4_Click(); };
  MSFlexGrid5.onClick = [this] { MSFlexGrid5_Click(); };
  MSFlexGrid6.onClick = [this] { MSFlexGrid6_Click(); };
  Text4.onKeyPress = [this](int& keyAscii) { Text4_KeyPress(keyAscii); };
  // The three label clicks belong to caption renaming, as do those on the headings below, which is
  // why these labels are wired like buttons.
  Label39.onClick = [this] { Label39_Click(); };
  Label40.onClick = [this] { Label40_Click(); };
  Label41.onClick = [this] { Label41_Click(); };
  Label59.onClick = [this] { Label59_Click(); };
  Label34.onClick = [this] { Label34_Click(); };
  Label35.onClick = [this] { Label35_Click(); };
  Label33.onClick = [this] { Label33_Click(); };
  Label9.onClick = [this] { Label9_Click(); };
  Label68.onClick = [this] { Label68_Click(); };
  Label36.onClick = [this] { Label36_Click(); };
  Label31.onClick = [this] { Label31_Click(); };
  Text5.onKeyPress = [this](int& keyAscii) { Text5_KeyPress(keyAscii); };
  Text6.onKeyPress = [this](int& keyAscii) { Text6_KeyPress(keyAscii); };
  // Date and time panels and the two date-time grids.
  Command9.onClick = [this] { Command9_Click(); };
  Command64.onClick = [this] { Command64_Click(); };
  Command8.onClick = [this] { Command8_Click(); };
  Command13.onClick = [this] { Command13_Click(); };
  Command80.onClick = [this] { Command80_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  sf5grid4.onClick = [this] { sf5grid4_Click(); };
  // Both date-time grids use the one date panel and the one time panel, so the handlers of those
  // panels serve either grid.
  MSFlexGrid1.onClick = [this] { MSFlexGrid1_Click(); };
  // Paging, registration, completion, report numbers and their clean-up.
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command21.onClick = [this] { Command21_Click(); };
  Command23.onClick = [this] { Command23_Click(); };
  Command24.onClick = [this] { Command24_Click(); };
  // The strips are wired like controls because a click on empty ground is a way to close an open
  // editor.
  Picture130.onClick = [this] { Picture130_Click(); };
  Picture18.onClick = [this] { Picture18_Click(); };
  Picture3.onClick = [this] { Picture3_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Label19.onClick = [this] { Label19_Click(); };
  Command34.onClick = [this] { Command34_Click(); };
  Label38.onClick = [this] { Label38_Click(); };
  Text3.onKeyPress = [this](int& key) { Text3_KeyPress(key); };
  Command71.onClick = [this] { Command71_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  Label30.onClick = [this] { Label30_Click(); };
  Text8.onKeyPress = [this](int& key) { Text8_KeyPress(key); };
  Command72.onClick = [this] { Command72_Click(); };
  Command73.onClick = [this] { Command73_Click(); };
  Command74.onClick = [this] { Command74_Click(); };
  // Field grids, pick list and one-line texts (history_equipment_grids.cpp, history_work_grid.cpp,
  // history_pick_list.cpp, history_one_line_texts.cpp).
  SF5grid1.onClick = [this] { SF5grid1_Click(); };
  SF5Grid2.onClick = [this] { SF5Grid2_Click(); };
  Command48.onClick = [this] { Command48_Click(); };
  SF5Grid3.onClick = [this] { SF5Grid3_Click(); };
  // The two call-out answers are chosen by their squares; the words beside them have no handler.
  Label60.onClick = [this] { Label60_Click(); };
  Label61.onClick = [this] { Label61_Click(); };
  List1.onClick = [this] { List1_Click(); };
  Command70.onClick = [this] { Command70_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command75.onClick = [this] { Command75_Click(); };
  Command56.onClick = [this] { Command56_Click(); };
  Text10.onKeyPress = [this](int& keyAscii) { Text10_KeyPress(keyAscii); };
  // Leaving the box has its own handler besides the key handler, so text can be dealt with without
  // Enter.
  Text10.onLeave = [this] { Text10_Leave(); };
  // The arrow keys in the boxes typed for the pick list move its chosen line; Enter takes it.
  for (screen::TextBox* box : {&Text10, &Text2, &Text1}) box->choices = &List1;
  sf5grid6.onClick = [this] { sf5grid6_Click(); };
  MSFlexGrid3.onClick = [this] { MSFlexGrid3_Click(); };
  Text1.onKeyPress = [this](int& keyAscii) { Text1_KeyPress(keyAscii); };
  // The list closes only when storeOneLineText returns true; otherwise it stays open over the
  // page.
  Text1.onLeave = [this] {
    // Kept as Enter keeps it, without moving on to the next line.
    if (storeOneLineText()) Picture1.visible = false;
  };

  // Equipment part and ledger link, survey, calendar reflection, same-work machines.
  Command16.onClick = [this] { Command16_Click(); };
  Command79.onClick = [this] { Command79_Click(); };
  Command58.onClick = [this] { Command58_Click(); };
  Command29.onClick = [this] { Command29_Click(); };
  Command18.onClick = [this] { Command18_Click(); };
  Command26.onClick = [this] { Command26_Click(); };
  Command35.onClick = [this] { Command35_Click(); };
  Command42.onClick = [this] { Command42_Click(); };
  Command43.onClick = [this] { Command43_Click(); };
  Label23.onClick = [this] { Label23_Click(); };
  Command15.onClick = [this] { Command15_Click(); };
  Label24.onClick = [this] { Label24_Click(); };
  Command60.onClick = [this] { Command60_Click(); };
  Command49.onClick = [this] { Command49_Click(); };
  Command50.onClick = [this] { Command50_Click(); };
  Command65.onClick = [this] { Command65_Click(); };
  MSFlexGrid12.onClick = [this] { MSFlexGrid12_Click(); };
  Label81.onClick = [this] { Label81_Click(); };
  Command66.onClick = [this] { Command66_Click(); };
  Command68.onClick = [this] { Command68_Click(); };
  Command67.onClick = [this] { Command67_Click(); };
  // Specification panel, reverse lookups, hand-over and URL link, explanations, workbook output
  // options, cache label (history_spec_panel.cpp, history_reverse_lookup.cpp, history_handover.cpp,
  // history_explanations.cpp, history_workbook_output.cpp, history_cache_label.cpp).
  Command62.onClick = [this] { Command62_Click(); };
  MSFlexGrid11.onClick = [this] { MSFlexGrid11_Click(); };
  Text7.onKeyPress = [this](int& keyAscii) { Text7_KeyPress(keyAscii); };
  Command55.onClick = [this] { Command55_Click(); };
  Command54.onClick = [this] { Command54_Click(); };
  Command59.onClick = [this] { Command59_Click(); };
  Label67.onClick = [this] { Label67_Click(); };
  Command63.onClick = [this] { Command63_Click(); };
  // Command41 and Command47 lie on the same spot in the pick-list panel, so the visible one
  // decides whether the history or the ledger is searched.
  Command41.onClick = [this] { Command41_Click(); };
  Command47.onClick = [this] { Command47_Click(); };
  MSFlexGrid7.onClick = [this] { MSFlexGrid7_Click(); };
  Picture27.onClick = [this] { Picture27_Click(); };
  Picture28.onClick = [this] { Picture28_Click(); };
  Command40.onClick = [this] { Command40_Click(); };
  Command46.onClick = [this] { Command46_Click(); };
  Command61.onClick = [this] { Command61_Click(); };
  // The list, analysis and daily-report handlers unload this screen from inside its own click
  // event. They do so as their last step, and nothing that uses the screen may be added after it.
  Command7.onClick = [this] { Command7_Click(); };
  Command30.onClick = [this] { Command30_Click(); };
  Command32.onClick = [this] { Command32_Click(); };
  Command28.onClick = [this] { Command28_Click(); };
  Command17.onClick = [this] { Command17_Click(); };
  MSFlexGrid2.onClick = [this] { MSFlexGrid2_Click(); };
  Command33.onClick = [this] { Command33_Click(); };
  Command77.onClick = [this] { Command77_Click(); };
  // The address is taken by this key handler only; unlike Text1 and Text10 the box has no handler
  // for leaving it.
  Text9.onKeyPress = [this](int& keyAscii) { Text9_KeyPress(keyAscii); };
  Command69.onClick = [this] { Command69_Click(); };
  Command84.onClick = [this] { Command84_Click(); };
  Command76.onClick = [this] { Command76_Click(); };
  Command25.onClick = [this] { Command25_Click(); };
  Command14.onClick = [this] { Command14_Click(); };
  Command39.onClick = [this] { Command39_Click(); };
  Command27.onClick = [this] { Command27_Click(); };
  Command12.onClick = [this] { Command12_Click(); };
  Command22.onClick = [this] { Command22_Click(); };
  Command31.onClick = [this] { Command31_Click(); };
  Command36.onClick = [this] { Command36_Click(); };
  Label58.onClick = [this] { Label58_Click(); };
  Label71.onClick = [this] { Label71_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  // Only the start row of the output period reacts to a choice; Combo14 to Combo16 get no handler
  // here.
  Combo11.onClick = [this] { Combo11_Click(); };
  Combo12.onClick = [this] { Combo12_Click(); };
  Combo13.onClick = [this] { Combo13_Click(); };
  // The four squares in their order on the screen, from the occurrence date to the end of work;
  // their captions are not clickable.
  Label79.onClick = [this] { Label79_Click(); };
  Label80.onClick = [this] { Label80_Click(); };
  Label75.onClick = [this] { Label75_Click(); };
  Label76.onClick = [this] { Label76_Click(); };
  Command82.onClick = [this] { Command82_Click(); };
  Command81.onClick = [this] { Command81_Click(); };
  Command44.onClick = [this] { Command44_Click(); };
  Command45.onClick = [this] { Command45_Click(); };
  Command83.onClick = [this] { Command83_Click(); };
  // Two plain captions, the screen title and the pick-list title, also react to clicks.
  Label1.onClick = [this] { Label1_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
}

}  // namespace history
