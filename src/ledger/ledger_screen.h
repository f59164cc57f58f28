#pragma once
// The equipment ledger screen (registered as "Form1"): one equipment record per page, with its
// items, rates, survey results, detail specification, picture and 20-year inspection calendar.
//
// The class is split over several files by concern:
//   ledger_layout.cpp         design state: every control's place, size, caption and colour
//   ledger_load.cpp           the load step: layout from the settings, the daily index upkeep,
//                             the open modes
//   ledger_navigation.cpp     paging, the page clear, the screen reset, the unsaved-edit question
//                             and the end button
//   ledger_paint.cpp          showLedgerRecord, the detail-specification grid and the picture
//   ledger_calendar_grid.cpp  the calendar grid f1Grid1: painting, inspection-sheet labels,
//                             wide and normal layout, cycle panel, row delete, clear-all
//   ledger_item_entry.cpp     the item grid f1grid2: pick list and its three targets, typed
//                             words, year lists, installed-count panel
//   ledger_machine_no.cpp     the machine number: typed and checked, composed from the codes,
//                             searched
//   ledger_values.cpp         the loss and labour rates, the operating-status grid, their help
//   ledger_page_commands.cpp  new page, the clear, the equipment list, background clicks, the
//                             save of a stored or a new page with its index row and backup, the
//                             keypad's write-back
//   ledger_workbook_links.cpp the output buttons and the inspection-sheet labels
//   ledger_small_panels.cpp   adding a word, the ledger list, the search panel, the year-month
//                             panel
//   ledger_calendar_editor.cpp the calendar's cell clicks: month marks, plan fill by cycle,
//                             content, work item, budget and cycle edits, month-column shrink
//   ledger_survey.cpp         the survey of the page's machine and its registration
//   ledger_detail_spec.cpp    the detail-specification panel: values, captions, cancel
//   ledger_reverse_lookup.cpp the words other pages hold under the same upper word
//   ledger_picture.cpp        the picture list, its load and its cancel
//   ledger_outputs.cpp        the calendar output's scope, the index and calendar-flag rebuilds
//   ledger_help.cpp           the explanation boxes of the screen
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/datetime.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "screen/lookup_pages.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/file_errors.h"
#include "store/handovers.h"
#include "store/ledger_record.h"

