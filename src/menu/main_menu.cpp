/*
 * Builds and runs the main menu. The constructor places the controls and binds their handlers;
 * Form_Load then reads the per-PC and shared settings, fills the program state and paints squares
 * and buttons from them. A button that opens a screen goes through passGates and then openScreen,
 * which unloads the menu, so the load step runs again at the return. The option, special function
 * and administrator panels open through a chain of clicks whose position is kept in ioErrorState,
 * and the two code boxes compare what is typed with today's date.
 */
#include "menu/main_menu.h"

#include <algorithm>

#include "menu/edition.h"
#include "menu/login_codes.h"
#include "menu/menu_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "screen/palette.h"
#include "store/data_files.h"
#include "store/file_errors.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/simple_history_cache.h"
#include "store/sorted_files.h"
#include "store/text_routines.h"

namespace menu {

using screen::Buttons;
namespace client = store::client;
namespace shared = store::shared;

namespace {

constexpr screen::Color kMenuBackground = 0xF0E0D0;
constexpr screen::Color kPanelBackground = 0x400000;
constexpr screen::Color kFirstStartEdition = 0x400000;
constexpr screen::Color kLaterStartEdition = 0x701919;
constexpr screen::Color kLaterStartDate = 0xE1E4FF;

// The row pitch. A caption is made 30 lower than this, which keeps a small gap between
// neighbouring rows.
constexpr int kRowHeight = 330;
constexpr int kSquare = 240;

}  // namespace

MainMenu::MainMenu(store::AppServices& app) : Form(std::string(store::window::mainMenu)), app_(app) {
  // The layout comes first because it fills rows_, the list in which rowCaption looks up the
  // caption belonging to a square.
  layOut();
  drawHelpPictures();
  wireSwitches();
  wireHelp();

  // Each handler captures the form by pointer, so the form has to stay where it was built; the
  // controls of a moved menu would still call the old one.
  Picture1.onClick = [this] { Picture1_Click(); };
  Label4.onClick = [this] { Label4_Click(); };
  Label5.onClick = [this] { Label5_Click(); };
  Label51.onClick = [this] { Label51_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
  Label103.onClick = [this] { Label103_Click(); };
  Label9.onClick = [this] { Label9_Click(); };
  Label24.onClick = [this] { Label24_Click(); };
  Label58.onClick = [this] { Label58_Click(); };
  Label64.onClick = [this] { Label64_Click(); };
  Label6.onClick = [this] { Label6_Click(); };
  Picture6.onClick = [this] { Picture6_Click(); };
  Picture16.onClick = [this] { Picture16_Click(); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Combo3.onClick = [this] { Combo3_Click(); };
  Command14.onClick = [this] { Command14_Click(); };
  Command15.onClick = [this] { Command15_Click(); };
  Label101.onClick = [this] { Label101_Click(); };
  Text7.onKeyPress = [this](int& key) { Text7_KeyPress(key); };
  Text5.onKeyPress = [this](int& key) { Text5_KeyPress(key); };

  Command1.onClick = [this] { Command1_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  // The title bar's close acts as this button, so both ways out end in store::endProgram.
  closeControl = &Command6;
}

store::ProgramState& MainMenu::state() {
  return app_.state();
}

store::Context MainMenu::context() {
  return app_.context();
}

// ---------------------------------------------------------------------------------------------
// Design state

screen::Label& MainMenu::addLabel(std::string name, screen::PictureBox& panel, int left, int top, int width,
                                  int height, std::string_view caption) {
  // extraLabels_ owns the label. The reference returned stays good when the list grows, because
  // only the owning pointers move, not the labels.
  extraLabels_.push_back(std::make_unique<screen::Label>(*this, std::move(name)));
  return placeOnPanel(*extraLabels_.back(), panel, left, top, width, height, caption);
}

// Puts a caption at the left and its square at the right edge, and records the pair for
// rowCaption. Without a named label it makes one, owned by extraLabels_; a named one is a member
// that other methods address directly. In a panel 4800 wide the caption runs from 120 to 4320 and
// the square starts at 4380.
void MainMenu::placeRow(screen::PictureBox& panel, int top, int width, screen::Label& square,
                        std::string_view caption, bool shared, screen::Label* named) {
  screen::Label* text = named;
  if (!text) {
    extraLabels_.push_back(std::make_unique<screen::Label>(*this, square.name() + "Caption"));
    text = extraLabels_.back().get();
  }
  placeOnPanel(*text, panel, 120, top, width - kSquare - 360, kRowHeight - 30, caption);
  // The colour tells the reader whether the switch holds for all PCs or only for this one.
  text->foreColor = shared ? kSharedCaptionColor : kClientCaptionColor;
  square.container = &panel;
  square.move(width - kSquare - 180, top + 15, kSquare, kSquare);
  square.borderStyle = 1;
  rows_.push_back(Row{&square, text});
}

// Compares addresses, not names, and gives null for a square that no placeRow call has recorded.
// The layout step uses the result without a check, so it may ask only after the row has been
// placed.
screen::Label* MainMenu::rowCaption(const screen::Label& square) const {
  for (const Row& r : rows_)
    if (r.square == &square) return r.caption;
  return nullptr;
}

void MainMenu::layOut() {
  width = 19080;
  height = 10500;
  backColor = kMenuBackground;

  Picture1.move(40, 40, 18900, 10000);
  Picture1.backColor = kMenuBackground;
  Picture1.borderStyle = 0;
  auto inMenu = [this](screen::Control& c, int left, int top, int w, int h) {
    // Left and top count from the container's corner, so the container is part of the position.
    c.container = &Picture1;
    c.move(left, top, w, h);
  };

  inMenu(Picture10, 7000, 520, 6000, 720);
  Picture10.backColor = kMenuBackground;
  Picture10.borderStyle = 0;
  titleLabel.container = &Picture10;
  titleLabel.move(0, 60, 6000, 600);
  titleLabel.caption = "ORVA 設備保全管理システム";
  titleLabel.fontSize = 18;
  titleLabel.fontBold = true;
  titleLabel.alignment = 2;
  titleLabel.backColor = kMenuBackground;
  titleLabel.foreColor = 0x701919;

  inMenu(Picture3, 5300, 1380, 8400, 3100);
  Picture3.backColor = 0xFAF0E6;
  pictureText.container = &Picture3;
  pictureText.move(200, 1100, 8000, 900);
  pictureText.caption = "設備台帳　・　保全履歴　・　点検整備カレンダー　・　計画予定作業";
  pictureText.alignment = 2;
  pictureText.fontSize = 11;
  pictureText.backColor = Picture3.backColor;
  // Hot spots that look like the picture around them.
  for (screen::Label* spot : {&Label2, &Label103}) {
    spot->container = &Picture3;
    spot->backColor = Picture3.backColor;
  }
  Label2.move(240, 2300, 600, 600);
  Label103.move(7560, 2300, 600, 600);

  inMenu(Label4, 120, 120, 3000, 300);
  Label4.foreColor = kWhite;
  Label4.backColor = kLaterStartEdition;
  inMenu(Label5, 120, 480, 2000, 300);
  Label5.backColor = kLaterStartDate;
  Label5.alignment = 2;
  inMenu(Label58, 2180, 510, 240, 240);
  Label58.borderStyle = 1;
  Label58.backColor = kWhite;
  inMenu(Label24, 3300, 120, 1900, 300);
  Label24.caption = text::dataFolderHeading;
  Label24.backColor = kWhite;
  inMenu(Label18, 5250, 120, 8400, 300);
  Label18.backColor = kWhite;
  inMenu(Label51, 120, 9560, 3000, 300);
  inMenu(Label9, 18480, 9600, 240, 240);
  inMenu(Label7, 3300, 9560, 1300, 300);
  Label7.caption = text::viewOnlyMode;
  Label7.foreColor = 0x0000C0;
  inMenu(Picture2, 15000, 120, 1200, 840);

  // Main buttons at their design positions; the load step rearranges them.
  const struct {
    screen::CommandButton* button;
    std::string_view caption;
    int left, top, width;
  } buttons[] = {{&Command1, text::historyButton, 4680, 4680, 2340},
                 {&Command7, text::ledgerButton, 7080, 4680, 2340},
                 {&Command10, text::plannedWorkButton, 9480, 4680, 2340},
                 {&Command9, text::importButton, 11880, 4680, 2340},
                 {&Command2, text::settingsButton, 4680, 6680, 4740},
                 {&Command8, text::commonDocumentsButton, 9480, 6680, 2340},
                 {&Command6, text::endButton, 11880, 6680, 2325}};
  // The load step's layOutButtons overrides some of these places and widths with numbers of its
  // own, so a button moved here has to be moved there too.
  for (const auto& b : buttons) {
    inMenu(*b.button, b.left, b.top, b.width, 1935);
    b.button->caption = b.caption;
    b.button->fontSize = 12;
    b.button->fontBold = true;
  }

  // Explanation buttons (always shown) and the help frame.
  inMenu(Picture25, 120, 1080, 2920, 3135);
  Picture25.backColor = kMenuBackground;
  Picture25.borderStyle = 0;
  const struct {
    screen::CommandButton* button;
    std::string_view caption;
    int left, top;
  } help[] = {{&Command30, "説　明", 120, 1680},
              {&Command12, "運用事例", 1440, 1680},
              {&Command11, "ラインナップ", 120, 2160},
              {&Command19, "特殊機能説明", 120, 2640}};
  for (const auto& h : help) {
    h.button->container = &Picture25;
    h.button->move(h.left, h.top, 1260, 420);
    h.button->caption = h.caption;
    h.button->style = 1;
    h.button->backColor = screen::palette::helpButton;
  }
  inMenu(Picture13, 4500, 1000, 7000, 7600);
  Picture13.visible = false;
  Command18.container = &Picture13;
  Command18.move(840, 6800, 1575, 495);
  Command18.caption = "閉じる";
  for (screen::PictureBox* p : {&Picture16, &Picture21, &Picture22}) {  // sized where they are drawn
    p->container = &Picture13;
    p->visible = false;
  }

  // Option settings panel.
  const int optionWidth = 4800;
  inMenu(Picture20, 14000, 100, optionWidth, 3900);
  Picture20.backColor = kPanelBackground;
  addLabel("Picture20Title", Picture20, 120, 60, optionWidth - 240, 300, text::optionPanelTitle).foreColor =
      kWhite;
  // From here y is the top of the row placed last. Each call raises it before use, so a row can be
  // put in between without touching the others.
  int y = 420;
  placeRow(Picture20, y, optionWidth, Label11, "メール運用機能有無", true);
  placeRow(Picture20, y += kRowHeight, optionWidth, Label33, "点検表出力機能有無", true);
  placeRow(Picture20, y += kRowHeight, optionWidth, Label21, "作業日報出力機能有無", true);
  placeRow(Picture20, y += kRowHeight, optionWidth, Label61, "機器項目Max変更", true);
  placeRow(Picture20, y += kRowHeight, optionWidth, Label31, "設備詳細仕様登録機能有無", true);
  placeRow(Picture20, y += kRowHeight, optionWidth, Label83, "項目リストから表示か台帳検索抽出表示", true);
  placeRow(Picture20, y += kRowHeight, optionWidth, Label48, "保全履歴　職種逆引き履歴紐付け項目表示", true);
  addLabel("Picture20Network", Picture20, 120, y += kRowHeight + 60, optionWidth - 240, 300,
           text::networkHeading)
      .foreColor = kWhite;
  placeRow(Picture20, y += kRowHeight, optionWidth, Label32, "ﾈｯﾄﾜｰｸ回線ｽﾋﾟｰﾄﾞ調査（時間表示）", false);
  Command14.container = &Picture20;
  // y still holds the top of the last row, here 3120, so the button stands at 3120 + 330 + 60 =
  // 3510.
  Command14.move(optionWidth - 1500, y + kRowHeight + 60, 1320, 400);
  Command14.caption = "説　明";

  // User special functions panel.
  inMenu(Picture11, 14000, 100, optionWidth, 5700);
  Picture11.backColor = kPanelBackground;
  addLabel("Picture11Title", Picture11, 120, 60, optionWidth - 240, 300, text::specialPanelTitle).foreColor =
      kWhite;
  y = 400;
  addLabel("Picture11Templates", Picture11, 120, y, optionWidth - 240, 300, text::templatePersonalHeading)
      .foreColor = kWhite;
  placeRow(Picture11, y += kRowHeight, optionWidth, Label59, "点検表・報告書・設備仕様Excel削除", true);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label97, "設備仕様Excel個別出力", true);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label79, "保全履歴報告書に詳細仕様部追加", true);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label77, "設備台帳・履歴Excel出力個別化", true);
  // Raised on its own, because both the label and the box of this row are placed from it.
  y += kRowHeight;
  addLabel("Combo3Caption", Picture11, 120, y + 30, optionWidth - 1300, 300, text::specHeadingSetRow)
      .foreColor = kSharedCaptionColor;
  Combo3.container = &Picture11;
  Combo3.move(optionWidth - 1080, y, 900, 360);
  Combo3.style = 2;
  addLabel("Picture11Special", Picture11, 120, y += kRowHeight + 120, optionWidth - 240, 300,
           text::specialPanelTitle)
      .foreColor = kWhite;
  placeRow(Picture11, y += kRowHeight, optionWidth, Label123, "履歴同一作業機器のリスト選択方法", false);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label125, "同一作業機器枠の履歴全体複写", true);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label56, "同一作業機器設定 5また10機器", true);
  // Makes room for the count shown between caption and square: the caption now ends at 3900 and
  // Label116 starts at 3960.
  rowCaption(Label56)->width -= 420;
  Label116.container = &Picture11;
  Label116.move(Label56.left - 420, Label56.top, 360, kSquare);
  Label116.backColor = kPanelBackground;
  Label116.foreColor = kWhite;
  Label116.alignment = 1;
  placeRow(Picture11, y += kRowHeight, optionWidth, Label121, "リスト絞り込み枠スタート時設定方法", true);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label114, "次項・前項コマンドSw入れ替え", true);
  placeRow(Picture11, y += kRowHeight + 120, optionWidth, Label50, "説明釦非表示", false);
  placeRow(Picture11, y += kRowHeight, optionWidth, Label70, "履歴リスト設備リスト縮小方式変更", false);
  // The height follows from the last row, so added rows need no change here.
  Picture11.height = y + kRowHeight + 200;

  // Administrator area.
  const int adminWidth = 4100;
  inMenu(Picture6, 14800, 1000, adminWidth, 7200);
  Picture6.backColor = kPanelBackground;
  Picture17.container = &Picture6;
  Picture17.move(0, 0, adminWidth, 1180);
  Picture17.backColor = kPanelBackground;
  placeRow(Picture17, 120, adminWidth, Label45, "ユーザーロゴ", false);
  // The caption now ends at 1620, before the box at 1700. The Label44 row is narrowed in the same
  // way for its explanation button.
  rowCaption(Label45)->width = 1500;
  Combo1.container = &Picture17;
  Combo1.move(1700, 90, 1000, 360);
  Combo1.style = 2;
  // Label43 has a click handler of its own, so the row takes that member as its caption instead of
  // making a label.
  placeRow(Picture17, 120 + kRowHeight + 60, adminWidth, Label44, "管理者権限", false, &Label43);
  Command15.container = &Picture17;
  Command15.move(1700, 120 + kRowHeight + 30, 1000, 330);
  Command15.caption = "説　明";
  rowCaption(Label44)->width = 1500;
  Picture18.container = &Picture6;
  Picture18.move(0, 1180, adminWidth, 780);
  Picture18.backColor = kPanelBackground;
  placeRow(Picture18, 60, adminWidth, Label95, "設備画像フォルダー変更", false);
  placeRow(Picture18, 60 + kRowHeight, adminWidth, Label27, "原本ExcelFolder位置", false);
  Picture9.container = &Picture6;
  // The three panels are stacked: 1180 + 780 = 1960. A taller panel above has to push this one
  // down.
  Picture9.move(0, 1960, adminWidth, 5100);
  Picture9.backColor = kPanelBackground;
  y = 60;
  placeRow(Picture9, y, adminWidth, Label14, "全クライアント停止", true, &Label25);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label81, "登録・訂正機能無し・確認のみ", false, &Label80);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label63, "履歴,予定登録確認のみ特殊", false);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label108, "ログインパスワード", true, &Label107);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label89, "保全履歴URLリンク", true);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label86, "計画予定作業出力方法変更", true);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label75, "履歴登録時説明画像表示", true);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label42, "保全作業項目を2枠追加", true);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label65, "個別ユーザ  特別仕様変更", true, &Label64);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label93, "個別ユーザー機器番号確認", true, &Label6);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label53, "個別ユーザー登録機能変更", true, &Label52);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label29, "共通資料管理機能有無", false);
  placeRow(Picture9, y += kRowHeight, adminWidth, Label73, "作業依頼機能有無", true);
  Picture9.height = y + kRowHeight + 120;
  // Comes after the inner panel has its final height. Thirteen rows end with y = 60 + 12 * 330 =
  // 4020, which gives the inner panel 4470 and this one 1960 + 4470 + 60 = 6490.
  Picture6.height = Picture9.top + Picture9.height + 60;
  // The squares the system designs white; the others keep the button face.
  for (screen::Label* square : {&Label108, &Label95, &Label27}) square->backColor = kWhite;

  // Code boxes.
  inMenu(Picture12, 200, 8400, 4200, 900);
  Picture12.backColor = kPanelBackground;
  Label66.container = &Picture12;
  Label66.move(120, 60, 2400, 300);
  Label66.backColor = kPanelBackground;
  Label66.foreColor = kWhite;
  Text5.container = &Picture12;
  Text5.move(120, 420, 2400, 360);
  inMenu(Picture15, 4680, 8880, 4740, 600);
  Picture15.backColor = kPanelBackground;
  Label101.container = &Picture15;
  Label101.move(120, 150, 2200, 300);
  Label101.caption = text::loginBoxCaption;
  Label101.backColor = kPanelBackground;
  Label101.foreColor = kSharedCaptionColor;
  Text7.container = &Picture15;
  Text7.move(2400, 120, 2160, 360);

  for (screen::PictureBox* p : {&Picture6, &Picture11, &Picture12, &Picture15, &Picture20})
    p->visible = false;
}

