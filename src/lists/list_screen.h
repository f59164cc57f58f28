#pragma once
// The list screen (registered as "Form8"): the maintenance history or the equipment ledger, 24
// records a page, in one list grid. Which list it shows, and for whom, is settled by the load
// step from callerMode (81 history, 51 quote into the history entry, 65 same-work picking, any
// other value the plain ledger list).
//
// The class is split over several files by concern:
//   list_layout.cpp         design state: every control's place, size, caption and colour
//   list_open.cpp           the load step: modes, positions, visibility, the selection table
//   list_grids.cpp          the grids' columns, headings, alignment and band colours
//   list_history_pages.cpp  the history list's pages, rows and page buttons
//   list_ledger_pages.cpp   the ledger list's pages, rows and page buttons
//   list_paging.cpp         the page steps and the page fill both lists share
//   list_widths.cpp         column widths, shrink and restore, the machine-name width panel, the
//                           condition panel's two places and the status indicator
//   list_conditions.cpp     the condition panel: rows by list click, typing and the search window,
//                           clearing, moving the panel, and the ordering of the rows
//   list_history_filter.cpp the history filter: open, unfinished only, start, re-filter, reset
//   list_ledger_filter.cpp  the ledger filter: open, start, re-filter, reset
//   list_cell_format.cpp    the per-PC cell-format switch of the history workbook
//   list_help.cpp           the screen's explanation boxes
//   list_sort_panels.cpp    what the sort and delete panels of both lists share: the warning, the
//                           chosen row, the tables' painter, the register step, the seconds shown
//   list_history_sort.cpp   the history's sort into its provisional file, row deletes, register
//   list_ledger_sort.cpp    the ledger's sort into its provisional file and its register
//   list_machine_delete.cpp the ledger's machine delete, its register, the sort bar's row delete
//   list_handover.cpp       decide, copy and close of both lists: the chosen record handed back
//   list_same_work.cpp      same-work machines picked into the history entry, one or a table
//   list_overview.cpp       the history overview: switch, fill, exact-match filter, decide, copy
//
// The list reads records into buffers of its own (listHistoryRecord, listEntry, listLedgerRecord),
// never into the program state's historyRecord, historyEntry or ledgerRecord, so the page the
// history or ledger screen keeps across a list visit stays as it was.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_filters.h"
#include "platform/datetime.h"
#include "platform/file_replace.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/handovers.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/sorted_files.h"

namespace lists {

// Records a page, and the first list position of the page that holds position n (1 for 1..24,
// 25 for 25..48, ...): where the list starts when it is opened again after a decide.
inline constexpr int kPageRows = 24;
constexpr long long pageStartOf(long long n) {
  return n < 1 ? 0 : (n - 1) / kPageRows * kPageRows + 1;
}

// Where a page button goes: the page number and the list position before its first row.
struct PageStep {
  long long pageNo = 1;
  long long cursor = 0;
};
// Next page with wrap to page 1 after the last (Int(count / 24) + 1, blank when count is a
// multiple of 24); previous page with wrap to that last page, or page 1 for 24 records or fewer.
PageStep nextPage(long long pageNo, long long count);
PageStep previousPage(long long pageNo, long long count);

// The machine-name column's width in twips: the setting taken to the nearest whole number, kept
// within 0..30000 whatever the shared file holds.
int machineNameWidthTwips(const store::SharedSettings& settings);

class ListScreen : public screen::Form, public store::FilterConditionTaker {
 public:
  explicit ListScreen(store::AppServices& app);

  void Form_Load() override;
  // A name picked in the search window's location list: the next condition row (lookupStatus
  // 0..2) takes it.
  void takeFilterCondition(int listColumn, std::string_view caption, std::string_view value) override;

  // Grids (list_grids.cpp).
  void setUpListGridFrame();
  void setUpHistoryLayout();
  void setUpLedgerLayout();
  void setUpHistorySortTable();
  void setUpLedgerSortTable();
  void setUpOverviewGrid();
  void setUpConditionGrid();
  void setUpSelectionTable(int rows);