namespace ledger {

class LedgerScreen : public screen::Form,
                     public store::MachineTaker,
                     public store::KeypadValueTaker,
                     public store::PageKeeper {
 public:
  explicit LedgerScreen(store::AppServices& app);

  void Form_Load() override;

  // A machine from the search window's equipment list (63), read into ledgerRecord: shown as the
  // page (ledger_page_commands.cpp).
  bool takeMachine(const store::MachinePick& pick) override;
  // The unsaved-change question of paging, before the equipment list replaces the page.
  bool letPageGo() override { return confirmUnsavedChanges(); }
  // The keypad's decided value for one of this screen's edit codes.
  bool takeKeypadValue(int editCode, std::string_view value) override;
  void keypadEndedWithoutValue(int editCode) override;

  // Painting of the page.
  void showLedgerRecord();
  void fillDetailSpecGridForm1();
  void clearMachineNoPartsForm1();
  void showLedgerPicture();
  void findSpecWorkbook();
  void fillCalendarGridForm1();
  // Colours the inspection-sheet label of calendar row 1..5 by whether its workbook exists.
  void markInspectionSheetLabel(int row);

  // The page and the panels.
  void clearLedgerPageWithDefaults();
  void resetLedgerScreen();
  void deleteCalendarRow();
  // The normal (not enlarged) calendar layout.
  void karendershoot();
  // The unsaved-edit question before the page is replaced; false when the user keeps the page
  // to register it.
  bool confirmUnsavedChanges();

  // Handlers.
  void Command1_Click();   // "次 項"
  void Command2_Click();   // "前 項"
  void Command4_Click();   // "終　了"
  void Command8_Click();   // "拡　大"
  void Command11_Click();  // "縮　小"
  void Command14_Click();  // cycle "決　定"
  void Command15_Click();  // cycle "閉じる"
  void Command16_Click();  // "行削除"
  void Command17_Click();  // "ｶﾚﾝﾀﾞｰ全消去"

  // ledger_item_entry.cpp
  void f1grid2_Click();
  void List1_Click();
  void Text2_KeyPress(int& keyAscii);
  // Leaving the box after typing stores the word as Enter does; the list stays open.
  void Text2_Leave();
  void pickListClose_Click();  // "閉じる" of the pick list
  void Command38_Click();      // installed count "決　定"
  void Command37_Click();      // installed count "閉じる"
  void form1f1grid2hyouji();
  // Appends the years timeFrom..timeTo to Combo1.
  void f1nenseltuei();

  // ledger_machine_no.cpp
  void f1Grid3_Click();
  void Text4_KeyPress(int& keyAscii);
  void Command32_Click();  // "-"
  void Command7_Click();   // reflect the codes
  void Command28_Click();  // "取消" of the codes
  void Text3_Click();
  void Text3_KeyPress(int& keyAscii);  // Enter searches
  void Text3_Leave();
  void Command31_Click();  // "電卓"
  void Command30_Click();  // "検索"
  void Command29_Click();  // "閉じる"

  // ledger_values.cpp
  void f1grid4_Click();
  void f1grid5_Click();
  void Label38_Click();
  void Command23_Click();  // "説明" of the values

  // ledger_page_commands.cpp
  void Command27_Click();  // "新 規"
  void Command36_Click();  // "取 消"
  void Command50_Click();  // "設備一覧表リスト"
  void Command5_Click();   // "登　録"
  void backgroundClick();  // Picture18, Picture30: closes every open panel
  void Picture7_Click();
  void confirmSaveEditedPage();
  // The keypad's decision for the edit code in callerMode (takeKeypadValue with that code).
  void acceptKeypadValue(std::string_view value);

  // ledger_workbook_links.cpp
  void Command18_Click();  // "設備仕様Excel"
  void Command6_Click();   // "設備台帳Excel"
  void Command39_Click();  // "出 力" of the calendar output
  void Label30_Click();
  void Label31_Click();
  void Label32_Click();
  void Label33_Click();
  void Label34_Click();
  void openInspectionSheet();

  // ledger_small_panels.cpp
  void Command53_Click();  // "追加"
  void Command9_Click();   // "設備台帳リスト"
  void Command10_Click();  // machine-number search
  void Command13_Click();  // year-month "決　定"
  void Command48_Click();  // year-month "取消"
  void Command12_Click();  // year-month "閉じる"

  // ledger_calendar_editor.cpp
  void f1Grid1_Click();
  void Text1_KeyPress(int& keyAscii);
  // Leaving the editor after typing stores the content as Enter does, without moving on; a text
  // too long for the field or outside the code page is refused (false).
  bool storeCalendarContent();
  void Picture36_Click();  // "＜" shrink the month columns
  void shrinkMonthsTo(int col);
  void Picture37_Click();  // "＞" restore them

  // ledger_survey.cpp
  void Command24_Click();  // "調 査"

  // ledger_detail_spec.cpp
  void Command49_Click();  // "機器詳細仕様"
  void Command43_Click();  // "閉じる"
  void MSFlexGrid1_Click();
  void Text5_KeyPress(int& keyAscii);
  // Leaving the editor after typing stores a value as Enter does, without moving on.
  void Text5_Leave();
  void Command45_Click();  // "取消"
  void Command44_Click();  // "説明"
  void Label43_Click();

  // ledger_reverse_lookup.cpp
  void Command41_Click();  // "設備台帳紐付"
  void MSFlexGrid7_Click();
  void Picture29_Click();  // next page
  void Picture31_Click();  // back to the top
  void Command40_Click();  // "閉じる"
  void Command46_Click();  // "説明"

  // ledger_picture.cpp
  void Command33_Click();  // "読み込み"
  void Command35_Click();  // "取消"
  void Label58_Click();
  void Command34_Click();  // "説明"

  // ledger_outputs.cpp
  void Command22_Click();  // "ｶﾚﾝﾀﾞｰExcel"
  void Command3_Click();   // "全体"
  void Option7_Click();    // "年毎"
  void Option8_Click();    // "月毎"
  void Command19_Click();  // "中 止"
  void Label1_Click();     // rebuild the ledger index
  void Label10_Click();    // rebuild the calendar flags of the index

  // ledger_help.cpp
  void Command26_Click();  // "説明" of the screen
  void Label44_Click();
  void Label48_Click();
  void Command20_Click();  // "説明" of the calendar
  void Command25_Click();  // "説明" of the survey

  // ---- Controls -------------------------------------------------------------------------
  // Background.
  screen::PictureBox Picture30{*this, "Picture30"};

  // Paging bar and page state.
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::CommandButton Command1{*this, "Command1"};  // "次 項"
  screen::CommandButton Command2{*this, "Command2"};  // "前 項"
  screen::Label Label9{*this, "Label9"};              // registration marker
  screen::Label Label6{*this, "Label6"};              // "新 規" / "訂 正"
  screen::Label Label5{*this, "Label5"};              // " P-" and the page number
  screen::Label Label4{*this, "Label4"};              // the record count and "台"
  screen::Label Label44{*this, "Label44"};            // elapsed seconds of the load
  screen::Label Label48{*this, "Label48"};            // backup indicator
  screen::Label Label58{*this, "Label58"};            // picture-folder label

  // Button bar: register, end, detail specification.
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::CommandButton Command5{*this, "Command5"};    // "登　録"
  screen::CommandButton Command4{*this, "Command4"};    // "終　了"
  screen::CommandButton Command49{*this, "Command49"};  // "機器詳細仕様"

  // Commands of the page.
  screen::CommandButton Command9{*this, "Command9"};    // "設備台帳リスト"
  screen::CommandButton Command24{*this, "Command24"};  // "調 査"
  screen::CommandButton Command6{*this, "Command6"};    // "設備台帳Excel"
  screen::CommandButton Command18{*this, "Command18"};  // "設備仕様Excel"
  screen::CommandButton Command22{*this, "Command22"};  // "ｶﾚﾝﾀﾞｰExcel"
  screen::CommandButton Command69{*this, "Command69"};  // "複 写" marker
  screen::CommandButton Command20{*this, "Command20"};  // "説明"
  screen::CommandButton Command23{*this, "Command23"};  // "説明"
  screen::CommandButton Command25{*this, "Command25"};  // "説明"
  screen::CommandButton Command26{*this, "Command26"};  // "説明"
  screen::CommandButton Command34{*this, "Command34"};  // "説明"
  screen::CommandButton Command44{*this, "Command44"};  // "説明"
  screen::CommandButton Command46{*this, "Command46"};  // "説明"

  // Machine number.
  screen::Label machineNoTitle{*this, "machineNoTitle"};
  screen::Grid f1Grid3{*this, "f1Grid3"};
  screen::TextBox Text4{*this, "Text4"};                // machine-number editor
  screen::CommandButton Command7{*this, "Command7"};    // caption + " 反映"
  screen::CommandButton Command10{*this, "Command10"};  // caption + " 検索"
  // Code labels of the machine number being composed.
  screen::Label Label15{*this, "Label15"};
  screen::Label Label16{*this, "Label16"};
  screen::Label Label17{*this, "Label17"};
  screen::Label Label18{*this, "Label18"};
  screen::Label Label19{*this, "Label19"};

  // Item, rate and survey grids.
  screen::Grid f1grid2{*this, "f1grid2"};
  screen::Grid f1grid4{*this, "f1grid4"};
  screen::Grid f1grid5{*this, "f1grid5"};

  // Machine-number search panel.
  screen::PictureBox Picture19{*this, "Picture19"};
  screen::Label Label28{*this, "Label28"};  // caption + "検索"
  screen::TextBox Text3{*this, "Text3"};
  screen::CommandButton Command30{*this, "Command30"};  // "検索"
  screen::CommandButton Command31{*this, "Command31"};  // "電卓"
  screen::CommandButton Command29{*this, "Command29"};  // "閉じる"

  // Picture panel.
  screen::PictureBox Picture21{*this, "Picture21"};
  screen::PictureBox Picture22{*this, "Picture22"};  // the equipment picture
  screen::ComboBox Combo6{*this, "Combo6"};          // picture number and the picture list

  // List panel: pick list, reverse lookup and the item editor.
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::PictureBox Picture18{*this, "Picture18"};
  screen::ListBox List1{*this, "List1"};
  screen::CommandButton Command41{*this, "Command41"};          // "設備台帳紐付"
  screen::CommandButton Command3{*this, "Command3"};            // "全体"
  screen::CommandButton Command53{*this, "Command53"};          // "追加"
  screen::CommandButton pickListClose{*this, "pickListClose"};  // "閉じる"
  screen::PictureBox Picture28{*this, "Picture28"};
  screen::Grid MSFlexGrid7{*this, "MSFlexGrid7"};
  screen::TextBox Text2{*this, "Text2"};                // item editor
  screen::CommandButton Command47{*this, "Command47"};  // "説明"

  // Year-month panel.
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::ComboBox Combo1{*this, "Combo1"};  // years
  screen::Label yearUnit{*this, "yearUnit"};
  screen::ComboBox Combo2{*this, "Combo2"};  // months
  screen::Label monthUnit{*this, "monthUnit"};
  screen::CommandButton Command13{*this, "Command13"};  // "決　定"
  screen::CommandButton Command48{*this, "Command48"};  // "取消"
  screen::CommandButton Command12{*this, "Command12"};  // "閉じる"

  // Installed-count panel.
  screen::PictureBox Picture25{*this, "Picture25"};
  screen::ComboBox Combo7{*this, "Combo7"};

  // Detail-specification panel (in the calendar panel's place).
  screen::PictureBox Picture32{*this, "Picture32"};
  screen::Label Label43{*this, "Label43"};  // the job type of the captions
  screen::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
  screen::TextBox Text5{*this, "Text5"};

  // Calendar panel.
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::Grid f1Grid1{*this, "f1Grid1"};
  screen::TextBox Text1{*this, "Text1"};                          // calendar cell editor
  screen::Label calendarStartTitle{*this, "calendarStartTitle"};  // "開始年月"
  screen::Label Label11{*this, "Label11"};                        // the start year-month
  // Inspection-sheet indicators of rows 1..5.
  screen::PictureBox Picture23{*this, "Picture23"};
  screen::Label Label30{*this, "Label30"};
  screen::Label Label31{*this, "Label31"};
  screen::Label Label32{*this, "Label32"};
  screen::Label Label33{*this, "Label33"};
  screen::Label Label34{*this, "Label34"};
  screen::CommandButton Command8{*this, "Command8"};    // "拡　大"
  screen::CommandButton Command11{*this, "Command11"};  // "縮　小"
  screen::CommandButton Command16{*this, "Command16"};  // "行削除"
  screen::CommandButton Command17{*this, "Command17"};  // "ｶﾚﾝﾀﾞｰ全消去"
  // Mark options.
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::OptionButton Option1{*this, "Option1"};  // "○ 計画"
  screen::OptionButton Option2{*this, "Option2"};  // "● 実施　"
  screen::OptionButton Option3{*this, "Option3"};  // "△ 非計画　　"
  screen::OptionButton Option5{*this, "Option5"};  // "▲ 非計画実施"
  screen::OptionButton Option4{*this, "Option4"};  // "取り消し"
  screen::OptionButton Option6{*this, "Option6"};  // "⇒ 延期　"
  screen::Label Label27{*this, "Label27"};         // "★ 故障"
  screen::Label Label8{*this, "Label8"};           // "◆ 他作業"
  // Column shrink and restore arrows.
  screen::PictureBox Picture11{*this, "Picture11"};
  screen::PictureBox Picture36{*this, "Picture36"};  // "＜"
  screen::PictureBox Picture37{*this, "Picture37"};  // "＞"
  screen::Label shrinkMark{*this, "shrinkMark"};
  screen::Label restoreMark{*this, "restoreMark"};

  // Cycle panel.
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::Label cycleTitle{*this, "cycleTitle"};  // "周期入力"
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Label cycleUnit{*this, "cycleUnit"};          // "ヶ月"
  screen::CommandButton Command14{*this, "Command14"};  // "決　定"
  screen::CommandButton Command15{*this, "Command15"};  // "閉じる"

  // Calendar output panel.
  screen::PictureBox Picture27{*this, "Picture27"};
  screen::PictureBox Picture12{*this, "Picture12"};
  screen::Label calendarOutputTitle{*this, "calendarOutputTitle"};  // "カレンダーExcel出力"
  screen::Label Label25{*this, "Label25"};                          // the chosen work item or "全体"
  screen::OptionButton Option7{*this, "Option7"};                   // "年毎"
  screen::OptionButton Option8{*this, "Option8"};                   // "月毎"
  screen::CommandButton Command39{*this, "Command39"};              // "出 力"
  screen::CommandButton Command19{*this, "Command19"};              // "中 止"

  // ledger_item_entry.cpp: the pick list's heading and count, the installed-count buttons.
  screen::Label Label2{*this, "Label2"};
  screen::Label Label41{*this, "Label41"};
  screen::Label countTitle{*this, "countTitle"};        // "設置台数"
  screen::Label countUnit{*this, "countUnit"};          // "台"
  screen::CommandButton Command38{*this, "Command38"};  // "決　定"
  screen::CommandButton Command37{*this, "Command37"};  // "閉じる"

  // ledger_machine_no.cpp: the code buttons.
  screen::CommandButton Command32{*this, "Command32"};  // "-"
  screen::CommandButton Command28{*this, "Command28"};  // "取消"

  // ledger_values.cpp: the status grid's title.
  screen::Label Label38{*this, "Label38"};  // "設備稼動状況"

  // ledger_page_commands.cpp: the page commands.
  screen::CommandButton Command27{*this, "Command27"};  // "新 規"
  screen::CommandButton Command36{*this, "Command36"};  // "取 消"
  screen::CommandButton Command50{*this, "Command50"};  // "設備一覧表リスト"

  // ledger_detail_spec.cpp: the panel's buttons.
  screen::CommandButton Command42{*this, "Command42"};  // "機器詳細仕様", no action
  screen::CommandButton Command43{*this, "Command43"};  // "閉じる"
  screen::CommandButton Command45{*this, "Command45"};  // "取消"

  // ledger_reverse_lookup.cpp: the lookup panel's labels, arrows and close button.
  screen::Label Label42{*this, "Label42"};           // the upper word
  screen::Label Label45{*this, "Label45"};           // "設備台帳紐付 " and the heading
  screen::PictureBox Picture29{*this, "Picture29"};  // next page
  screen::PictureBox Picture31{*this, "Picture31"};  // back to the top
  screen::Label nextPageMark{*this, "nextPageMark"};
  screen::Label firstPageMark{*this, "firstPageMark"};
  screen::CommandButton Command40{*this, "Command40"};  // "閉じる"

  // ledger_picture.cpp: the picture panel's caption and buttons.
  screen::Label Label29{*this, "Label29"};              // "　画像番号"
  screen::CommandButton Command33{*this, "Command33"};  // "読み込み"
  screen::CommandButton Command35{*this, "Command35"};  // "取消"

  // ledger_outputs.cpp: the titles whose clicks rebuild the index.
  screen::Label Label1{*this, "Label1"};    // "設備台帳"
  screen::Label Label10{*this, "Label10"};  // "点検･整備カレンダー"

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }

  // Load step pieces.
  void layOutFromSettings();
  void layOutGrids();
  void layOutCalendarHeadings();
  void fillLists();
  void openRequestedPage();
  void showNewPage();
  bool readPage(long long n);  // false when n names no stored record or the read failed
  // The one way a stored record becomes the page: record n as read (or as a new page's save just
  // wrote it) is the buffer, the page's number, "訂 正", and what a save will compare the file with.
  void takeStoredPage(long long n, const store::LedgerRecord& record);
  void listEquipmentPictures();

  // Paging: the common steps before and after the page choice.
  bool beginPageMove();
  void endPageMove();

  // The normal and wide calendar layouts.
  void applyCalendarLayout(bool wide);

  // ledger_item_entry.cpp
  void showLedgerItemCell();
  void fillPickList();
  // Stores text in field k of the page and marks the page edited when the field changed; false
  // (after a message) for text the ledger file cannot hold.
  bool storePageField(int k, std::string_view text);
  void pickForItemRow(int entry);
  void pickForCalendarRow(int entry);
  void pickForCalendarOutput(int entry);

  // ledger_machine_no.cpp
  // The length and format checks of a typed or keypad number, then the store; false when refused.
  bool acceptMachineNo(const std::string& number, std::string_view lengthMessage);

  // ledger_values.cpp
  void showLossValueCell();
  // A loss value's cell as the page shows it: the amount with separators (row 0..2).
  std::string lossValueText(int row) const;