// ---------------------------------------------------------------------------------------------
// Load step

bool MainMenu::isFirstStart() const {
  // Recognised by the missing data folder, not by the mark alone: a per-PC file that names a data
  // folder keeps it even without the mark, and one that names none could reach no data at all.
  return store::trimBlanks(app_.state().clientSettings[client::dataFolderPath]).empty();
}

// A new installation has no shared settings file yet; without one the first start could only
// end the program. It gets the default captions and every switch off, and the data files it
// lacks, without which no list could ever hold a word.
bool MainMenu::createDataFilesIfMissing() {
  store::ProgramState& s = state();
  const std::string sharedPath = s.clientFolder + std::string(store::fileName::sharedSettings);
  if (!platform::fileExists(sharedPath)) {
    // The defaults go into the program state first, since the save is given only the context and
    // takes the table from there.
    s.sharedSettings = store::defaultSharedSettings();
    store::saveSharedSettingsWithRetry(context());
    // The file's presence after the save decides. False leaves the first-start mark empty, and
    // dataFilesTried is still unset, so a later load can make the files once the shared file
    // exists.
    if (!platform::fileExists(sharedPath)) return false;  // the user went back to the menu
  }
  return makeMissingDataFiles();
}

// Stopped by another PC's long step, a full disk, ...: told once, and the first start stays
// unfinished, so the next start makes the rest rather than each of them waiting in turn now. Tried
// once a run: the menu's load runs again at each return to it. Stopped by another PC's hold, the
// files are owed: the first user event that finds the lock free makes them, quietly, and the lists
// show meanwhile as they are made.
bool MainMenu::makeMissingDataFiles() {
  store::ProgramState& s = state();
  // Set before the attempt, so that a refused one also counts as this run's only try.
  s.dataFilesTried = true;
  const std::optional<store::StepRefusal> refused = store::createMissingDataFiles(context());
  if (refused && refused->kind == store::StepFailure::OtherPcUpdating) {
    // Not a step to run again: the files follow by themselves, so the box says that instead.
    s.dataFilesOwed = s.dataFolder;
    store::ask(context(), store::msg::dataFilesOwed(), screen::Buttons::OK, store::title::notice);
  } else if (refused) {
    store::tellRefusal(context(), store::msg::dataFilesStep, *refused);
  }
  // Files that are only owed count as not made, so the first-start mark stays unset for them too.
  return !refused;
}

