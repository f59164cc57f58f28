#pragma once
// The history entry screen (registered as "form5"): one maintenance-history record at a time in
// about a dozen field grids, with the pop-up panels and overlay editors that fill them.
//
// The class is split over several files by concern:
//   history_layout.cpp    design state: every control's place, size, caption and colour
//   history_load.cpp      the load step, its feature switches and the open modes
//   history_grids.cpp     the field grids' columns, titles and role colours, the combos
//   history_paint.cpp     showHistoryEntry and the specification and same-work painters
//   history_clear.cpp     the new-page clearing and the smaller clears
//   history_schemes.cpp   the work-item colour schemes
//   history_reset.cpp     the screen reset and the panel closers
//   history_work_time_grid.cpp  the labour grid sf5Grid7 and the survey grid's notice
//   history_spare_parts.cpp     the spare parts sf5grid8 and their editor Text2
//   history_detail_texts.cpp    the detail-text panel Picture20 and its editor Text4
//   history_caption_renaming.cpp  renaming the item captions, the labour display
//   history_date_panel.cpp  the date panel's buttons
//   history_time_panel.cpp  the time panel's buttons and the computations that follow them
//   history_date_time_grids.cpp  the two date-time grids' clicks and the panels' combo fillers
//   date_time_entry.cpp   (not a member) dates and times split, checked and worded for the panels
//   history_navigation.cpp  paging, the new page, leaving the page and the two date clears
//   history_registration.cpp  the register button, the save sequence, the force-save and backup
//   history_completion.cpp    the completion (unfinished / work request) button
//   history_report_numbers.cpp  report numbers and the report workbooks that follow them
//   history_report_cleanup.cpp  the clean-up of unneeded report workbooks
//   history_equipment_grids.cpp  clicks of the equipment and specification grids
//   history_work_grid.cpp  clicks of the work grid and the call-out toggles
//   history_pick_list.cpp  the pick-list panel: a pick, a typed word, adding, the explanation picture
//   history_one_line_texts.cpp  the subject and work-comment editor
//   history_ledger_link.cpp     the machine-number panel, code labels, ledger check and link marker
//   history_survey.cpp          the survey of the page's machine
//   history_calendar_reflection.cpp  the record into its machine's calendar, the monthly plan
//   history_same_work.cpp       the same-work machines and their per-machine history copies
//   history_spec_panel.cpp  the machine specification panel Picture38 and its write to the ledger
//   history_reverse_lookup.cpp  the two reverse lookups of the pick-list panel
//   history_handover.cpp  the buttons that open other windows, the loss grid, "自動計算", the URL link
//   history_explanations.cpp  the "説明" buttons and the two self-explaining labels
//   history_workbook_output.cpp  the history workbook's output options
//   history_cache_label.cpp  the cache rebuild label and the item-list hints
//   history_search_picks.cpp   a machine picked in the search window's equipment list
//   history_keypad_values.cpp  the keypad's decided values for the screen's edit codes
//   equipment_link_rules.cpp  (not a member) the equipment link's rules that need no control
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "screen/lookup_pages.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/file_errors.h"
#include "store/handovers.h"

namespace history {

class HistoryEntryScreen : public screen::Form, public store::MachineTaker, public store::KeypadValueTaker {
 public:
  explicit HistoryEntryScreen(store::AppServices& app);

  void Form_Load() override;

  // history_search_picks.cpp: a machine from the search window's equipment list, into the
  // entry's equipment fields (62) or the same-work row it was opened for (66).
  bool takeMachine(const store::MachinePick& pick) override;
  // history_keypad_values.cpp: the keypad's value for one of this screen's edit codes.
  bool takeKeypadValue(int editCode, std::string_view value) override;

  // Painting and clearing of the page.
  void showHistoryEntry();
  void clearHistoryEntry();
  void clearWorkPartAfterWorkItemPick();
  void clearOccurrenceAndAnalysisFields();
  void clearWorkTimeFields();
  void clearMachineNoPartsForm5();
  void fillEquipmentSpecGridForm5();
  void fillSameWorkMachineRow();
  void blankSameWorkMachineRow();
  void clearSameWorkMachineGrid();
  void setForm5GridsRedrawOff();
  void setForm5GridsRedrawOn();
  void findSpecWorkbook();

  // Work-item colour schemes and the grid heights they use.
  void applyBreakdownRepairScheme();
  void applyShortStopScheme();
  void applyOtherWorkScheme();
  void setSf5Grid3HeightA();
  void setSf5Grid3HeightB();
  void applyDateTimeRoleColours();
  void applyUserSpecialColours();

  // Reset of the panels and editors. False when the calendar results window stays open because
  // the user keeps its unregistered edits.
  bool resetHistoryScreen();
  void hideForm5Pictures();

  // The year list of the date panel: timeFrom .. timeTo + 1.
  void nenseltuei();