  // History list (list_history_pages.cpp).
  void showHistoryPage();
  void showFilteredHistoryPage();
  void renderHistoryRow();
  void blankHistoryRow();
  void Command1_Click();   // "次　項"
  void Command2_Click();   // "前　項"
  void Command17_Click();  // "次　　項", filtered
  void Command42_Click();  // "前　項", filtered

  // Ledger list (list_ledger_pages.cpp).
  void showLedgerPage();
  void showFilteredLedgerPage();
  void renderLedgerRow();
  void blankLedgerRow();
  void Command9_Click();   // "次　項"
  void Command10_Click();  // "前　項"
  void Command18_Click();  // "次　項", filtered
  void Command45_Click();  // "前項", filtered

  // Widths, the width panel and the indicator (list_widths.cpp).
  void applyHistoryColumnWidths();
  void applyLedgerColumnWidths();
  void showPreparingIndicator();
  void showFilteringIndicator();
  void Picture9_Click();   // restore
  void Picture10_Click();  // shrink
  void Label2_Click();     // opens the machine-name width panel
  void Command56_Click();  // "決　定" of the width panel
  void Command49_Click();  // "閉じる" of the width panel
  void Picture19_Click();  // condition panel up
  void Picture23_Click();  // condition panel down

  // Condition panel (list_conditions.cpp).
  void f8Grid1_Click();  // the clicked cell becomes a condition
  void MSFlexGrid1_Click();
  void Text1_KeyPress(int& keyAscii);
  void Command48_Click();  // "行消"
  void Command50_Click();  // "名消"
  void Command55_Click();  // "設表"
  void Command51_Click();  // "閉じる"
  void Picture18_MouseDown(int button, int shift, int x, int y);
  void Picture18_MouseUp(int button, int shift, int x, int y);
  void Picture18_DragDrop(screen::Control& source, int x, int y);
  void sortFilterConditionRows();

  // History filter (list_history_filter.cpp).
  void Command5_Click();   // "絞　込"
  void Command32_Click();  // "未完"
  void Command4_Click();   // "絞込開始"
  void Command46_Click();  // "再絞込"
  void Command7_Click();   // "絞込解除"
  void readHistoryFilterConditions();
  // False when a record could not be read: the hits are then as they were.
  bool filterHistoryRecords();
  bool refilterHistoryHits();

  // Ledger filter (list_ledger_filter.cpp).
  void Command13_Click();  // "絞　込"
  void Command15_Click();  // "絞込開始"
  void Command47_Click();  // "再絞込"
  void Command16_Click();  // "絞込解除"
  void readLedgerFilterConditions();
  bool filterLedgerRecords();
  bool refilterLedgerHits();

  // Cell-format switch of the history workbook (list_cell_format.cpp).
  void Command43_Click();  // "Excel出力"
  void Command57_Click();  // "G/標準"
  void Command58_Click();  // "文字列 ＠"
  void Command59_Click();  // "開　始"
  void Command60_Click();  // "閉じる"
  void Command61_Click();  // "説明"

  // Explanation (list_help.cpp).
  void Command24_Click();  // "説明"
  // History sort and row delete (list_history_sort.cpp). The panel's counts: live records of the
  // provisional file after a sort, live rows of the table in delete mode.
  void Command8_Click();   // "Sort"
  void Command34_Click();  // "削　除"
  void Command29_Click();  // "Sort開始"
  void Command26_Click();  // "行削除" of the sort bar
  void Command38_Click();  // "行削除" of the delete bar
  void Command28_Click();  // "登　録" of the sort bar
  void Command40_Click();  // "登　録" of the delete bar
  void Command27_Click();  // "閉じる" of the sort bar
  void Command39_Click();  // "閉じる" of the delete bar
  void f8Grid3_Click();
  bool sortHistoryToWorkFile();  // whether the copy was made and shown
  void fillForm8HistoryGrid();
  void clearForm8HistoryGrid();
  long long historySortCount = 0;
  long long historyDeleteCount = 0;
  bool historySorted = false;     // the provisional file holds a sort made in this panel
  bool historyRowChosen = false;  // a row was clicked since the table was last painted
  // The history's stamp taken before the panel last read it (its opening walk, its last sort).
  platform::FileStamp historyStampAtOpen;
  // The history's number, when the panel opened, of each live record of the provisional copy.
  std::vector<long long> historySortOrigins;
  // The simple-history cache was built whole from the file as the panel opened it, and what
  // that walk read.
  bool historyCacheWhole = false;
  std::optional<store::RecordsRead> historyCacheRead;