// Judges the state as it is at the call, so it has to follow each step that changes the data
// folder.
void MainMenu::paintDataFolderMarker() {
  Label58.backColor = store::dataFolderIsClientFolder(state()) ? kWhite : kDataFolderElsewhere;
}

// Runs at the start and at each return to the menu. The per-PC settings come first because they
// name the data folder; the shared settings are read after that, and squares, buttons and the
// login rule are set from both. Several steps depend on an earlier one having settled the folder,
// so the numbered order has to be kept.
void MainMenu::Form_Load() {
  store::ProgramState& s = state();
  const store::Context cx = context();

  // 1..3
  store::centerForm(*this, 200);
  s.editionText = editionText();
  Label4.caption = s.editionText;
  s.workArray[0] = app_.environment().computerName();
  s.recordCapacity = 50010;
  s.wordListLimit = 2100;
  s.calendarMonths = 240;
  width = 19080;
  Picture13.visible = false;
  hideMenuPanels();

  // 4..7
  s.clientFolder = store::normalizedFolder(app_.environment().programFolder());
  // File names are appended directly to the folder, so it must end in a slash; an empty folder
  // becomes "/".
  if (s.clientFolder.empty() || s.clientFolder.back() != '/') s.clientFolder += '/';
  store::loadClientSettings(s);
  // Asked once and kept: the block below fills in the data folder path, after which the same
  // question would be answered with no.
  const bool firstStart = isFirstStart();
  bool dataFilesMade = true;
  if (firstStart) {
    s.dataFolder = s.clientFolder;
    s.clientSettings[client::dataFolderPath] = s.clientFolder;
    dataFilesMade = createDataFilesIfMissing();
  }
  store::loadSharedSettingsWithRetry(cx);
  store::removeLeftoverTemporaryFiles(s);
  store::separateRecordFileBackups(s);

  // 8..10
  app_.screens().setMousePointer(screen::MousePointer::Default);
  s.listReturnPos = 0;
  s.ledgerListReturnPos = 0;
  // These are the places layOut gave the panels, so a change of position has to be made in both.
  Picture1.move(40, 40);
  Picture10.move(7000, 520);
  Picture3.move(5300, 1380);
  Picture6.move(14800, 1000);
  Picture20.move(14000, 100);
  Picture11.move(14000, 100);
  Picture15.move(4680, 8880);
  // Label6, Label93, Label52 and Label53 are the captions and squares of two administrator rows,
  // which stay out of sight until Label64 is clicked.
  for (screen::Control* c : std::initializer_list<screen::Control*>{&Label18, &Label24, &Picture2, &Label6,
                                                                    &Label93, &Label52, &Label53})
    c->visible = false;
  // Besides its name, this value holds the position in the chain of clicks that opens the panels;
  // 0 means that no chain has begun.
  s.ioErrorState = 0;
  Label51.caption = s.workArray[0];
  Label7.visible = false;

  // 11..12
  if (firstStart) {
    Label4.backColor = kFirstStartEdition;
    Label5.backColor = kWhite;
    s.clientSettings[client::dataFolderPath] = s.clientFolder;
    // A first start puts the present and the previous data folder both on the program folder and
    // marks the data folder as not separate, so the three entries agree with each other.
    s.clientSettings[client::previousDataFolder] = s.clientFolder;
    s.clientSettings[client::dataFolderIsSeparate] = "0";
    // An empty mark sends a later start into the branch below, which makes the files still
    // lacking.
    s.clientSettings[client::firstStartDone] = dataFilesMade ? "1" : "";
    store::saveClientSettings(context());
    s.dataFolder = s.clientFolder;
  } else {
    s.dataFolder = s.clientSettings[client::dataFolderPath];
    store::normalizeDataFolderPath(s);
    // A first start that could not make every data file left its mark unset: the rest now, on a
    // data folder whose shared file is there to take the lists' counts.
    if (s.clientSettings[client::firstStartDone] != "1" && !s.dataFilesTried && s.ioErrorState == 0 &&
        platform::fileExists(s.dataFolder + std::string(store::fileName::sharedSettings)) &&
        makeMissingDataFiles()) {
      s.clientSettings[client::firstStartDone] = "1";
      store::saveClientSettings(context());
    }
    Label4.backColor = kLaterStartEdition;
    Label5.backColor = kLaterStartDate;
  }
  paintDataFolderMarker();

  // 13..14
  store::loadSharedSettingsWithRetry(cx);
  // Two lists share mailList: daily-report addresses from entry 1 and important-work addresses
  // from entry 4. With more than three daily-report addresses the second loop would overwrite the
  // fourth and later ones.
  for (int k = 1; k <= client::dailyReportMailAddressCount; ++k)
    s.mailList[k] = store::trimBlanks(s.clientSettings[client::dailyReportMailAddress(k)]);
  for (int k = 1; k <= client::importantWorkMailAddressCount; ++k)
    s.mailList[3 + k] = store::trimBlanks(s.clientSettings[client::importantWorkMailAddress(k)]);

  // 15..17
  Combo1.clear();
  // Offers 20, 40 and so on up to 3000. An offset of 0 is not among the choices and is shown below
  // as an empty box.
  for (int v = 20; v <= 3000; v += 20) Combo1.addItem(std::to_string(v));
  const int logoOffset = store::userLogoOffset(s.clientSettings);
  Combo1.setText(logoOffset == 0 ? std::string() : std::to_string(logoOffset));
  Combo3.clear();
  for (int v = 1; v <= 5; ++v) Combo3.addItem(std::to_string(v));
  Combo3.setText(" " + store::trimBlanks(s.sharedSettings[shared::ledgerSpecHeadingSet]));
  // With an offset of 0 the logo stays at its design place, 15000. Combo1_Click uses the same sum,
  // so a load puts the logo where the choice did.
  Picture2.left = logoOffset + 15000;

  // 18..20
  Label18.caption = s.dataFolder;
  Label5.caption = platform::formatDate(app_.clock().now());
  caption = std::string(text::menuCaption) + s.editionText;
  Picture2.visible = false;
  s.callerMode = 0;

  // 21..24
  colourFirstIndicators();
  // The older Excel format uses one extension with and without macros, so both entries are .xls
  // there, while the newer one needs .xlsm for macros.
  if (s.sharedSettings.isOn(shared::excelExtensionMode)) {
    s.excelExt = ".xlsx";
    s.excelMacroExt = ".xlsm";
  } else {
    s.excelExt = ".xls";
    s.excelMacroExt = ".xls";
  }
  if (s.sharedSettings.isOn(shared::loginPasswordRequired)) {
    // The code is asked for once a run. openScreen sets menuLeftOnce, so at a return to the menu
    // loginRequired keeps the 0 that an accepted code gave it.
    if (s.menuLeftOnce == 0) {
      s.loginRequired = 1;
      Picture15.visible = true;
    }
    Label108.backColor = kSwitchOn;
  } else {
    s.loginRequired = 0;
    Picture15.visible = false;
  }
  colourLaterIndicators();

  // 25..28
  layOutButtons();
  // The empty first entry lets the headings count from 1.
  s.calendarHeaders = {"", "点検・整備内容", "作業項目", "予算", "周期(ヶ月)"};
  // Handlers that need the real data folder call store::dataFolderFromSettings themselves, as
  // showUserLogo and Label24_Click do.
  s.dataFolder = s.clientFolder;
  store::normalizeDataFolderPath(s);
  s.recordCopiedFlag = 0;
  Picture21.visible = false;
  Text5.passwordChar = "*";
  // Set at each load, because a click on Label101 removes the mask.
  Text7.passwordChar = "*";
}