  // Handlers.
  void Command4_Click();
  void Combo7_DropDown();
  void Combo7_Click();
  void Picture16_Click();
  void Picture37_Click();

  // Work time and labour, spare parts, detail texts, caption renaming
  // (history_work_time_grid.cpp, history_spare_parts.cpp, history_detail_texts.cpp,
  // history_caption_renaming.cpp).
  void sf5Grid7_Click();
  void sf5grid5_Click();
  void warnWorkItemMissing();
  void sf5grid8_Click();
  void Text2_KeyPress(int& keyAscii);
  void Command37_Click();
  void Command38_Click();
  void MSFlexGrid4_Click();
  void MSFlexGrid5_Click();
  void MSFlexGrid6_Click();
  void Text4_KeyPress(int& keyAscii);
  void Label39_Click();
  void Label40_Click();
  void Label41_Click();
  void Label59_Click();
  void Label34_Click();
  void Label35_Click();
  void Label33_Click();
  void Label9_Click();
  void Label68_Click();
  void Label36_Click();
  void Label31_Click();
  void Text5_KeyPress(int& keyAscii);
  void Text6_KeyPress(int& keyAscii);
  // Date and time panels and the two date-time grids (history_date_panel.cpp,
  // history_time_panel.cpp, history_date_time_grids.cpp). An opener stores its edit code in
  // callerMode, makes the edited row current in its grid, presets the combos and shows the panel.
  void Command9_Click();   // date panel: decide
  void Command64_Click();  // date panel: clear
  void Command8_Click();   // date panel: close
  void Command13_Click();  // time panel: decide
  void Command80_Click();  // time panel: clear
  void Command10_Click();  // time panel: close
  void sf5grid4_Click();
  void MSFlexGrid1_Click();
  // The hour combo: "00".."09", then "10".."hourTop" (23 clock times, 168 or 200 durations).
  void rirekijikan(int hourTop);
  // The man-hour combo: "0".."top".
  void rirekousu(int top);
  // The year combo from ten years back to next year, showing this year.
  void fillYearComboAroundToday();
  // The combos from a stored "yyyy/mm/dd" or "yyyy/mm" (all empty when it is not one) and from a
  // stored "hh:mm" ("00" and "00" when it is not one).
  void presetDateCombos(std::string_view stored);
  void presetTimeCombos(std::string_view stored);
  // Paging and the new page (history_navigation.cpp).
  void Command1_Click();
  void Command2_Click();
  void Command21_Click();
  void Command23_Click();
  void Command24_Click();
  void Picture130_Click();
  void Picture18_Click();
  void Picture3_Click();

  // Registration (history_registration.cpp). DISKIN returns whether the page was stored.
  void Command5_Click();
  bool DISKIN();
  void Label19_Click();
  void chousaDTIN();
  // The unsaved-change question of the buttons that leave for another screen; they go on only
  // when it returns true (modifiedFlag is then 0).
  bool confirmUnsavedChanges();
  // The code (1..5) of the first empty required field, 0 when none is.
  int missingRequiredField() const;
  void checkRequiredFields(int code);
  void runRegistrationBackupHook();

  // Completion state (history_completion.cpp).
  void Command34_Click();

  // Report numbers and report workbooks (history_report_numbers.cpp).
  void Label38_Click();
  void Text3_KeyPress(int& keyAscii);
  void Command71_Click();
  void Command6_Click();
  void Label30_Click();
  std::string proposedReportNumber();

  // Clean-up of unneeded report workbooks (history_report_cleanup.cpp).
  void Text8_KeyPress(int& keyAscii);
  void Command72_Click();
  void Command73_Click();
  void Command74_Click();
  void houkokushosakujyo();
  // Equipment and specification grids (history_equipment_grids.cpp).
  void SF5grid1_Click();
  void SF5Grid2_Click();
  void form5SF5grid1hyouji();
  void form5SF5Grid2hyuji();
  void Command48_Click();

  // Work grid and call-out toggles (history_work_grid.cpp).
  void SF5Grid3_Click();
  void form5SF5Grid3hyouji();
  void Label60_Click();
  void Label61_Click();

  // Pick-list panel (history_pick_list.cpp).
  void List1_Click();
  void Command70_Click();
  void Command3_Click();
  void Command75_Click();
  void Command56_Click();
  void forn5gazou();
  void Text10_KeyPress(int& keyAscii);

  // Subject and work comment (history_one_line_texts.cpp).
  void sf5grid6_Click();
  void MSFlexGrid3_Click();
  void Text1_KeyPress(int& keyAscii);

  // Equipment part and ledger link (history_ledger_link.cpp). setubidaicyoukakuninn looks up the
  // machine number in workArray[2] and offers to make its ledger record from the entry; the
  // outcome is left in specLabelBase (1 made, 0 none, unchanged for "A00000").
  void Command16_Click();
  void Command79_Click();
  void Command58_Click();
  void Command29_Click();
  void Command18_Click();
  void Command26_Click();
  void Command35_Click();
  void Command42_Click();
  void Command43_Click();
  void Label23_Click();
  void setubidaicyoukakuninn();