  // Ledger sort (list_ledger_sort.cpp). counterD: the live records or rows the table shows.
  void Command12_Click();  // "Sort"
  void Command21_Click();  // "Sort開始"
  void Command22_Click();  // "登　録" of the sort bar
  void Command23_Click();  // "閉じる" of the sort bar
  void f8Grid2_Click();
  bool sortLedgerToWorkFile();  // whether the copy was made and shown
  void fillForm8LedgerGrid();
  void clearForm8LedgerGrid();
  long long counterD = 0;
  bool ledgerSorted = false;
  bool ledgerRowChosen = false;
  // The ledger's stamp taken before the panel last read it (its opening walk, its last sort).
  platform::FileStamp ledgerStampAtOpen;
  // The panel locks of both record files while a sort or delete panel is open, and the stamp
  // of the provisional copy as this panel last wrote it: register takes no other copy.
  std::unique_ptr<platform::HeldByte> historyPanelLock, ledgerPanelLock;
  platform::FileStamp historyCopyWritten, ledgerCopyWritten;
  // What this panel read of each record file: a delete panel's opening walk, or a sort panel's
  // last sort. A register replaces only a file that still holds exactly that; with nothing (a
  // walk that could not read every record), the stamp alone decides.
  std::optional<store::RecordsRead> historyRead, ledgerRead;
  // The index rows 1..count the panel shows describe, whole, the records a register would keep
  // (the provisional copy's live records after a sort, the file's rows in a delete panel); and
  // after a register, the tables are already the new file's, so the close walks nothing.
  bool historyRowsWhole = false, ledgerRowsWhole = false;
  bool historyTablesCurrent = false, ledgerTablesCurrent = false;
  // Takes the panel lock of a record file; false (after a message) when another PC holds it.
  bool holdUpkeepPanel(store::RecordKind kind);
  // Remembers the provisional copy as this panel has just written it.
  void noteCopyWritten(store::RecordKind kind);

  // Ledger machine delete and the sort bar's row delete (list_machine_delete.cpp).
  void Command33_Click();  // "削　除"
  void Command35_Click();  // "行削除" of the delete bar
  void Command36_Click();  // "閉じる" of the delete bar
  void Command37_Click();  // "登　録" of the delete bar
  void Command25_Click();  // "行削除" of the sort bar

  // Hand-over of the chosen record (list_handover.cpp).
  void Command3_Click();   // "決　定" of the history list
  void Command19_Click();  // "複  写" of the history list
  void Command6_Click();   // "閉じる" of the history list
  void Command14_Click();  // "決　定" of the ledger list
  void Command20_Click();  // "複  写" of the ledger list
  void Command11_Click();  // "閉じる" of the ledger list

  // Same-work machine picking (list_same_work.cpp).
  void Command54_Click();  // "設定完了"
  void Command52_Click();  // "閉じる" of the selection panel
  void MSFlexGrid2_Click();

  // History overview (list_overview.cpp). The filter takes the cell last clicked on a data row
  // beyond the number column; overviewFilterCol 0 means none since the switch.
  void Command62_Click();  // "リスト切り替え"
  void f5Grid9_Click();
  void Command74_Click();  // "絞り込み"
  void Command71_Click();  // "絞り込解除"
  void Command72_Click();  // "決 定"
  void Command63_Click();  // "複　写"
  void Command73_Click();  // "閉じる"
  void fillHistoryOverviewGrid();
  void shadeHistoryOverviewRow();
  void writeHistoryOverviewRow(long long loopJ);
  // Decide or copy: the job the current row showed, found where it stands now; told and nothing
  // handed on when it is gone.
  void handOverOverviewJob(bool asCopy);
  int overviewFilterCol = 0;
  std::string overviewFilterText;
  // The job each grid row showed as painted (store::historyJobKey), by row.
  std::vector<std::string> overviewJobs;