// Only switches on. An entry that is off leaves the design colour, which is white for some squares
// and the button face for others, so a square that is already lit has to be put back by other
// means.
void MainMenu::colourIndicator(screen::Label& square, bool on) {
  if (on) square.backColor = kSwitchOn;
}

void MainMenu::colourFirstIndicators() {
  const store::SharedSettings& t = state().sharedSettings;
  const std::pair<screen::Label*, int> before[] = {
      {&Label33, shared::inspectionSheetOutput},    {&Label11, shared::mailFunction},
      {&Label86, shared::plannedWorkAltOutput},     {&Label21, shared::dailyReportFunction},
      {&Label42, shared::extraHistoryListsEnabled}, {&Label89, shared::historyUrlLink},
      {&Label61, shared::deviceClassListMaxEnabled}};
  for (const auto& [square, entry] : before) colourIndicator(*square, t.isOn(entry));
  // A count and not a plain switch, so it stands outside the tables: 0 leaves the square as
  // designed, 1 shows "5" and 2 shows "10".
  const double count = t.number(shared::sameWorkMachineCount);
  if (count >= 1) {
    Label56.backColor = kSwitchOn;
    Label116.caption = count == 1 ? "5" : "10";
  }
  const std::pair<screen::Label*, int> after[] = {{&Label79, shared::reportSpecSection},
                                                  {&Label73, shared::workRequestFunction},
                                                  {&Label77, shared::personalLedgerHistoryWorkbooks},
                                                  {&Label97, shared::personalSpecWorkbook},
                                                  {&Label114, shared::swapNextPrevButtons},
                                                  {&Label48, shared::jobTypeLinkedItems},
                                                  {&Label31, shared::detailSpecRegistration},
                                                  {&Label65, shared::userSpecialNaming},
                                                  {&Label93, shared::machineNumberCheck},
                                                  {&Label53, shared::userSpecialRegistration}};
  for (const auto& [square, entry] : after) colourIndicator(*square, t.isOn(entry));
}