  // Equipment survey (history_survey.cpp).
  void Command15_Click();
  void Label24_Click();

  // Calendar reflection and the monthly plan (history_calendar_reflection.cpp).
  void Command60_Click();
  void Command49_Click();

  // Same-work machines and the per-machine history copies (history_same_work.cpp).
  void Command50_Click();
  void Command65_Click();
  void MSFlexGrid12_Click();
  void Label81_Click();
  void Command66_Click();
  void Command68_Click();
  void Command67_Click();
  void showLastRecordOrNew();
  // Machine specification panel (history_spec_panel.cpp).
  void Command62_Click();
  void MSFlexGrid11_Click();
  void Text7_KeyPress(int& keyAscii);
  void Command55_Click();
  void Command54_Click();
  void Command59_Click();
  void Label67_Click();
  // Writes the panel's eight values into the ledger record it was opened on; false when nothing
  // was written (the record changed machine meanwhile, or the write failed: the user was told).
  bool Command63_Click();

  // Reverse-lookup pick lists (history_reverse_lookup.cpp).
  void Command41_Click();
  void Command47_Click();
  void buildHistoryReverseLookupList();
  void buildLedgerReverseLookupList();
  void MSFlexGrid7_Click();
  void Picture27_Click();
  void Picture28_Click();
  void Command40_Click();
  void Command46_Click();
  void Command61_Click();
  // The distinct non-blank values in the order they first appear: column valueCol of cache rows
  // 1..count whose column keyCol is key, and of ledger index rows 1..count the same way.
  static std::vector<std::string> distinctCacheValues(const store::SimpleHistoryCache& cache, long long count,
                                                      int valueCol, int keyCol, const std::string& key);
  static std::vector<std::string> distinctIndexValues(const store::LedgerIndex& index, long long count,
                                                      int valueCol, int keyCol, const std::string& key);

  // Hand-over to other screens, the loss grid, the automatic loss computation and the URL link
  // (history_handover.cpp).
  void Command7_Click();
  void Command30_Click();
  void Command32_Click();
  void Command28_Click();
  void Command17_Click();
  void MSFlexGrid2_Click();
  void Command33_Click();
  void Command77_Click();
  void Text9_KeyPress(int& keyAscii);
  void Command69_Click();
  void Command84_Click();
  void Command76_Click();
  void Command25_Click();

  // Explanation texts (history_explanations.cpp).
  void Command14_Click();
  void Command39_Click();
  void Command27_Click();
  void Command12_Click();
  void Command22_Click();
  void Command31_Click();
  void Command36_Click();
  void Label58_Click();
  void Label71_Click();

  // History workbook output options (history_workbook_output.cpp).
  void Command11_Click();
  void Combo11_Click();
  void Combo12_Click();
  void Combo13_Click();
  void Label79_Click();
  void Label80_Click();
  void Label75_Click();
  void Label76_Click();
  void Command82_Click();
  void Command81_Click();
  void Command44_Click();
  void Command45_Click();
  void Command83_Click();
  // The period's day number: year x 365.25 + month x 30.4375 + day, each by its numeric value.
  // It orders valid dates; differences are not exact day counts.
  static double dayNumberOf(std::string_view year, std::string_view month, std::string_view day);

  // Cache rebuild label and item-list hints (history_cache_label.cpp).
  void Label1_Click();
  void Label2_Click();

  // ---- Controls -------------------------------------------------------------------------
  // Background pictures and bars.
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::PictureBox Picture130{*this, "Picture130"};
  screen::PictureBox Picture18{*this, "Picture18"};
  screen::PictureBox Picture14{*this, "Picture14"};
  screen::PictureBox Picture7{*this, "Picture7"};  // bar of the mail, daily-report and analysis buttons

  // Page state, counts and markers.
  screen::Label Label1{*this, "Label1"};
  screen::Label Label6{*this, "Label6"};    // "新 規" / "訂 正"
  screen::Label Label19{*this, "Label19"};  // registration square
  screen::Label Label5{*this, "Label5"};    // " P-" and the page number
  screen::Label Label4{*this, "Label4"};    // the record count and "件"
  screen::Label Label30{*this, "Label30"};  // "報告書番号"
  screen::Label Label38{*this, "Label38"};  // the report number
  screen::Label Label58{*this, "Label58"};  // elapsed seconds of the load
  screen::Label Label71{*this, "Label71"};  // backup indicator
  screen::CommandButton Command25{*this, "Command25"};