  // ---- State of the screen ------------------------------------------------------------------
  bool historyMode() const { return historyMode_; }
  long long listCursor = 0;  // list position of the last row filled
  long long listPageNo = 1;
  int pageRow = 0;  // the fillers' row counter, which the row writers write
  // List position to record number, for every position a page has shown (0..50010).
  std::vector<long long> rowRecordNos = std::vector<long long>(50011, 0);
  // What each row of the page showed as painted, by grid row: the history job's key
  // (store::historyJobKey) or the ledger machine's number (store::indexedMachineNo); empty for a
  // blank row. A hand-over goes by it, not by the number alone: another PC's sort renumbers.
  std::vector<std::string> pageRowsShown = std::vector<std::string>(kPageRows + 1);
  long long hitCount = 0;
  std::vector<std::string> historyHitList;  // hit position to " <record number>"
  std::vector<std::string> ledgerHitList;
  std::array<int, 4> conditionColumns{};
  int unfinishedOnly = 0;
  int hintShownFlag = 0;
  int lastLedgerColumn = 30;  // 38 with the detail-specification columns

  // The list's own record buffers.
  store::HistoryRecord listHistoryRecord;
  store::HistoryEntry listEntry;
  std::string listWorkComment;
  store::LedgerRecord listLedgerRecord;

  // ---- Controls ---------------------------------------------------------------------------
  screen::PictureBox Picture1{*this, "Picture1"};  // background frame
  screen::Grid f8Grid1{*this, "f8Grid1"};          // the list grid
  screen::Label Label2{*this, "Label2"};           // title of the list
  screen::Label Label1{*this, "Label1"};           // " P " and the page
  screen::Label Label3{*this, "Label3"};           // "総数 " and the count
  screen::Label Label4{*this, "Label4"};           // "Max P" and the last page
  screen::Label Label15{*this, "Label15"};         // seconds of the history index load

  // Paging bars: unfiltered history, filtered history, unfiltered ledger, filtered ledger.
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::CommandButton Command42{*this, "Command42"};
  screen::CommandButton Command17{*this, "Command17"};
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::CommandButton Command18{*this, "Command18"};
  screen::CommandButton Command45{*this, "Command45"};

  // History button bar.
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::CommandButton Command3{*this, "Command3"};    // "決　定"
  screen::CommandButton Command19{*this, "Command19"};  // "複  写"
  screen::CommandButton Command5{*this, "Command5"};    // "絞　込"
  screen::CommandButton Command4{*this, "Command4"};    // "絞込開始"
  screen::CommandButton Command7{*this, "Command7"};    // "絞込解除"
  screen::CommandButton Command34{*this, "Command34"};  // "削　除"
  screen::CommandButton Command46{*this, "Command46"};  // "再絞込"
  screen::CommandButton Command8{*this, "Command8"};    // "Sort"
  screen::CommandButton Command43{*this, "Command43"};  // "Excel出力"
  screen::CommandButton Command62{*this, "Command62"};  // "リスト切り替え"
  screen::CommandButton Command6{*this, "Command6"};    // "閉じる"

  // Ledger button bar.
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::CommandButton Command14{*this, "Command14"};  // "決　定"
  screen::CommandButton Command20{*this, "Command20"};  // "複  写"
  screen::CommandButton Command13{*this, "Command13"};  // "絞　込"
  screen::CommandButton Command15{*this, "Command15"};  // "絞込開始"
  screen::CommandButton Command16{*this, "Command16"};  // "絞込解除"
  screen::CommandButton Command33{*this, "Command33"};  // "削　除"
  screen::CommandButton Command47{*this, "Command47"};  // "再絞込"
  screen::CommandButton Command12{*this, "Command12"};  // "Sort"
  screen::CommandButton Command44{*this, "Command44"};  // "Excel出力"
  screen::CommandButton Command11{*this, "Command11"};  // "閉じる"