  // ledger_page_commands.cpp
  void openKeypad(const std::string* preload);
  bool saveStoredPage();
  // Tells a correction of page `page` that another PC's write refused: where the page's machine
  // stands now, when not on this page.
  void tellCorrectionRefused(long long page);
  bool saveNewPage();
  bool storeIndexRow(long long n);  // false when the index file could not be stored
  // The page as written at page: what its next save compares, its index row stored; a write told
  // HoldLostAfterWrite (lostAfterWrite) is told so here.
  void tookWrittenPage(long long page, const std::optional<store::StepRefusal>& lostAfterWrite);
  // The stored page's record as read, or as this page last wrote it: a save of the page writes
  // only over these bytes, never over a record another PC changed or renumbered meanwhile.
  std::string pageAsRead_;
  void afterSave();
  void backUpLedgerFile();
  void showPageCounters();

  // ledger_workbook_links.cpp
  void inspectionLabelClick(int row);

  // ledger_calendar_editor.cpp
  void fillPlanByCycle(store::CalendarMark first);
  void requireCycle();
  void placeCalendarEditBox();
  void selectPlanMark();
  void selectDoneMark();
  // Mark of month m of calendar row `row` into the buffer and its cell (the cell shows text).
  void writeMonthMark(int row, int m, store::CalendarMark mark, std::string_view text);
  void monthClick(int row, int m, const std::string& before);
  void refuseWithoutWorkItem(bool blankCell);