  // Frame buttons.
  screen::CommandButton Command1{*this, "Command1"};    // "次 項"
  screen::CommandButton Command2{*this, "Command2"};    // "前 項"
  screen::CommandButton Command21{*this, "Command21"};  // "新 規"
  screen::CommandButton Command5{*this, "Command5"};    // "登　録"
  screen::CommandButton Command78{*this, "Command78"};  // "複 写"
  screen::CommandButton Command34{*this, "Command34"};  // "未完了"
  screen::CommandButton Command7{*this, "Command7"};    // "履歴リスト"
  screen::CommandButton Command6{*this, "Command6"};    // "報告Excel"
  screen::CommandButton Command71{*this, "Command71"};  // "削除"
  screen::CommandButton Command11{*this, "Command11"};  // "履歴Excel"
  screen::CommandButton Command77{*this, "Command77"};  // "URL"
  screen::CommandButton Command39{*this, "Command39"};  // "説明"
  screen::CommandButton Command4{*this, "Command4"};    // "終 了"
  screen::CommandButton Command28{*this, "Command28"};  // "メール配信", on Picture7
  screen::CommandButton Command32{*this, "Command32"};  // "日報作成", on Picture7
  screen::CommandButton Command30{*this, "Command30"};  // "解　析", on Picture7

  // Equipment part.
  screen::Label Label9{*this, "Label9"};                // "設備台帳"
  screen::Label Label23{*this, "Label23"};              // ledger-link square
  screen::Label Label68{*this, "Label68"};              // "無し"
  screen::CommandButton Command27{*this, "Command27"};  // "説明"
  screen::CommandButton Command35{*this, "Command35"};  // "取消"
  screen::CommandButton Command17{*this, "Command17"};  // "ﾏｳｽ電卓"
  screen::CommandButton Command19{*this, "Command19"};  // "設備台帳登録"
  screen::CommandButton Command60{*this, "Command60"};  // "カレンダー反映"
  screen::CommandButton Command49{*this, "Command49"};  // "直近計画"
  screen::CommandButton Command15{*this, "Command15"};  // "調査"
  screen::CommandButton Command14{*this, "Command14"};  // "説明"
  screen::CommandButton Command62{*this, "Command62"};  // "機器詳細仕様"
  screen::CommandButton Command50{*this, "Command50"};  // "作業機器選択"
  screen::Grid SF5grid1{*this, "SF5grid1"};
  screen::Grid SF5Grid2{*this, "SF5Grid2"};

  // Subject, work comment and the work part.
  screen::Label Label59{*this, "Label59"};  // over the subject
  screen::Grid sf5grid6{*this, "sf5grid6"};
  screen::Label Label36{*this, "Label36"};  // over the work comment
  screen::Grid MSFlexGrid3{*this, "MSFlexGrid3"};
  screen::CommandButton Command37{*this, "Command37"};  // "件名詳細"
  screen::Grid SF5Grid3{*this, "SF5Grid3"};

  // Dates and times, losses, survey, labour.
  screen::Label Label21{*this, "Label21"};  // over the occurrence date and time
  screen::Grid sf5grid4{*this, "sf5grid4"};
  screen::CommandButton Command24{*this, "Command24"};  // "取消"
  screen::CommandButton Command12{*this, "Command12"};  // "説明"
  screen::Label Label33{*this, "Label33"};              // over the work dates
  screen::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
  screen::CommandButton Command23{*this, "Command23"};  // "取消"
  screen::CommandButton Command22{*this, "Command22"};  // "説明"
  screen::Label Label34{*this, "Label34"};              // "生産損失実績"
  screen::Grid MSFlexGrid2{*this, "MSFlexGrid2"};
  screen::CommandButton Command33{*this, "Command33"};  // "自動計算"
  screen::CommandButton Command36{*this, "Command36"};  // "説明"
  screen::Label Label24{*this, "Label24"};              // "設備稼動状況"
  screen::Grid sf5grid5{*this, "sf5grid5"};
  screen::Label Label35{*this, "Label35"};  // "工賃実績"
  screen::Grid sf5Grid7{*this, "sf5Grid7"};
  screen::ComboBox Combo7{*this, "Combo7"};             // worker count
  screen::CommandButton Command31{*this, "Command31"};  // "説明"
  screen::Label Label31{*this, "Label31"};              // over the spare parts
  screen::Grid sf5grid8{*this, "sf5grid8"};
  screen::TextBox Text2{*this, "Text2"};  // spare-part and caption editor

  // Overlay editors on the form.
  screen::TextBox Text1{*this, "Text1"};
  screen::TextBox Text3{*this, "Text3"};
  screen::TextBox Text6{*this, "Text6"};