  // Filter condition panel.
  screen::PictureBox Picture18{*this, "Picture18"};
  screen::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
  screen::TextBox Text1{*this, "Text1"};
  screen::CommandButton Command32{*this, "Command32"};  // "未完"
  screen::CommandButton Command48{*this, "Command48"};  // "行消"
  screen::CommandButton Command50{*this, "Command50"};  // "名消"
  screen::CommandButton Command55{*this, "Command55"};  // "設表"
  screen::CommandButton Command51{*this, "Command51"};  // "閉じる"
  screen::PictureBox Picture19{*this, "Picture19"};     // to the upper place
  screen::PictureBox Picture23{*this, "Picture23"};     // to the lower place

  // History overview panel.
  screen::PictureBox Picture41{*this, "Picture41"};
  screen::Grid f5Grid9{*this, "f5Grid9"};
  screen::Label Label74{*this, "Label74"};  // "保全履歴一覧リスト"
  screen::Label Label16{*this, "Label16"};
  screen::Label Label73{*this, "Label73"};
  screen::PictureBox Picture44{*this, "Picture44"};
  screen::CommandButton Command72{*this, "Command72"};  // "決 定"
  screen::CommandButton Command63{*this, "Command63"};  // "複　写"
  screen::CommandButton Command74{*this, "Command74"};  // "絞り込み"
  screen::CommandButton Command71{*this, "Command71"};  // "絞り込解除"
  screen::CommandButton Command73{*this, "Command73"};  // "閉じる"

  // History sort and row-delete panel.
  screen::PictureBox Picture12{*this, "Picture12"};
  screen::Grid f8Grid3{*this, "f8Grid3"};
  screen::Label Label14{*this, "Label14"};  // "保全履歴Sort"
  screen::Label Label10{*this, "Label10"};
  screen::Label Label11{*this, "Label11"};
  screen::Label Label12{*this, "Label12"};
  screen::CommandButton Command31{*this, "Command31"};
  screen::PictureBox Picture15{*this, "Picture15"};
  screen::CommandButton Command29{*this, "Command29"};  // "Sort開始"
  screen::CommandButton Command28{*this, "Command28"};  // "登　録"
  screen::CommandButton Command26{*this, "Command26"};  // "行削除"
  screen::CommandButton Command27{*this, "Command27"};  // "閉じる"
  screen::PictureBox Picture16{*this, "Picture16"};
  screen::CommandButton Command40{*this, "Command40"};  // "登　録"
  screen::CommandButton Command38{*this, "Command38"};  // "行削除"
  screen::CommandButton Command39{*this, "Command39"};  // "閉じる"

  // Ledger sort and row-delete panel.
  screen::PictureBox Picture11{*this, "Picture11"};
  screen::Grid f8Grid2{*this, "f8Grid2"};
  screen::Label Label6{*this, "Label6"};  // "設備台帳Sort"
  screen::Label Label7{*this, "Label7"};
  screen::Label Label8{*this, "Label8"};
  screen::Label Label9{*this, "Label9"};
  screen::CommandButton Command30{*this, "Command30"};
  screen::PictureBox Picture13{*this, "Picture13"};
  screen::CommandButton Command21{*this, "Command21"};  // "Sort開始"
  screen::CommandButton Command22{*this, "Command22"};  // "登　録"
  screen::CommandButton Command25{*this, "Command25"};  // "行削除"
  screen::CommandButton Command23{*this, "Command23"};  // "閉じる"
  screen::PictureBox Picture14{*this, "Picture14"};
  screen::CommandButton Command37{*this, "Command37"};  // "登　録"
  screen::CommandButton Command35{*this, "Command35"};  // "行削除"
  screen::CommandButton Command36{*this, "Command36"};  // "閉じる"