  // ledger_detail_spec.cpp: the panel's own last clicked cell (row, column), so a click in
  // another grid never moves what its cancel blanks; row -1 when none since it was opened.
  int specRow_ = -1;
  int specCol_ = -1;
  int specBase_ = 0;  // the template's first caption entry at that click
  void placeSpecEditor(int row, int col);
  // The caption entry of a caption cell (column 0 or 2) of the page's template.
  int specCaptionEntry(int row, int col) const;

  // ledger_reverse_lookup.cpp
  screen::LookupPages lookupPages_;
  int lookupUpperColumn_ = 0;
  void listReverseLookupValues();

  // ledger_picture.cpp: the file of a picture number in the folder (".jpg" in any case), and
  // whether a number can name a file there and fits the record's field.
  static std::string findPictureFile(const std::string& folder, const std::string& number);
  static bool isPictureNumber(const std::string& number);

  // ledger_survey.cpp: the whole seconds since started into Label44, when this PC shows them.
  void showElapsedSince(const platform::DateTime& started);

  // ledger_outputs.cpp: a walk over the ledger file that keeps the page's number (the file's
  // opening may move it) and reports a file error.
  void runIndexWalk(const std::function<void()>& walk);

  // Layout pieces.
  void layOut();
  void wireEvents();

  store::AppServices& app_;
};

}  // namespace ledger