  // Pick-list panel.
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::Label Label2{*this, "Label2"};
  screen::Label Label69{*this, "Label69"};
  screen::Label Label14{*this, "Label14"};
  screen::ListBox List1{*this, "List1"};
  screen::TextBox Text10{*this, "Text10"};
  screen::CommandButton Command70{*this, "Command70"};  // "追加"
  screen::CommandButton Command3{*this, "Command3"};    // "閉じる"
  screen::CommandButton Command75{*this, "Command75"};  // "説明"
  screen::CommandButton Command41{*this, "Command41"};  // "履歴逆引き"
  screen::CommandButton Command47{*this, "Command47"};  // "設備台帳紐付"
  // Reverse-lookup panel inside the pick-list panel.
  screen::PictureBox Picture22{*this, "Picture22"};
  screen::Label Label45{*this, "Label45"};
  screen::Label Label42{*this, "Label42"};
  screen::Grid MSFlexGrid7{*this, "MSFlexGrid7"};
  screen::PictureBox Picture27{*this, "Picture27"};
  screen::PictureBox Picture28{*this, "Picture28"};
  screen::CommandButton Command40{*this, "Command40"};  // "閉じる"
  screen::CommandButton Command46{*this, "Command46"};  // "説明"
  screen::CommandButton Command61{*this, "Command61"};  // "説明"

  // Explanation-picture panel.
  screen::PictureBox Picture39{*this, "Picture39"};
  screen::PictureBox Picture40{*this, "Picture40"};
  screen::CommandButton Command56{*this, "Command56"};  // "閉じる"

  // Machine-number panel.
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::PictureBox Picture16{*this, "Picture16"};
  screen::CommandButton Command16{*this, "Command16"};  // "設備台帳リスト引用"
  screen::CommandButton Command79{*this, "Command79"};  // "設備一覧表リスト引用"
  screen::CommandButton Command58{*this, "Command58"};  // machine-number caption and "無し"

  // Code labels of the location levels.
  screen::PictureBox Picture13{*this, "Picture13"};
  screen::Label Label26{*this, "Label26"};
  screen::Label Label27{*this, "Label27"};
  screen::Label Label28{*this, "Label28"};
  screen::Label Label29{*this, "Label29"};
  screen::Label Label10{*this, "Label10"};
  screen::CommandButton Command29{*this, "Command29"};  // "-"
  screen::CommandButton Command18{*this, "Command18"};  // machine-number title and " 反映"
  screen::CommandButton Command26{*this, "Command26"};  // "取消"

  // Installed-count panel.
  screen::PictureBox Picture25{*this, "Picture25"};
  screen::Label installedCountTitle{*this, "installedCountTitle"};
  screen::ComboBox Combo6{*this, "Combo6"};
  screen::Label installedCountUnit{*this, "installedCountUnit"};
  screen::CommandButton Command42{*this, "Command42"};  // "決　定"
  screen::CommandButton Command43{*this, "Command43"};  // "閉じる"

  // Call-out panel.
  screen::PictureBox Picture15{*this, "Picture15"};
  screen::Label callOutTitle{*this, "callOutTitle"};
  screen::Label Label60{*this, "Label60"};
  screen::Label callOutNone{*this, "callOutNone"};
  screen::Label Label61{*this, "Label61"};
  screen::Label callOutSome{*this, "callOutSome"};

  // Date panel.
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::Label Label11{*this, "Label11"};
  screen::ComboBox Combo1{*this, "Combo1"};
  screen::Label Label18{*this, "Label18"};
  screen::ComboBox Combo2{*this, "Combo2"};
  screen::Label Label17{*this, "Label17"};
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Label Label16{*this, "Label16"};
  screen::CommandButton Command9{*this, "Command9"};    // "決 定"
  screen::CommandButton Command64{*this, "Command64"};  // "取消"
  screen::CommandButton Command8{*this, "Command8"};    // "閉じる"
  screen::CommandButton Command48{*this, "Command48"};  // "説明"

  // Time panel.
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::Label Label12{*this, "Label12"};
  screen::ComboBox Combo4{*this, "Combo4"};
  screen::Label hourUnit{*this, "hourUnit"};
  screen::ComboBox Combo5{*this, "Combo5"};
  screen::Label Label15{*this, "Label15"};
  screen::PictureBox Picture8{*this, "Picture8"};  // man-hour part
  screen::Label Label72{*this, "Label72"};
  screen::ComboBox Combo8{*this, "Combo8"};
  screen::PictureBox Picture31{*this, "Picture31"};
  screen::CommandButton Command13{*this, "Command13"};  // "決 定"
  screen::CommandButton Command80{*this, "Command80"};  // "取消"
  screen::CommandButton Command10{*this, "Command10"};  // "閉じる"

  // Detail-text panel.
  screen::PictureBox Picture20{*this, "Picture20"};
  screen::Label Label39{*this, "Label39"};
  screen::Label Label40{*this, "Label40"};
  screen::Label Label41{*this, "Label41"};
  screen::Grid MSFlexGrid4{*this, "MSFlexGrid4"};
  screen::Grid MSFlexGrid5{*this, "MSFlexGrid5"};
  screen::Grid MSFlexGrid6{*this, "MSFlexGrid6"};
  screen::TextBox Text4{*this, "Text4"};
  screen::TextBox Text5{*this, "Text5"};
  screen::CommandButton Command38{*this, "Command38"};  // "閉じる"