  // Excel cell-format panel.
  screen::PictureBox Picture21{*this, "Picture21"};
  screen::PictureBox Picture22{*this, "Picture22"};
  screen::Label Label5{*this, "Label5"};                // "Excel出力形式"
  screen::CommandButton Command57{*this, "Command57"};  // "G/標準"
  screen::CommandButton Command58{*this, "Command58"};  // "文字列 ＠"
  screen::CommandButton Command59{*this, "Command59"};  // "開　始"
  screen::CommandButton Command61{*this, "Command61"};  // "説明"
  screen::CommandButton Command60{*this, "Command60"};  // "閉じる"

  // Machine-name width panel.
  screen::PictureBox Picture25{*this, "Picture25"};
  screen::PictureBox Picture26{*this, "Picture26"};
  screen::Label Label43{*this, "Label43"};  // the level-4 caption and "枠幅変更"
  screen::ComboBox Combo6{*this, "Combo6"};
  screen::CommandButton Command56{*this, "Command56"};  // "決　定"
  screen::CommandButton Command49{*this, "Command49"};  // "閉じる"

  // Same-work selection panel.
  screen::PictureBox Picture20{*this, "Picture20"};
  screen::Grid MSFlexGrid2{*this, "MSFlexGrid2"};
  screen::CommandButton Command54{*this, "Command54"};  // "設定完了"
  screen::CommandButton Command52{*this, "Command52"};  // "閉じる"

  // Column shrinking.
  screen::PictureBox Picture27{*this, "Picture27"};
  screen::PictureBox Picture10{*this, "Picture10"};  // shrink
  screen::PictureBox Picture9{*this, "Picture9"};    // restore
  screen::Label shrinkMark{*this, "shrinkMark"};
  screen::Label restoreMark{*this, "restoreMark"};

  screen::CommandButton Command24{*this, "Command24"};  // "説明"
  screen::CommandButton Command41{*this, "Command41"};  // the status indicator
  screen::CommandButton Command53{*this, "Command53"};  // "保全履歴同一作業機器選択中"

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }

  // Layout pieces.
  void layOut();
  void wireEvents();

  // Load step pieces.
  void placeForOpening();
  void openHistoryList();
  void openLedgerList();
  void fillSelectionTable();
  void showFirstPage(bool history);
  void showCountLabels(long long count);
  void showPageLabel();

  // One page of either list (list_paging.cpp): opens the list's file, fills grid rows 1..24 from
  // positions listCursor + 1 on (the unfiltered lists start at their return position when one is
  // set, and clear it), closes every file and shows the page label.
  void fillPage(bool history, bool filtered);
  // A page button: the unfiltered buttons first hide the cell-format and width panels; the ledger's
  // unfiltered buttons then show the count the page was read with (another PC may have added
  // machines since the list opened).
  void turnPage(const PageStep& step, bool history, bool filtered);
  // Ctrl+Home and Ctrl+End on the list: its first or last page, by the page bar that shows.
  void turnToEdgePage(bool last);
  // Reads record n of the open file into the list's buffer; false when it cannot be read.
  bool readListRecord(bool history, long long n);

  // Filters (list_conditions.cpp): the conditions the last ordering resolved; a filter pass
  // (the scan or re-filter of one list) with its start time, its file-error report and the hit
  // list it fills; the elapsed-time label after a page of hits; a window shown over the list
  // under a code of its own, the list's code being back once it has loaded.
  FilterConditions resolvedConditions() const;
  // The steps every start and re-filter take first: the grids' focus back, the list's condition
  // rows read and ordered; returns the conditions they resolve to.
  FilterConditions prepareFilterConditions(bool history);
  // The first condition row from the list cell clicked last: its column, its heading and (unless
  // the filter starts empty, or it is the number column) its text. Returns the column.
  int seedConditionFromClickedColumn();
  bool runFilterPass(bool history, bool refilter, const RecordTest& passes);
  // The first page of hits with its labels, the cursor on its first row, the elapsed time.
  void showFirstPageOfHits(bool history);
  void showFilterElapsedTime();
  void showOverList(std::string_view window, int code);
  platform::DateTime filterStarted_;