void MainMenu::colourLaterIndicators() {
  const store::ProgramState& s = state();
  const store::SharedSettings& sh = s.sharedSettings;
  const store::ClientSettings& pc = s.clientSettings;
  colourIndicator(Label14, sh.isOn(shared::stopAllClients));
  colourIndicator(Label75, sh.isOn(shared::explanationPictures));
  colourIndicator(Label32, pc.isOn(client::elapsedTimeDisplay));
  if (pc.isOn(client::userLogoShown)) {
    Label45.backColor = kSwitchOn;
    Picture2.visible = true;
    // Sets dataFolder from the settings again. Form_Load puts the program folder back afterwards,
    // so this method has to run before that step.
    showUserLogo();
  }
  colourIndicator(Label81, pc.isOn(client::viewOnlyClient));
  colourIndicator(Label44, pc.isOn(client::adminRights));
  // The load step's counterpart of showAdminRows: the whole panel follows the administrator rights
  // of this PC.
  Picture9.visible = pc.isOn(client::adminRights);
  // Holds results instead of entry numbers, because these ten squares draw on both the per-PC and
  // the shared table.
  const std::pair<screen::Label*, bool> rest[] = {{&Label50, pc.isOn(client::helpButtonsHidden)},
                                                  {&Label70, pc.isOn(client::listShrinkRange)},
                                                  {&Label27, pc.isOn(client::templateFolderOnDataSide)},
                                                  {&Label95, pc.isOn(client::imageFolderOnDataSide)},
                                                  {&Label63, pc.isOn(client::restrictedMenu)},
                                                  {&Label83, sh.isOn(shared::equipmentChoiceFromData)},
                                                  {&Label125, sh.isOn(shared::sameWorkHistoryCopy)},
                                                  {&Label123, pc.isOn(client::sameWorkBatchSelect)},
                                                  {&Label121, sh.isOn(shared::filterStartEmpty)},
                                                  {&Label29, pc.isOn(client::commonDocumentsEnabled)}};
  for (const auto& [square, on] : rest) colourIndicator(*square, on);
}

