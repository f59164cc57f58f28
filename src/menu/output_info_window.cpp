/*
 * Shows a sample picture of the Excel output that the user is about to get, chosen by callerMode
 * in the program state. The constructor draws all panels once and wires the buttons; Form_Load
 * then hides everything and reveals the panel for the mode, so the opener must set callerMode
 * before loading the window. The explanation buttons read the same value again, so it has to stay
 * unchanged while the window is open. Closing repaints buttons on the windows that can open this
 * one and then unloads it.
 */
#include "menu/output_info_window.h"

#include <initializer_list>

#include "menu/menu_texts.h"
#include "store/messages.h"
#include "store/text_routines.h"

namespace menu {

using screen::Buttons;

namespace {
constexpr screen::Color kWindowColor = 0xFAF0E6;
constexpr screen::Color kPanelColor = 0xFFFFFF;
constexpr screen::Color kChartColor = 0xE6D8AD;
constexpr screen::Color kMarkedSquare = 0xF5F0FF;
constexpr screen::Color kButtonDesign = 0xFFC0C0;

using store::msg::lines;
}  // namespace

namespace text {
// This message and the specification message appear during Form_Load; the two list explanations
// wait until the user presses Command2.
std::string calendarOutputMessage() {
  return lines({"設備点検整備カレンダーのExcel出力です。", "出力は", "　毎月毎20年間〇●△▲出力　",
                "　12ケ月毎20年間〇●△▲出力出力 　", "　点検・整備予算・実績金額集計が出力されます。"});
}
std::string specificationOutputMessage() {
  return lines({"　出力されたExcelに　", "　設備仕様に関する　",
                "　　図面、部品図、仕様書、等の資料を簡単にひも付け可能です。"});
}
std::string ledgerListExplanation() {
  return lines({"設備台帳Excel出力です。", "出力設備台帳Excel に解析＆集約の為　強力なマクロ機能があります。",
                "　※例　ある工場の設備台数、指定機器の台数等の集約に", "　活用できます。"});
}
std::string historyListExplanation() {
  return lines({"ORVA設備管理ソフト内に保全情報解析ソフトがありますが",
                "出力保全履歴Excel にも解析＆集約の為　強力なマクロ機能があります。",
                "　※例　御社独自の解析などに利用できます。"});
}
}  // namespace text

// Does the work that does not depend on the caller. The application reference is kept for the
// window's whole life, since the handlers use it for state, messages and other windows.
OutputInfoWindow::OutputInfoWindow(store::AppServices& app)
    : Form(std::string(store::window::outputInfo)), app_(app) {
  caption = text::outputInfoCaption;
  width = 15600;
  height = 10700;
  backColor = kWindowColor;
  drawPanels();
  // Command3 and Command5 share one place and one caption on purpose: they go back from different
  // panels, and the handlers show one while hiding the other.
  const struct {
    screen::CommandButton* button;
    std::string_view caption;
    int left;
  } buttons[] = {{&Command1, "閉じる", 840},
                 {&Command2, "説　明", 2520},
                 {&Command3, "戻る", 4320},
                 {&Command5, "戻る", 4320}};
  for (const auto& b : buttons) {
    b.button->move(b.left, 9600, 1575, 495);
    b.button->caption = b.caption;
  }
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  // The title bar's close and Escape: "戻る" while an explanation or the detail is open, else
  // "閉じる" with its repainting of the opener's button.
  closeControl = escapeControl = &Command1;
  Picture6.escapeControl = Picture7.escapeControl = &Command3;
  Picture5.escapeControl = &Command5;
}

// Sets sizes, colour and content of the panels but not their places, which Form_Load and
// Command2_Click choose. A new panel needs a row in this table and also in the hiding list of
// Form_Load, or it would be visible in every mode.
void OutputInfoWindow::drawPanels() {
  const struct {
    screen::PictureBox* panel;
    int width, height;
  } sizes[] = {{&Picture1, 9000, 7600},  {&Picture11, 12000, 9000}, {&Picture9, 9000, 7600},
               {&Picture3, 9400, 8000},  {&Picture8, 9000, 7600},   {&Picture5, 10000, 8400},
               {&Picture4, 10000, 8400}, {&Picture10, 12000, 8400}, {&Picture6, 6000, 4500},
               {&Picture7, 7000, 5000}};
  for (const auto& s : sizes) {
    s.panel->width = s.width;
    s.panel->height = s.height;
    s.panel->backColor = kPanelColor;
  }

  art_.heading(Picture1, "設備台帳Excel（出力例）");
  art_.line(Picture1, 300, 600, "設備台帳リスト　　登録設備数：1,250台");
  // The column widths add up to 8700, which with the left edge of 300 fills the panel's 9000
  // exactly; widening a column here means widening Picture1 too.
  art_.sheet(Picture1, 300, 1000, {1300, 1900, 1500, 1500, 1500, 1000},
             {{"機器番号", "設備名", "工場", "工程", "中分類", "保全方式"},
              {"ABCD0001", "射出成形機1号", "第1工場", "成形", "成形機", "予防保全"},
              {"ABCD0002", "射出成形機2号", "第1工場", "成形", "成形機", "予防保全"},
              {"ABCD0003", "搬送コンベア", "第1工場", "組立", "搬送機", "事後保全"},
              {"ABCD0004", "コンプレッサー", "第2工場", "動力", "空圧機器", "予防保全"}});

  art_.heading(Picture6, "マクロによる集計（例）");
  art_.line(Picture6, 300, 600, "工場別・中分類別の設備台数、保全方式別の台数");
  art_.sheet(Picture6, 300, 1000, {2000, 1500, 1500},
             {{"中分類", "予防保全", "事後保全"}, {"成形機", "12", "3"}, {"搬送機", "4", "9"}});
  art_.box(Picture6, 300, 2400, 3500, 1500, "■■■■■■　成形機\n■■■　搬送機\n■■　空圧機器", kChartColor);

  art_.heading(Picture11, "点検整備カレンダーExcel（出力例）");
  art_.line(Picture11, 300, 600, "20年間カレンダー：年毎の列（12ケ月毎）");
  art_.sheet(Picture11, 300, 1000, {2600, 900, 900, 900, 900, 900},
             {{"点検・整備内容", "2026", "2027", "2028", "2029", "2030"},
              {"定期点検", "〇●", "〇●", "〇", "〇", "〇"},
              {"法定点検", "△▲", "△", "△", "△", "△"}});
  art_.line(Picture11, 300, 2200, "20年間カレンダー：月毎の列（240ケ月）");
  art_.sheet(Picture11, 300, 2600, {2600, 700, 700, 700, 700, 700, 700},
             {{"点検・整備内容", "1月", "2月", "3月", "4月", "5月", "6月"},
              {"定期点検", "〇", "", "●", "", "〇", ""}});
  art_.line(Picture11, 300, 3500, "〇計画　●実施　△法定計画　▲法定実施　予算・実績金額の集計付き");

  art_.heading(Picture9, "点検表Excel");
  art_.line(Picture9, 300, 600, "点検カレンダーで、作業項目が定期点検・法定点検の行の枠をクリックします。");
  art_.line(Picture9, 300, 900, "初回は空白の点検表、2回目からは編集した点検表（写真含む）を出力します。");
  art_.sheet(Picture9, 300, 1400, {600, 3600, 1500, 1500},
             {{"No", "点検項目", "基準", "結果"},
              {"1", "異音・振動の有無", "異常無き事", "良"},
              {"2", "油量の確認", "規定量", "良"}});

  art_.heading(Picture3, "保全履歴Excel（出力例）");
  art_.line(Picture3, 300, 600, "保全履歴リスト　期間：2025/04/01～2026/03/31　履歴件数：3,420件");
  art_.sheet(Picture3, 300, 1000, {1400, 1300, 1900, 1500, 2000},
             {{"発生日", "機器番号", "件名", "作業項目", "現象"},
              {"2026/03/02", "ABCD0001", "ヒーター断線", "故障修理", "温度上がらず"},
              {"2026/03/05", "ABCD0003", "ベルト交換", "定期点検", "摩耗"},
              {"2026/03/09", "ABCD0004", "エア漏れ", "ちょこ停", "圧力低下"}});

  art_.heading(Picture7, "マクロによる解析（例）");
  art_.line(Picture7, 300, 600, "故障現象別件数・工場別集計・計画と突発の推移・作業項目別の予算と実績");
  art_.box(Picture7, 300, 1000, 3000, 1800, "■■■■■　温度異常\n■■■　異音\n■■　漏れ", kChartColor);
  art_.box(Picture7, 3500, 1000, 3200, 1800, "計画　━━━━\n突発　‥‥‥‥", kChartColor);
  art_.line(
      Picture7, 100, 3200,
      "　ORVAはソフト上からの解析と出力Excelマクロからの解析が有り、課題解決の多様なノウハウ機能を搭載。");

  art_.heading(Picture8, "報告書Excel");
  art_.line(Picture8, 300, 600, "故障修理報告書・保全作業報告書を出力します。");
  art_.line(Picture8, 300, 900, "初回は空白の報告書、2回目からは編集した報告書（写真含む）を出力します。");
  art_.sheet(Picture8, 300, 1400, {2000, 5000},
             {{"項目", "内容"}, {"件名", "ヒーター断線"}, {"原因", "経年劣化"}, {"対策", "ヒーター交換"}});

  art_.heading(Picture5, "履歴解析Excel（出力例）");
  // The totals are fixed sample text and are not calculated: 12 + 9 + 7 = 28 and 20 + 22 + 21 =
  // 63. Changing a month means changing the last column by hand.
  art_.sheet(Picture5, 300, 700, {2000, 900, 900, 900, 900},
             {{"作業項目", "1月", "2月", "3月", "計"},
              {"故障修理", "12", "9", "7", "28"},
              {"定期点検", "20", "22", "21", "63"}});
  // Three charts side by side, each 3000 wide with a gap of 200: they start at 300, 3500 and 6700,
  // and the last ends at 9700 in a panel of 10000.
  art_.box(Picture5, 300, 2100, 3000, 1800, "月別棒グラフ\n▮▮▯▮▮▮", kChartColor);
  art_.box(Picture5, 3500, 2100, 3000, 1800, "パレート図", kChartColor);
  art_.box(Picture5, 6700, 2100, 3000, 1800, "円グラフ", kChartColor);

  art_.heading(Picture4, "設備仕様Excel（出力例）");
  art_.sheet(Picture4, 300, 700, {2500, 4500, 2500},
             {{"項目", "内容", "資料リンク"},
              {"機器番号", "ABCD0001", ""},
              {"設備名", "射出成形機1号", "取扱説明書.pdf"},
              {"型式", "XS-350", "外形図.pdf"},
              {"定格", "三相200V 15kW", "電気図面.pdf"}});

  art_.heading(Picture10, "計画予定作業Excel（出力例）");
  art_.line(Picture10, 300, 600, "開始年月から6ケ月・1年・5年の予定表、計画・実施の印と予算・実績の集計");
  // The eight widths add up to 10500, so from 300 the table ends at 10800, within the panel's
  // 12000.
  art_.sheet(Picture10, 300, 1000, {3000, 1000, 1000, 1000, 1000, 1000, 1000, 1500},
             {{"作業内容", "4月", "5月", "6月", "7月", "8月", "9月", "予算"},
              {"定期点検 ABCD0001", "〇", "", "●", "", "〇", "", "120,000"},
              {"法定点検 ABCD0004", "", "△", "", "", "▲", "", "80,000"}});
}

// Colours a control on another window, if that window is loaded and has a control of that name. In
// both other cases it does nothing, so callers may name windows that are not open.
void OutputInfoWindow::paintOn(std::string_view windowName, std::string_view controlName,
                               screen::Color color) {
  if (screen::Form* other = app_.screens().loadedWindow(windowName))
    if (screen::Control* c = other->findControl(controlName)) c->backColor = color;
}

void OutputInfoWindow::Form_Load() {
  const store::Context cx = app_.context();
  store::centerForm(*this, 200);
  // Every panel is hidden first, so that only the one chosen below can appear; the three buttons
  // after it are turned on again just where a mode or a click needs them.
  for (screen::PictureBox* p : {&Picture1, &Picture11, &Picture9, &Picture3, &Picture8, &Picture5, &Picture4,
                                &Picture10, &Picture6, &Picture7})
    p->visible = false;
  Command2.visible = false;
  Command3.visible = false;
  Command5.visible = false;

  // Each case places its panel before making it visible. Command2 is turned on only for the ledger
  // list and the history list, the two modes for which Command2_Click has an explanation.
  switch (cx.state.callerMode) {
    case outputCode::ledgerList:
      Picture1.move(840, 1200);
      Picture1.visible = true;
      Command2.visible = true;
      // Placed now but left hidden until Command2 is pressed. It ends at 7500 + 6000 = 13500
      // across, inside the window width of 15600, and at 9000 down, above the buttons at 9600.
      Picture6.move(7500, 4500);
      break;
    case outputCode::calendar:
      Picture11.move(600, 100);
      Picture11.height = 9675;
      Picture11.visible = true;
      // The panel is already set visible when the message is asked, and the load goes on only
      // after the message has been answered.
      store::ask(cx, text::calendarOutputMessage(), Buttons::OK, store::title::notice);
      break;
    case outputCode::inspectionSheet: {
      Picture9.move(840, 1200);
      const int row = cx.state.inspectionSheetNo;
      // Rows 1 to 5 belong to Label30 to Label34 on the ledger window: row 3 gives 29 + 3, so
      // "Label32" is coloured. Any other row number colours nothing, but the panel is still shown.
      if (row >= 1 && row <= 5)
        paintOn(store::window::ledger, "Label" + std::to_string(29 + row), kMarkedSquare);
      Picture9.visible = true;
      break;
    }
    case outputCode::historyList:
      Picture3.move(400, 600);
      Picture3.visible = true;
      Command2.visible = true;
      break;
    case outputCode::reports:
      Picture8.move(840, 1200);
      Picture8.visible = true;
      break;
    case outputCode::analysis:
      Picture5.move(840, 300);
      Picture5.visible = true;
      break;
    case outputCode::specification:
      Picture4.move(840, 360);
      Picture4.visible = true;
      store::ask(cx, text::specificationOutputMessage(), Buttons::OK, store::title::confirm);
      break;
    case outputCode::schedule:
      Picture10.move(200, 200);
      Picture10.visible = true;
      break;
    // An unknown mode is no error: the window opens with no panel, and Command1 can still close
    // it.
    default:
      break;
  }
}

void OutputInfoWindow::Command2_Click() {
  const store::Context cx = app_.context();
  if (cx.state.callerMode == outputCode::ledgerList) {
    // Sets the same place as Form_Load does, so the two pairs of numbers must be changed together.
    Picture6.move(7500, 4500);
    Picture6.visible = true;
    store::ask(cx, text::ledgerListExplanation(), Buttons::OK, store::title::notice);
  } else if (cx.state.callerMode == outputCode::historyList) {
    // Picture7 gets its place only here. It ends at 6000 + 7000 = 13000 across and 4000 + 5000 =
    // 9000 down, which keeps it clear of the button row at 9600.
    Picture7.move(6000, 4000);
    Picture7.visible = true;
    store::ask(cx, text::historyListExplanation(), Buttons::OK, store::title::notice);
  }
  // The buttons change over only after the message has been answered; from then on Command3 is the
  // way back and the explanation cannot be opened twice.
  Command3.visible = true;
  Command2.visible = false;
}

void OutputInfoWindow::Command3_Click() {
  // Reverses Command2_Click. Only the panel of the current mode is hidden, which relies on
  // callerMode being the same as when the panel was opened.
  const int mode = app_.state().callerMode;
  if (mode == outputCode::ledgerList) Picture6.visible = false;
  if (mode == outputCode::historyList) Picture7.visible = false;
  Command2.visible = true;
  Command3.visible = false;
}

void OutputInfoWindow::Command1_Click() {
  // The window does not record who opened it, so it tries both possible openers; paintOn skips one
  // that is not loaded.
  paintOn(store::window::ledger, "Command18", kButtonDesign);
  paintOn(store::window::historyEntry, "Command6", kButtonDesign);
  // Keep the unload last, as no member of this window should be used once it has been unloaded.
  app_.screens().unload(store::window::outputInfo);
}

// Brings up the analysis panel as a detail view and hides the other buttons, so that Command5 is
// the one button left and leads back.
void OutputInfoWindow::showDetailPanel() {
  Picture5.visible = true;
  Command1.visible = false;
  Command2.visible = false;
  Command3.visible = false;
  Command5.visible = true;
}

void OutputInfoWindow::Command5_Click() {
  // Leaves the detail view. Command5 hides itself at the end because Command3 returns to the same
  // place on the window.
  Picture5.visible = false;
  Command1.visible = true;
  Command2.visible = true;
  Command3.visible = true;
  Command5.visible = false;
}

}  // namespace menu