  // Cell-format switch (list_cell_format.cpp): the chosen format's button pink, the other blue.
  void paintCellFormatButtons();
  // What the sort and delete panels share (list_sort_panels.cpp).
  bool askUpkeepWarning(std::string_view firstLine, std::string_view fileName);
  // The row a row delete acts on: the clicked one, when it holds one of the live records; else 0
  // after telling the user.
  long long chosenLiveRow(const screen::Grid& table, bool chosen, long long live);
  // Rows 1..count of a table from cell(row, column) for columns 0..lastCol, redraw off meanwhile;
  // the current cell ends on the last row painted.
  void paintUpkeepTable(screen::Grid& table, long long count, int lastCol,
                        const std::function<std::string(long long, int)>& cell);
  // Asks, registers the records named and tells the outcome; true when the file was replaced.
  // While the panel's index rows are whole, the tables follow the register without a walk of the
  // new file (cacheOrigins as store::TablesInHand takes them).
  bool registerUpkeep(store::RecordKind kind, const platform::FileStamp& opened,
                      const std::string& sourcePath, const std::vector<long long>& numbers,
                      const std::vector<long long>& cacheOrigins);
  // The sort bar's register step: the live records of the provisional copy, once a sort made it.
  bool registerSortedCopy(store::RecordKind kind, bool sorted, long long count,
                          const platform::FileStamp& opened);
  // The delete bar's: the records whose numbers rows 1..count of the table's index hold.
  bool registerTableRows(store::RecordKind kind, const platform::FileStamp& opened, long long count,
                         const std::function<std::string(long long)>& recordNoOf);
  // Sorts the record file open under its slot into the provisional copy; false after a file
  // error, which the handler has reported once the index rows and then the panel (putBack) stood
  // as before the sort.
  bool writeSortedCopy(store::RecordKind kind, store::SortPlan& plan, const std::function<void()>& putBack);
  // The rows a refused sort overwrote, read again from what they showed; false where that read failed.
  bool rereadRowsBeforeSort(store::RecordKind kind);
  void tellUnkeyed(std::string_view what, long long count);
  void showUpkeepSeconds(const platform::DateTime& from);
  platform::DateTime now() const { return app_.clock().now(); }
  std::string recordFilePath(bool history);
  std::string provisionalFilePath(bool history);
  void openHistoryUpkeepPanel(bool deleteMode);
  void closeHistoryUpkeepPanel();
  void refreshHistoryIndexRows(const platform::RecordFile& file, long long first, long long last);
  void closeLedgerUpkeepPanel();

  // Hand-over (list_handover.cpp): the record number in column 0 of the grid's current row, 0
  // after telling the user that none is chosen; the history list's decide or copy.
  long long chosenRecordNo(screen::Grid& grid);
  // The record that holds now what the grid's current row showed as painted (shown, by row: the
  // history job's key, or the ledger machine's number): the row's number while that record still
  // holds it, else where another PC's sort or delete moved it. 0 after telling the user: no row
  // chosen, the job or machine gone since, or the file unreadable. A ledger record found is left
  // in listLedgerRecord.
  long long chosenRecordNow(screen::Grid& grid, const std::vector<std::string>& shown, bool history);
  void handOverHistoryRecord(long long n, bool asCopy);
  // Paints the ledger screen's calendar grid empty after the copy dropped the calendar.
  void blankCopiedCalendar(screen::Form& ledgerScreen);
  // Same-work picking (list_same_work.cpp): the ledger decide in that mode, of record n, which
  // chosenRecordNow left in listLedgerRecord.
  void pickSameWorkMachine(long long n);
  int overviewLastCol() const { return f5Grid9.cols() - 1; }

  store::AppServices& app_;
  bool historyMode_ = false;
};

}  // namespace lists