void MainMenu::layOutButtons() {
  const store::ClientSettings& pc = state().clientSettings;
  const bool commonDocuments = pc.isOn(client::commonDocumentsEnabled);
  // The restricted menu hides import and settings. History and ledger share the upper row, the
  // first ending at 4680 + 4695 = 9375 and the second starting at 9440, and planned work takes the
  // place of the settings button below.
  if (pc.isOn(client::restrictedMenu)) {
    Command1.left = 4680, Command1.width = 4695;
    Command7.left = 9440, Command7.width = 4695;
    Command10.top = 6680, Command10.left = 4680, Command10.width = 4695;
    Command9.visible = false;
    Command2.visible = false;
    Command8.visible = commonDocuments;
    if (commonDocuments) {
      Command8.left = 9440, Command8.width = 2300;
      Command6.left = 11790;
    } else {
      Command6.left = 9440, Command6.width = 4695;
    }
  } else {
    Command8.visible = commonDocuments;
    // The end button stands beside the common documents button and keeps its width from layOut;
    // when that button is hidden it moves left and fills both places.
    if (commonDocuments) {
      Command8.left = 9480, Command8.width = 2340;
      Command6.left = 11860;
    } else {
      Command6.left = 9480, Command6.width = 4760;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool MainMenu::passGates(bool refuseViewOnly, const std::string& viewOnlyRefusal) {
  // The order decides which refusal is told. View-only needs just this PC's settings; then the
  // shared settings are read afresh, so that a stop set by another PC since the menu was loaded
  // takes hold; the login comes last. When refuseViewOnly is false, the refusal text is not used
  // and may be empty.
  store::ProgramState& s = state();
  const store::Context cx = context();
  // A screen's opening begins here: what the menu makes for it first (the simple-history cache)
  // waits for no other PC either.
  store::beginOpening(s);
  if (refuseViewOnly && s.clientSettings.number(client::viewOnlyClient) != 0) {
    store::ask(cx, viewOnlyRefusal, Buttons::OK, store::title::confirm);
    return false;
  }
  store::loadSharedSettingsWithRetry(cx);
  if (s.sharedSettings.number(shared::stopAllClients) == 1 &&
      s.clientSettings.number(client::stopAllClientsOwner) == 0) {
    store::ask(cx, text::stoppedRefusal, Buttons::OK, store::title::admin);
    return false;
  }
  if (s.loginRequired == 1) {
    // A click on the menu's background hides the code box through hideMenuPanels, so it is shown
    // again before the focus goes to it.
    Picture15.visible = true;
    Text7.setFocus();  // the code is typed there next, not into the button refused
    store::ask(cx, text::loginRefusal, Buttons::OK, store::title::admin);
    return false;
  }
  return true;
}

// Shows the new screen before the menu goes, and marks the menu as left so that the next load does
// not ask for the login code. The menu is unloaded at the end, so callers make this their last
// step.
void MainMenu::openScreen(std::string_view windowName) {
  state().menuLeftOnce = 1;
  app_.screens().show(windowName);
  app_.screens().unload(store::window::mainMenu);
}

void MainMenu::Command1_Click() {
  if (!passGates(false, {})) return;
  store::ProgramState& s = state();
  if (s.sharedSettings.isOn(shared::jobTypeLinkedItems)) {
    // Started before the cache step, so the seconds shown are those of preparing the cache and not
    // of opening the screen.
    const platform::DateTime started = app_.clock().now();
    // The rows for the history as it is now: a cache file whose proof stands is read, and the
    // history walked only when it does not (183 MB at full size, at every opening before).
    store::ensureSimpleHistoryCache(context());
    if (s.clientSettings.isOn(client::elapsedTimeDisplay)) {
      const long long seconds = platform::diffSeconds(started, app_.clock().now());
      // Reaching into the history screen loads it, as the system does.
      screen::Form& history = app_.screens().load(store::window::historyEntry);
      // Found by name and checked by type, so a history screen without such a label just shows no
      // time.
      if (auto* label = dynamic_cast<screen::Label*>(history.findControl("Label58"))) {
        label->foreColor = kWhite;
        label->caption = platform::numberText(static_cast<double>(seconds)) + "s";
      }
    }
  }
  openScreen(store::window::historyEntry);
}

void MainMenu::Command7_Click() {
  // A view-only PC may go on here, as with history and planned work; settings and import pass true
  // and refuse it.
  if (passGates(false, {})) openScreen(store::window::ledger);
}

void MainMenu::Command2_Click() {
  if (!passGates(true, text::viewOnlySettingsRefusal())) return;
  Label18.visible = false;
  openScreen(store::window::initialSettings);
}

void MainMenu::Command10_Click() {
  if (passGates(false, {})) openScreen(store::window::plannedWork);
}

void MainMenu::Command9_Click() {
  if (passGates(true, text::viewOnlyImportRefusal())) openScreen(store::window::import);
}

void MainMenu::Command6_Click() {
  store::endProgram(context());
}

// ---------------------------------------------------------------------------------------------
// Panels, status labels and boxes

void MainMenu::hideMenuPanels() {
  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &Picture6, &Picture11, &Picture12, &Picture15, &Picture20, &Picture21, &Label18, &Label24})
    c->visible = false;
  // Goes together with the hiding: Text5_KeyPress accepts a code only with panelMode 6, so a
  // hidden box is dead as well. ioErrorState is left alone, because Label9_Click still reads it
  // after calling this.
  state().specLabelBase = 0;
  panelMode = 0;
}

void MainMenu::showUserLogo() {
  store::ProgramState& s = state();
  // The load step leaves the data folder at the program folder; the switch needs the real one.
  store::dataFolderFromSettings(s);
  store::chooseImageFolder(s);
  const std::string path = s.filePath + std::string(store::fileName::imageFolder) + "yuuza.jpg";
  Picture2.visible = true;
  // A picture that cannot be loaded is told and nothing more; the box stays visible and the menu
  // goes on.
  if (!Picture2.loadPicture(path))
    store::ask(context(), text::missingLogoMessage(path), Buttons::OK, store::title::confirm);
}

void MainMenu::Picture1_Click() {
  hideMenuPanels();
}

void MainMenu::Label4_Click() {
  // The heading is itself a button: Label24_Click resets the data folder whose path stands in
  // Label18.
  Label24.visible = true;
  Label18.visible = true;
}

void MainMenu::Label5_Click() {
  hideMenuPanels();
  // State 1 arms the two hot spots on the picture, Label2 for the option panel and Label103 for
  // the special functions. Opening either sets it back to 0, so each opening needs a new click
  // here.
  state().ioErrorState = 1;
}

void MainMenu::Label51_Click() {
  hideMenuPanels();
  // State 2 arms Label9, which leads to the administrator code box. As there is one variable for
  // both, a later click on Label5 replaces this state with 1.
  state().ioErrorState = 2;
}

void MainMenu::Label2_Click() {
  // Without the first click nothing happens at all; a panel that is open stays open.
  if (state().ioErrorState != 1) return;
  hideMenuPanels();
  Picture20.visible = true;
  state().ioErrorState = 0;
}

void MainMenu::Label103_Click() {
  if (state().ioErrorState != 1) return;
  hideMenuPanels();
  Picture11.visible = true;
  state().ioErrorState = 0;
}

void MainMenu::Label9_Click() {
  store::ProgramState& s = state();
  hideMenuPanels();
  if (s.ioErrorState == 2) {
    Picture12.move(200, 8400);
    Label66.caption = text::adminBoxCaption;
    Picture12.visible = true;
    Text5.setText("");
    // Must follow hideMenuPanels, which sets the mode to 0. Text5_KeyPress takes the 6 as the sign
    // that the box was opened from here.
    panelMode = 6;
  }
  // A click here ends the chain in either state. After Label5 it opens no box, and the hot spots
  // are disarmed again.
  s.ioErrorState = 0;
  s.specLabelBase = 0;
}

void MainMenu::Label24_Click() {
  store::ProgramState& s = state();
  // The question names the folder being left, not the program folder the load step went back to.
  store::dataFolderFromSettings(s);
  store::resetDataFolderToClient(context(), Label18.caption);
  // Read back from the settings, so the label shows the folder that is stored, whatever came of
  // the question.
  Label18.caption = s.clientSettings[client::dataFolderPath];
  paintDataFolderMarker();
}

void MainMenu::Label58_Click() {
  // The marker's colour speaks of the data folder, so its message names the data folder.
  const std::string folder = store::normalizedFolder(state().clientSettings[client::dataFolderPath]);
  store::ask(context(), text::dataFolderMessage(folder), Buttons::OK, store::title::confirm);
}

void MainMenu::Label64_Click() {
  // Brings up the two rows hidden by the load step, each with its caption and its square. They
  // stay visible until the menu is loaded again.
  for (screen::Label* l : {&Label6, &Label93, &Label52, &Label53}) l->visible = true;
}

void MainMenu::Label6_Click() {
  // Built at the click from the current date, so the line changes with the day just as the codes
  // do.
  store::ask(context(), passwordLine(app_.clock().now()), Buttons::OK, store::title::confirm);
}

void MainMenu::Picture6_Click() {
  Picture6.visible = false;
}

void MainMenu::Picture16_Click() {
  Picture16.visible = false;
}

void MainMenu::Combo1_Click() {
  store::ProgramState& s = state();
  s.clientSettings[client::userLogoOffset] = Combo1.text();
  // Goes through userLogoOffset and not through the typed text, so the picture moves by the same
  // value that the next load will take from the settings.
  Picture2.left = store::userLogoOffset(s.clientSettings) + 15000;
  store::saveClientSettings(context());
}

void MainMenu::Combo3_Click() {
  // Changes just this entry in the table handed to the callback, the same way storeSharedStop does
  // for the stop.
  if (!store::updateSharedSettings(context(), [&](store::SharedSettings& table) {
        table[shared::ledgerSpecHeadingSet] = Combo3.text();
      }))
    // Not stored (told): the box shows the set every PC still uses.
    Combo3.setText(" " + store::trimBlanks(state().sharedSettings[shared::ledgerSpecHeadingSet]));
}

void MainMenu::Command14_Click() {
  store::ask(context(), text::optionPanelExplanation(), Buttons::OK, text::explanationTitle);
}

void MainMenu::Command15_Click() {
  store::ask(context(), text::adminAreaExplanation(), Buttons::OK, text::explanationTitle);
}

void MainMenu::Label101_Click() {
  // Without a mask character the typed code becomes readable; the next load sets the star again.
  Text7.passwordChar.clear();
}

void MainMenu::Text7_KeyPress(int& keyAscii) {
  // 13 is the Enter key; other keys go on to the box unchanged.
  if (keyAscii != 13) return;
  store::ProgramState& s = state();
  const std::string code = store::trimBlanks(Text7.text());
  if (screen::charCount(code) <= 6 && isValidLoginCode(code, app_.clock().now())) {
    Picture15.visible = false;
    // passGates looks only at this value, so one accepted code opens the buttons for the rest of
    // the run.
    s.loginRequired = 0;
  } else {
    store::ask(context(), text::wrongLogin, Buttons::OK, store::title::notice);
  }
  // Emptied after a right and a wrong code alike, so the next try starts from nothing.
  Text7.setText("");
}

void MainMenu::Text5_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  // Besides Enter, the box must have been opened by Label9_Click, which sets mode 6 and zeroes
  // specLabelBase. In any other state the key is passed on.
  if (keyAscii != 13 || panelMode != 6 || s.specLabelBase != 0) return;
  const std::string code = store::trimBlanks(Text5.text());
  if (screen::charCount(code) == 4 && isValidAdminCode(code, app_.clock().now())) {
    Picture12.visible = false;
    Picture6.visible = true;
    // The administrator code stands in for the login code: passGates then lets the buttons through
    // without one.
    s.loginRequired = 0;
  } else {
    store::ask(context(), text::wrongAdminCode, Buttons::OK, store::title::notice);
  }
  Text5.setText("");
  // Closed after a wrong code too, so another try needs the clicks on Label51 and Label9 again.
  Picture12.visible = false;
}

}  // namespace menu