  // Machine specification panel.
  screen::PictureBox Picture38{*this, "Picture38"};
  screen::PictureBox Picture37{*this, "Picture37"};
  screen::Label Label67{*this, "Label67"};
  screen::Grid MSFlexGrid11{*this, "MSFlexGrid11"};
  screen::TextBox Text7{*this, "Text7"};
  screen::CommandButton Command63{*this, "Command63"};  // "登　録"
  screen::CommandButton Command55{*this, "Command55"};  // "取消"
  screen::CommandButton Command54{*this, "Command54"};  // "閉じる"
  screen::CommandButton Command59{*this, "Command59"};  // "説明"

  // Same-work machines panel.
  screen::PictureBox Picture42{*this, "Picture42"};
  screen::Label Label57{*this, "Label57"};
  screen::Label Label81{*this, "Label81"};
  screen::Label Label64{*this, "Label64"};
  screen::Grid MSFlexGrid12{*this, "MSFlexGrid12"};
  screen::CommandButton Command65{*this, "Command65"};  // "閉じる"
  screen::CommandButton Command66{*this, "Command66"};  // "取消"
  screen::CommandButton Command67{*this, "Command67"};  // "機器履歴複写作成"
  screen::CommandButton Command68{*this, "Command68"};  // "説明"

  // URL link panel.
  screen::PictureBox Picture24{*this, "Picture24"};
  screen::Label Label65{*this, "Label65"};
  screen::TextBox Text9{*this, "Text9"};
  screen::CommandButton Command84{*this, "Command84"};  // "表示"
  screen::CommandButton Command69{*this, "Command69"};  // "取消"
  screen::CommandButton Command76{*this, "Command76"};  // "閉じる"

  // History workbook output options.
  screen::PictureBox Picture29{*this, "Picture29"};
  screen::Label Label46{*this, "Label46"};
  screen::Label Label73{*this, "Label73"};
  screen::Label Label79{*this, "Label79"};
  screen::Label Label78{*this, "Label78"};
  screen::Label Label80{*this, "Label80"};
  screen::Label Label74{*this, "Label74"};
  screen::Label Label75{*this, "Label75"};
  screen::Label Label77{*this, "Label77"};
  screen::Label Label76{*this, "Label76"};
  screen::Label Label48{*this, "Label48"};
  screen::ComboBox Combo11{*this, "Combo11"};
  screen::Label Label50{*this, "Label50"};
  screen::ComboBox Combo12{*this, "Combo12"};
  screen::Label Label51{*this, "Label51"};
  screen::ComboBox Combo13{*this, "Combo13"};
  screen::Label Label52{*this, "Label52"};
  screen::Label Label49{*this, "Label49"};
  screen::ComboBox Combo14{*this, "Combo14"};
  screen::Label Label53{*this, "Label53"};
  screen::ComboBox Combo15{*this, "Combo15"};
  screen::Label Label54{*this, "Label54"};
  screen::ComboBox Combo16{*this, "Combo16"};
  screen::Label Label55{*this, "Label55"};
  screen::Label Label56{*this, "Label56"};
  screen::Label Label47{*this, "Label47"};
  screen::CommandButton Command82{*this, "Command82"};  // "G/標準" / "文字列 ＠"
  screen::CommandButton Command81{*this, "Command81"};  // "前回出力日"
  screen::CommandButton Command44{*this, "Command44"};  // "開 始"
  screen::CommandButton Command45{*this, "Command45"};  // "閉じる"
  screen::CommandButton Command83{*this, "Command83"};  // "説明"

  // Report clean-up panel.
  screen::PictureBox Picture41{*this, "Picture41"};
  screen::Label Label86{*this, "Label86"};
  screen::TextBox Text8{*this, "Text8"};
  screen::Label Label3{*this, "Label3"};
  screen::CommandButton Command72{*this, "Command72"};  // "実行"
  screen::CommandButton Command73{*this, "Command73"};  // "閉じる"
  screen::CommandButton Command74{*this, "Command74"};  // "説明"

  // A panel the reset hides.
  screen::PictureBox Picture34{*this, "Picture34"};

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }

  // Load step pieces.
  void applyLoadSwitches();
  void applyMailAndDailyReportButtons();
  void paintPeriodLabels();
  void openRequestedPage();
  bool readStoredRecord(long long n);  // false when n names no stored record
  void showNewPage(bool clear);
  void finishLayoutAfterLoad();

  // One work-item scheme: 0 breakdown repair, 1 short stop, 2 other work.
  void applyScheme(int scheme);

  // Layout pieces.
  void layOut();
  void wireEvents();
  void layOutFieldGrids();
  void layOutSameWorkGrid();
  void layOutDetailSpecGrid();
  void fillCombos();
  void paintFieldGridTitles();

  // The sixteen grids switched together, in the order the painters switch them.
  template <class F>
  void forEachFieldGrid(F f);
  // A value cell: text and back colour in one step.
  static void setCellColour(screen::Grid& g, int row, int col, screen::Color colour);
  static void maskRow(screen::Grid& g, int row);

