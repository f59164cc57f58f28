// The design state of the mail, plan and search window and the wiring of its events.
#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "screen/layout.h"
#include "store/messages.h"

namespace mail {

namespace {

constexpr screen::Color kWhite = 0xFFFFFF;

}  // namespace

// The toggle of recipient k, counted from 1: k = 1 gives Label30, k = 2 gives Label1 and k = 8
// gives Label7. The index is not checked, so callers must keep k within 1..8. The result refers to
// a member of this window.
screen::Label& SearchWindow::recipientToggle(int k) {
  screen::Label* toggles[] = {&Label30, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
  return *toggles[k - 1];
}

// Builds the state shared by every opening: places the controls in their panels, sets captions and
// colours, then attaches the handlers. No face is chosen here, so face_ stays None and openedFor_
// is not filled. The handlers capture this, so the window must outlive any event its controls can
// still raise.
SearchWindow::SearchWindow(store::AppServices& app)
    : Form(std::string(store::window::searchAndMail)), app_(app) {
  caption = std::string(text::designCaption);
  width = 5680;
  height = 4800;

  // Mail face: the recipients grid with its toggles over the send strip or the edit strip.
  for (screen::PictureBox* p : {&Picture46, &Picture34, &Picture24, &Picture41, &Picture1}) {
    // The outer panels of the faces overlap at the same corner, so all start hidden and a face has
    // to be made visible explicitly.
    p->move(0, 0);
    p->visible = false;
    p->borderStyle = 0;
  }
  Picture46.move(0, 0, 5680, 4760);
  screen::place(Picture47, &Picture46, 0, 0, 5640, 4060);
  screen::place(MSFlexGrid10, &Picture47, 480, 120, 4545, 2895);
  // With no heading row, grid row r holds recipient r + 1; the edit and register steps count rows
  // 0..7 on that basis.
  MSFlexGrid10.setFixedRows(0);
  // One top per recipient, in steps of 360 and 340 by turns, which keeps the column of toggles
  // beside the grid's rows.
  constexpr int kToggleTops[] = {180, 540, 880, 1240, 1580, 1940, 2280, 2640};
  for (int k = 1; k <= 8; ++k) {
    screen::Label& t = recipientToggle(k);
    screen::place(t, &Picture47, 120, kToggleTops[k - 1], 240, 240);
    t.backColor = kWhite;
    t.borderStyle = 1;
    // k is captured by value, so each toggle keeps its own number after the loop has moved on.
    t.onClick = [this, k] { recipientToggle_Click(k); };
  }
  // Starts over the address cell of the first row; placeAddressEditBox later changes the top to
  // follow the current row.
  screen::place(Text3, &Picture47, 900, 140, 4000, 330);
  Text3.visible = false;
  Text3.backColor = 0xF5F0FF;
  screen::place(Picture8, &Picture47, 120, 3120, 5055, 600);
  // Both strips take the same rectangle, so only one may be visible: MSFlexGrid10_Click brings up
  // this one and leaveAddressEdit brings back Picture8.
  screen::place(Picture7, &Picture47, 120, 3120, 5055, 600);
  Picture7.visible = false;
  struct Button {
    screen::CommandButton& b;
    screen::PictureBox& strip;
    std::string_view caption;
    int left;
  };
  // Buttons 1200 wide stand 1240 apart, leaving gaps of 40. The edit strip begins at the second
  // position, 1300, because the lamp Label11 occupies the first.
  const Button buttons[] = {{Command3, Picture8, "送　信", 60},  {Command2, Picture8, "全て選択", 1300},
                            {Command9, Picture8, "終 了", 2540}, {Command80, Picture8, "説明", 3780},
                            {Command1, Picture7, "登 録", 1300}, {Command7, Picture7, "削 除", 2540},
                            {Command8, Picture7, "閉じる", 3780}};
  for (const Button& b : buttons) {
    screen::place(b.b, &b.strip, b.left, 60, 1200, 480);
    b.b.caption = std::string(b.caption);
  }
  screen::place(Label11, &Picture7, 400, 200, 195, 195);
  Label11.backColor = kWhite;
  Label11.borderStyle = 1;

  layOutPlanFace();

  // Equipment list.
  Picture41.move(0, 0, 9900, 10100);
  screen::place(Label74, &Picture41, 120, 120, 1500, 330);
  Label74.caption = std::string(text::equipmentTitle);
  screen::place(Label73, &Picture41, 1800, 120, 1500, 330);
  screen::place(Picture44, &Picture41, 120, 540, 9540, 600);
  const std::pair<screen::CommandButton*, std::string_view> bar[] = {{&Command72, "決 定"},
                                                                     {&Command4, "複 写"},
                                                                     {&Command74, "絞り込み"},
                                                                     {&Command71, "絞り込解除"},
                                                                     {&Command73, "閉じる"}};
  // This local hides the form's own left, so stepping it does not move the window. The buttons
  // land at 120, 1800, 3480, 5160 and 6840, each 1560 wide with a gap of 120.
  int left = 120;
  for (const auto& [b, c] : bar) {
    screen::place(*b, &Picture44, left, 60, 1560, 480);
    b->caption = std::string(c);
    left += 1680;
  }
  screen::place(f5Grid9, &Picture41, 120, 1260, 9540, 8280);

  // Location list.
  Picture1.move(0, 0, 3780, 7220);
  screen::place(Picture2, &Picture1, 0, 0, 3740, 7180);
  screen::place(Label9, &Picture2, 120, 60, 2200, 300);
  Label9.caption = std::string(text::locationTitle);
  screen::place(Label10, &Picture2, 2400, 60, 1200, 300);
  screen::place(Label8, &Picture2, 120, 420, 2200, 300);
  screen::place(Picture3, &Picture2, 2400, 420, 540, 300);
  screen::place(Picture4, &Picture2, 3000, 420, 540, 300);
  screen::place(MSFlexGrid1, &Picture2, 120, 780, 2560, 5640);
  screen::place(Picture28, &Picture2, 2800, 780, 740, 600);
  screen::place(Picture27, &Picture2, 2800, 1500, 740, 600);
  screen::place(Command5, &Picture2, 120, 6540, 1200, 480);
  Command5.caption = "閉じる";
  Picture1.escapeControl = &Command5;  // Escape closes the location list as its "閉じる" does
  screen::place(Command34, &Picture2, 1440, 6540, 1200, 480);
  Command34.caption = "説明";
  // The item before and after, the next page and the first.
  screen::markPictureButton(previousItemMark, Picture3, "＜", screen::spoken::previousColumn);
  screen::markPictureButton(nextItemMark, Picture4, "＞", screen::spoken::nextColumn);
  screen::markPictureButton(nextPageMark, Picture28, "▼", screen::spoken::nextPage);
  screen::markPictureButton(firstPageMark, Picture27, "▲", screen::spoken::firstPage);

  // Events.
  Command34.onClick = [this] { Command34_Click(); };
  Command80.onClick = [this] { Command80_Click(); };
  f5Grid9.onClick = [this] { f5Grid9_Click(); };
  Command74.onClick = [this] { Command74_Click(); };
  Command71.onClick = [this] { Command71_Click(); };
  Command72.onClick = [this] { Command72_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command73.onClick = [this] { Command73_Click(); };
  MSFlexGrid1.onClick = [this] { MSFlexGrid1_Click(); };
  Picture3.onClick = [this] { Picture3_Click(); };
  Picture4.onClick = [this] { Picture4_Click(); };
  Picture28.onClick = [this] { Picture28_Click(); };
  Picture27.onClick = [this] { Picture27_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  MSFlexGrid10.onClick = [this] { MSFlexGrid10_Click(); };
  Text3.onKeyPress = [this](int& key) { Text3_KeyPress(key); };
  Command7.onClick = [this] { Command7_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Command8.onClick = [this] { Command8_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
}

// Needs openedFor_ to be set first, since the opener is looked up by it. With the opener at left
// 1000, an offset of 200 gives 1200; with no opener loaded, the offsets themselves become the
// position.
void SearchWindow::placeOverOpener(int leftOffset, int topOffset) {
  const screen::Form* opener = app_.screens().loadedWindow(openedFor_.opener);
  left = (opener ? opener->left : 0) + leftOffset;
  top = (opener ? opener->top : 0) + topOffset;
}

}  // namespace mail
