// Design state of the analysis conditions screen: the places, sizes, captions and colours of its
// controls, the table of the aggregation keys, and the wiring of the events.
#include <initializer_list>
#include <vector>

#include "analysis/analysis_screen.h"
#include "analysis/analysis_texts.h"
#include "screen/layout.h"
#include "screen/palette.h"
#include "store/messages.h"

namespace analysis {

namespace {

constexpr screen::Color kWindow = screen::palette::background;
constexpr screen::Color kYellowText = 0x00FFFF;
constexpr screen::Color kWhiteText = 0xFFFFFF;
// The same values as kItemOneCaption and kItemTwoCaption in analysis_load.cpp, so that a key
// button has the colour of the grid caption its choice appears beside; change them together.
constexpr screen::Color kItemOne = 0xFFC0C0;
constexpr screen::Color kItemTwo = 0xFFCC99;
constexpr screen::Color kNotice = 0x400040;

// The steps leave gaps of 120 across and 80 down between buttons; three columns end at 120 + 2 *
// 2520 + 2400 = 7560, inside the 7800 wide Picture2.
constexpr int kKeyWidth = 2400, kKeyHeight = 540, kKeyStepX = 2520, kKeyStepY = 620;

// The height is fixed at 360; a caller that needs another height or font size sets it afterwards,
// as layOutTopRow does for Label1. Labels outside the panels are passed a null panel.
void title(screen::Label& l, screen::PictureBox* in, int left, int top, int width, std::string_view text) {
  screen::placeLabel(l, in, left, top, width, 360, text);
  l.backColor = screen::palette::titleStrip;
  l.foreColor = kYellowText;
  l.alignment = 2;
  l.fontBold = true;
}

void captionLabel(screen::Label& l, screen::PictureBox* in, int left, int top, int width,
                  std::string_view text) {
  screen::placeLabel(l, in, left, top, width, 300, text);
  l.backColor = screen::palette::panel;
}

// A small box of an option pair, clickable, beside its caption.
void optionBox(screen::Label& box, screen::PictureBox* in, int left, int top) {
  screen::placeLabel(box, in, left, top, 240, 240, "");
  box.borderStyle = 1;
  // White is the unlit state; lightOption later recolours the boxes of a pair, one lit and the
  // other white.
  box.backColor = screen::palette::white;
  box.choiceByKeys = true;
}

// One option of a pair: its box and the caption beside it.
struct Option {
  // References to the screen's own labels, so the copies made for the loop in optionPanel still
  // place the real controls.
  screen::Label& box;
  screen::Label& caption;
  std::string_view text;
};

// A panel with an option pair, one above the other.
void optionPanel(screen::PictureBox& p, screen::PictureBox* in, int top, Option first, Option second) {
  screen::place(p, in, 120, top, 4560, 780);
  p.backColor = screen::palette::panel;
  int y = 90;
  for (const Option& o : {first, second}) {
    optionBox(o.box, &p, 120, y);
    // The caption is 60 taller than the box, so it starts 30 higher to share its centre: box 90 to
    // 330, caption 60 to 360, both centred on 210.
    captionLabel(o.caption, &p, 480, y - 30, 2400, o.text);
    y += 330;
  }
}

void panel(screen::PictureBox& p, int width, int height, screen::Color color) {
  p.width = width;
  p.height = height;
  p.backColor = color;
}

void grid(screen::Grid& g, screen::PictureBox* in, int left, int top, int width, int height) {
  screen::place(g, in, left, top, width, height);
  // With no fixed cells, row 0 and column 0 are ordinary ones: sf6grid1_Click takes a click in
  // column 0 as one on a caption.
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.backColor = screen::palette::white;
}

}  // namespace

// The two key tables must be filled before layOutKeyPanel and wireEvents, which walk them to place
// the buttons and attach the clicks. Whatever depends on the settings or the history comes later,
// in Form_Load.
AnalysisScreen::AnalysisScreen(store::AppServices& app)
    : Form(std::string(store::window::analysis)), app_(app) {
  caption = text::designCaption;
  width = 18720;
  height = 9960;
  backColor = kWindow;
  // An entry holds the button, its key, the index of its history title, the column recorded for
  // the run and the scope. With {&Command10, 5, 11, 9, 1} the button takes title 11 as its
  // caption, and a click records key 5, column 9 and scope 1, which lights Label21.
  itemOneKeys_ = {{&Command7, 1, 8, 6, 0},     {&Command8, 2, 9, 7, 0},     {&Command9, 3, 10, 8, 0},
                  {&Command6, 4, 35, 24, 0},   {&Command10, 5, 11, 9, 1},   {&Command11, 6, 12, 10, 1},
                  {&Command12, 7, 13, 11, 1},  {&Command13, 8, 14, 12, 1},  {&Command14, 9, 15, 13, 1},
                  {&Command16, 10, 17, 14, 0}, {&Command17, 11, 18, 15, 0}, {&Command15, 12, 31, 20, 0},
                  {&Command5, 13, 67, 33, 0},  {&Command33, 14, 32, 21, 0}, {&Command34, 15, 33, 22, 0},
                  {&Command35, 16, 34, 23, 0}};
  // Keys 43 to 52 stay clear of the item ① keys 1 to 16, as both kinds are recorded in the same
  // analysisItemKey. A title index of -1 means no history title: Command26 and Command2 keep the
  // captions that layOutKeyPanel gives them.
  itemTwoKeys_ = {{&Command26, 43, -1, 29, 0}, {&Command32, 44, 82, 7, 1},  {&Command18, 45, 19, 16, 0},
                  {&Command20, 46, 22, 19, 0}, {&Command23, 47, 53, 31, 1}, {&Command1, 48, 54, 32, 0},
                  {&Command2, 49, -1, 30, 0},  {&Command19, 50, 21, 18, 0}, {&Command21, 51, 47, 28, 1},
                  {&Command22, 52, 48, 29, 1}};
  layOutTopRow();
  layOutConditionPanel();
  layOutKeyPanel();
  layOutLocationPanel();
  layOutPeriodPanel();
  wireEvents();
}

void AnalysisScreen::layOutTopRow() {
  title(Label1, nullptr, 120, 240, 3000, "各種解析・集計");
  Label1.height = 420;
  Label1.fontSize = 12;
  captionLabel(Label4, nullptr, 3360, 300, 1800, "履歴データ件数");
  Label4.backColor = kWindow;
  screen::placeLabel(Label10, nullptr, 5160, 300, 1200, 300, "");
  Label10.borderStyle = 1;
  Label10.backColor = screen::palette::white;
  Label10.alignment = 1;
  screen::placeLabel(Label6, nullptr, 6480, 300, 1000, 300, "");
  Label6.backColor = kNotice;
  Label6.foreColor = kWhiteText;
  screen::placeButton(Command24, nullptr, 7680, 240, 975, 420, "説明");
  Command24.backColor = screen::palette::helpButton;
}

void AnalysisScreen::layOutConditionPanel() {
  panel(Picture4, 4920, 8400, screen::palette::panel);
  Picture4.move(120, 840);
  title(Label8, &Picture4, 120, 120, 4560, "集計条件");
  // The heights follow the rows that setUpConditionGrid makes, 400 each plus 40: 2 rows give 840,
  // 1 row 440, 4 rows 1640. A caption added there needs a taller grid here.
  grid(MSFlexGrid1, &Picture4, 120, 600, 3780, 840);
  grid(sf6grid2, &Picture4, 120, 1560, 3780, 440);
  grid(MSFlexGrid2, &Picture4, 120, 2120, 3780, 440);
  grid(sf6grid1, &Picture4, 120, 2760, 3780, 1640);
  // Under one heading, which names none of them alone.
  MSFlexGrid1.spokenAs = "集計期間";
  sf6grid2.spokenAs = "集計項目①";
  MSFlexGrid2.spokenAs = "集計項目②";
  sf6grid1.spokenAs = "集計階層";

  // The boxes of a pair stand at 90 and 420 in the order given; of each option just the box, not
  // the caption, gets a click handler in wireEvents.
  optionPanel(Picture8, &Picture4, 4560, {Label20, Label14, "全件名抽出"},
              {Label21, Label7, "故障件名のみ抽出"});
  optionPanel(Picture7, &Picture4, 5460, {Label23, Label16, "未完件名含む"},
              {Label24, Label19, "未完了件名除き"});

  screen::place(Picture3, &Picture4, 120, 6360, 4560, 1020);
  Picture3.backColor = screen::palette::panel;
  captionLabel(Label2, &Picture3, 120, 120, 2100, "グラフワースト設定");
  screen::place(Combo3, &Picture3, 2280, 90, 900, 330);
  captionLabel(Label26, &Picture3, 120, 570, 1300, "グラフ形式");
  optionBox(Label27, &Picture3, 1500, 600);
  captionLabel(Label25, &Picture3, 1800, 570, 800, "標準");
  optionBox(Label28, &Picture3, 2700, 600);
  captionLabel(Label9, &Picture3, 3000, 570, 800, "３D");

  screen::placeButton(Command30, &Picture4, 120, 7620, 1440, 600, "解析開始");
  screen::placeButton(Command31, &Picture4, 1680, 7620, 1440, 600, "取り消し");
  screen::placeButton(Command50, &Picture4, 3240, 7620, 1440, 600, "閉じる");
  Picture4.confirmControls = {&Command30};
}

void AnalysisScreen::layOutKeyPanel() {
  panel(Picture2, 7800, 7560, screen::palette::panel);
  Picture2.move(5160, 840);
  title(Label5, &Picture2, 120, 120, 7560, "集計項目①");
  // The two extra items come last, so that hiding them leaves no gap; the second has a button of
  // its own but no key.
  std::vector<screen::CommandButton*> itemOne;
  // With 15 other keys, Command5 lands at index 15 and Command36 at 16: row 5, top 600 + 5 * 620 =
  // 3700, in the first two columns. Their bottom, 4240, stays above the item ② heading at 4440.
  for (const KeyButton& b : itemOneKeys_)
    if (b.button != &Command5) itemOne.push_back(b.button);
  itemOne.push_back(&Command5);
  itemOne.push_back(&Command36);
  int k = 0;
  for (screen::CommandButton* b : itemOne) {
    screen::placeButton(*b, &Picture2, 120 + k % 3 * kKeyStepX, 600 + k / 3 * kKeyStepY, kKeyWidth,
                        kKeyHeight, "");
    b->backColor = kItemOne;
    ++k;
  }

  title(Label3, &Picture2, 120, 4440, 7560, "集計項目②");
  k = 0;
  for (const KeyButton& b : itemTwoKeys_) {
    screen::placeButton(*b.button, &Picture2, 120 + k % 3 * kKeyStepX, 4920 + k / 3 * kKeyStepY, kKeyWidth,
                        kKeyHeight, "");
    b.button->backColor = kItemTwo;
    ++k;
  }
  Command26.caption = "作業件数";
  Command2.caption = "作業工賃";
}

void AnalysisScreen::layOutLocationPanel() {
  panel(Picture9, 5400, 8820, screen::palette::panel);
  Picture9.move(13080, 420);
  title(Label13, &Picture9, 120, 120, 5160, "設備情報");
  screen::place(sf6grid3, &Picture9, 120, 600, 3300, 8040);
  sf6grid3.setFixedCols(0);
  sf6grid3.backColor = screen::palette::white;
  // The caption given at load is also data: Command4_Click writes it into the level grid, and
  // forgetStaleWholeLevel compares the cell with it.
  screen::placeButton(Command4, &Picture9, 3540, 600, 1740, 600, "");
  Command4.backColor = 0xFFFFC0;
  screen::placeButton(Command27, &Picture9, 3540, 1320, 1740, 600, "説明");
  Command27.backColor = screen::palette::helpButton;
  screen::placeButton(Command3, &Picture9, 3540, 2040, 1740, 600, "閉じる");
}

void AnalysisScreen::layOutPeriodPanel() {
  panel(Picture10, 4800, 1920, screen::palette::panel);
  // Lies across Picture4, which ends at 5040, and Picture2; Form_Load hides it until a click on
  // the year or month row of MSFlexGrid1.
  Picture10.move(4660, 3120);
  title(Label11, &Picture10, 120, 120, 4560, "集計開始年月");
  screen::place(Combo1, &Picture10, 240, 660, 1200, 330);
  captionLabel(Label18, &Picture10, 1500, 690, 400, "年");
  screen::place(Combo2, &Picture10, 2040, 660, 900, 330);
  captionLabel(Label17, &Picture10, 3000, 690, 400, "月");
  screen::placeButton(Command28, &Picture10, 120, 1200, 1440, 540, "決　定");
  screen::placeButton(Command29, &Picture10, 1680, 1200, 1440, 540, "閉じる");
  screen::placeButton(Command25, &Picture10, 3240, 1200, 1440, 540, "前回出力");

  panel(Picture6, 3600, 600, kNotice);
  Picture6.move(7440, 7680);
  screen::placeLabel(Label15, &Picture6, 120, 150, 3360, 300, " Excel解析出力中　");
  Label15.backColor = kNotice;
  Label15.foreColor = kYellowText;
}

// The handlers hold this, so the screen must stay at its address for as long as they can fire.
void AnalysisScreen::wireEvents() {
  Command31.onClick = [this] { Command31_Click(); };
  Command30.onClick = [this] { Command30_Click(); };
  Command24.onClick = [this] { Command24_Click(); };
  Command27.onClick = [this] { Command27_Click(); };
  Command28.onClick = [this] { Command28_Click(); };
  Command25.onClick = [this] { Command25_Click(); };
  Command29.onClick = [this] { Command29_Click(); };
  Label20.onClick = [this] { Label20_Click(); };
  Label21.onClick = [this] { Label21_Click(); };
  Label23.onClick = [this] { Label23_Click(); };
  Label24.onClick = [this] { Label24_Click(); };
  Label27.onClick = [this] { Label27_Click(); };
  Label28.onClick = [this] { Label28_Click(); };
  // The handler keeps a copy of the button's pointer, not the table entry; chooseItemOne finds the
  // entry again by that address.
  for (const KeyButton& b : itemOneKeys_)
    b.button->onClick = [this, button = b.button] { chooseItemOne(*button); };
  for (const KeyButton& b : itemTwoKeys_)
    b.button->onClick = [this, button = b.button] { chooseItemTwo(*button); };
  sf6grid2.onClick = [this] { sf6grid2_Click(); };
  MSFlexGrid2.onClick = [this] { MSFlexGrid2_Click(); };
  sf6grid1.onClick = [this] { sf6grid1_Click(); };
  sf6grid3.onClick = [this] { sf6grid3_Click(); };
  MSFlexGrid1.onClick = [this] { MSFlexGrid1_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command50.onClick = [this] { Command50_Click(); };
  closeControl = &Command50;  // the title bar's close goes back to the history screen as "閉じる" does
}

}  // namespace analysis