  // Work time and labour, spare parts, detail texts, caption renaming
  // (history_work_time_grid.cpp, history_spare_parts.cpp, history_detail_texts.cpp,
  // history_caption_renaming.cpp). Each editor keeps the target it was opened for, so a routine
  // that uses the shared status variables meanwhile cannot send a commit elsewhere.
  enum class SparePartsEditor { Closed, Entry, Rename };
  SparePartsEditor sparePartsEditor_ = SparePartsEditor::Closed;
  int detailEditorGrid_ = 0;    // 1..3 the detail grid Text4 edits, 0 none
  int text5RenameTarget_ = 0;   // 1..3 the detail caption Text5 renames, 0 none
  int text6RenameTarget_ = -1;  // the caption Text6 renames (0 work comment .. 6), -1 none
  void openWorkTimePanel(bool withCancel, const std::string& workTime);
  void placeSparePartsEditor(int left, int top);
  screen::Grid& detailGrid(int n);
  void placeDetailEditorOnGrid(int n);
  void placeDetailEditorOnGrid4() { placeDetailEditorOnGrid(1); }
  void placeDetailEditorOnGrid5() { placeDetailEditorOnGrid(2); }
  void placeDetailEditorOnGrid6() { placeDetailEditorOnGrid(3); }
  void detailGridClicked(int n);
  void showDetailEditor();
  void focusCaptionEditorText5();
  void focusCaptionEditorText6();
  void openCaptionRename(int target);
  // Asks about the candidate; on Yes stores it in its shared entry (reloaded, changed, saved) and
  // returns true, and the caller shows the stored caption. No stores nothing.
  bool confirmCaptionRename(int entry, const std::string& candidate, std::string_view questionTail);
  // Date and time panels (history_date_panel.cpp, history_time_panel.cpp,
  // history_date_time_grids.cpp).
  void setOccurrenceDateFromPanel();
  void setWorkDateFromPanel();
  void storeDateFromPanel(screen::Grid& grid, int firstField);
  std::optional<std::string> acceptPanelDate(bool withDay);          // refuses with its message
  bool storeClockTimeFromPanel(screen::Grid& grid, int firstField);  // false on a date row
  void decideOccurrenceTime();
  void decideWorkTime();
  void decideDuration(int code);
  void offerLossCalculation(bool onlyWithRates);
  void openClockTimePanel(int top, int timeField, int fallbackField);
  void openDatePanel(int top, int dateField, int fallbackField);
  // Paging (history_navigation.cpp): record n read and shown, or the new page numbered n.
  bool moveToPage(long long n, bool newPage);

  // Registration (history_registration.cpp).
  bool refuseViewOnlyClient();
  // openHistoryFile without letting its capacity clamp renumber the page; false when the file
  // could not be opened (its message was shown).
  bool recountHistoryFile();
  bool storeCorrection();
  bool storeNewPage();
  // Told once the update lock is let go; lockBusy: another PC held it past the wait.
  // refused: the failure of the table's kinds (store::StepFailure) that stopped it, else a
  // failed write of the history file.
  void tellRegistrationFailed(const std::optional<store::StepRefusal>& refused = std::nullopt);
  // A workbook renumberReportsOnDateChange could not rename (nothing when empty).
  void tellReportRenameFailed(const std::string& workbook);
  // A correction of page n refused: another PC changed the record, or moved or took away its job.
  void tellChangedMeanwhile(long long n);
  // Page n as written from historyRecord: the page's number and what its next correction compares;
  // a write told HoldLostAfterWrite (lostAfterWrite) is told so here.
  void tookWrittenPage(long long n, const std::optional<store::StepRefusal>& lostAfterWrite);

  // Report numbers (history_report_numbers.cpp). The renumbering and the free-number search run
  // while the caller holds the data folder's update lock.
  struct CopyPlan {
    bool wanted = false;        // the copy question was answered Yes
    bool searchFailed = false;  // no free number was found
    std::string source;         // the source workbook, empty when none exists
    std::string target;
  };
  CopyPlan askCopyReports();
  // Takes the page's own number and finds the source; the file is copied once the record stands.
  void chooseCopyNumber(CopyPlan& plan);
  void copyReportWorkbookFile(const CopyPlan& plan);
  // Old and new path of a renamed workbook, for undoing it when the record cannot be written.
  struct Renamed {
    std::string from, to;
  };
  // A workbook it could not rename is named in unrenamed, told once the lock is let go.
  std::optional<Renamed> renumberReportsOnDateChange(std::string& unrenamed);
  std::set<std::string> reportNumbersInUse(std::string_view datePart);
  // A number no record and no workbook has, from the clock on; empty when the day is full.
  std::string freeReportNumberForEntry();
  // Equipment and specification grids (history_equipment_grids.cpp).
  void placePickListPanel(int left, int top);
  void fillPickList();
  void putCaretAfterPickListText();
  void showSf5Grid2CellFromRecord();
  void openSpecYearMonthPanel();
  void openInstalledCountPanel();
  // Shows the keypad, its readout preloaded when preload is given.
  void openKeypad(const std::string* preload = nullptr);
  // The usable installation year of the settings, "" when the entry holds no year (history_clear.cpp).
  // A specification cell's text for the field of row r: the manufacture and installation
  // year-months (rows 10 and 12) holding a year alone, as a new page's default leaves them, show
  // as that year's January, on every page alike (history_clear.cpp).
  static std::string specCellText(int row, const std::string& value);

  // Work grid (history_work_grid.cpp).
  static int workGridField(int row);  // the field row 1..17 shows
  void showSf5Grid3CellFromRecord();
  void openWorkHourInput();
  void openExtraYearMonthPanel();
  void setCallOut(bool some);

  // Pick-list panel (history_pick_list.cpp).
  void refreshEquipmentCell();
  void applyWorkItemPick();
  void recomputeAfterWorkItemPick();
  // Field k := text as the record will keep it; returns the stored text.
  const std::string& storeTypedField(int k, std::string_view text);
  // A typed text that field k cannot hold (too long, or a character of no code-page place) is
  // refused with a message: true.
  bool refuseTypedText(int k, std::string_view text);
  // The pick list's typed word into the clicked row's field (Enter, or leaving the box); false
  // when refused.
  bool storePickListText();
  void Text10_Leave();
  // The one-line editor's text into the subject or the work comment; false when refused.
  bool storeOneLineText();
  // Field k := value; an actual change marks the page as modified.
  void changeField(int k, const std::string& value);

  // Subject and work comment (history_one_line_texts.cpp).
  void openOneLineEditor(int code);

  // Equipment part and ledger link (history_ledger_link.cpp): a new ledger record made from the
  // entry on a blank buffer and appended under the file's lock, its index row and the index file.
  // FoundSince (nothing added, the user told) when another PC has added the machine since it
  // was looked up: currentLedgerNo is then its page. None when the ledger is full or cannot be
  // read or written (nothing is then added).
  enum class NewLedgerPage { Appended, FoundSince, None };
  NewLedgerPage appendLedgerRecordFromEntry();
  std::array<screen::Label*, 5> codeLabels();

  // Equipment survey (history_survey.cpp): the survey grid from the entry's result fields.
  void paintSurveyResults();

  // Same-work machines (history_same_work.cpp).
  int sameWorkRows() const;  // data rows of MSFlexGrid12
  // One copy of the shown entry for machine machineNo appended to the history file, with a
  // report number and workbook of its own when the source has a workbook. Not made when the
  // machine is not in the ledger, refused when the history is full or cannot be written; the
  // shown entry is kept either way. taken collects the report numbers given.
  enum class CopyResult { Made, NoLedgerRecord, Refused };
  CopyResult appendPerMachineCopy(const std::string& machineNo, int row, std::vector<std::string>& taken);
  void createPerMachineHistoryCopies(int row, std::vector<std::string>& taken);
  bool makeUniqueReportNumber(const std::vector<std::string>& taken);
  // False when nothing was copied; the report number is then cleared unless another PC took the name.
  bool copyPerMachineReportFile(const std::string& from, const std::string& to, int row);
  // Machine specification panel (history_spec_panel.cpp). The panel keeps its own copy of the
  // record it was opened on: the shared ledger buffer is reloaded by any repaint.
  struct SpecPanel {
    bool open = false;
    long long ledgerNo = 0;
    std::string machineNo;
    std::array<std::string, 8> values;  // detailSpec1..8
    std::array<std::string, 8> asRead;  // as stored when read: a registration writes only over these
  };
  SpecPanel specPanel_;
  // The stored page's record as it was read, or as this page last wrote it: a correction writes
  // only over these bytes (history_registration.cpp).
  std::string recordAsShown_;
  void showSpecPanelValues();
  void placeSpecEditor(int row, int col);

  // Reverse-lookup pick lists (history_reverse_lookup.cpp): the paging of MSFlexGrid7 alone,
  // reset at every fill.
  screen::LookupPages lookupPages_;
  void fillReverseLookupGrid(const std::vector<std::string>& words);
  void showLookupElapsed(const platform::DateTime& started);

  // Hand-over (history_handover.cpp).
  // Field 1 of stored record n, read into a buffer of its own; "" when it cannot be read.
  std::string occurrenceKeyOf(long long n);
  // calcLossAmounts, marking the page changed when an amount changed.
  void recomputeLossAmounts();

  // History workbook output options (history_workbook_output.cpp): the first record's date found
  // when the panel was opened.
  std::string firstYear_, firstMonth_, firstDay_;
  void saveStartDate();
  void choosePeriodDate(int entry);

  store::AppServices& app_;
};

}  // namespace history
