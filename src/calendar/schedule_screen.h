#pragma once
// The planned-work screen (registered as "Form4"), one window with two faces: opened from the
// menu it is the planned-work schedule (the planned and done work of all or one location's
// machines over 6 months, a year or 5 years, with budget totals); opened by the history screen
// with callerMode 61 it is the daily report of the history records of one 24-hour window.
//
// The class is split over several files by concern:
//   schedule_layout.cpp          design state, and the grid's column layout for the period
//   schedule_frame.cpp           the load step of both faces, the schedule face's frame: period
//                                boxes, conditions panel, close button, narrowing and restore,
//                                content width, help, the output button
//   schedule_location_list.cpp   the location list of the conditions panel
//   schedule_months.cpp          the six- and twelve-month run
//   schedule_five_years.cpp      the five-year run
//   schedule_walk.cpp            the walk over the ledger that both runs share
//   daily_report_face.cpp        the daily face: load, date list, grid, start time, closing, help
//   daily_report_listing.cpp     the daily report's listing
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/schedule_rows.h"
#include "calendar/schedule_walk.h"
#include "platform/datetime.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/history_value_lists.h"

namespace calendar {

// callerMode that opens the daily face, and the output code "Excel予定出力" hands to Form20.
inline constexpr int kDailyReportMode = 61;
inline constexpr int kScheduleOutputCode = 107;
// The daily report's columns: its number, then the twelve a history record fills.
inline constexpr int kDailyColumns = 13;

// Width of the content column: the stored width to the nearest twip, kept within 0..30000.
int contentColumnWidth(const store::SharedSettings& settings);

class PlannedWorkScreen : public screen::Form {
 public:
  explicit PlannedWorkScreen(store::AppServices& app);

  void Form_Load() override;

  // Grid layout (schedule_layout.cpp).
  void setupScheduleHeaders();
  void setupScheduleColumns();

  // Frame of the schedule face (schedule_frame.cpp).
  void Label33_Click();    // 6 months
  void Label34_Click();    // 12 months
  void Label35_Click();    // 5 years
  void Command4_Click();   // "検索条件設定"
  void Command8_Click();   // "閉じる" of the conditions panel
  void Command3_Click();   // the all-word
  void Command1_Click();   // "終　了" / "閉じる"
  void Picture15_Click();  // narrow
  void Picture16_Click();  // restore
  void Label1_Click();     // opens the content-width panel
  void Command56_Click();  // "決　定"
  void Command49_Click();  // "閉じる" of the width panel
  void Command6_Click();   // "説明"
  void Label30_Click();    // elapsed-seconds help
  void Command5_Click();   // "Excel予定出力"
  void clearScheduleGrid();

  // Location list (schedule_location_list.cpp).
  void fillLocationList();
  void Picture36_Click();
  void MSFlexGrid1_Click();
  void Command15_Click();

  // Runs (schedule_months.cpp, schedule_five_years.cpp).
  void Command9_Click();   // "予定出力開始"
  void Command16_Click();  // "5年間出力"

  // Daily face (daily_report_face.cpp, daily_report_listing.cpp).
  void fillHistoryDateList(const store::HistoryValueLists& lists);
  // What the daily face's load left until its paint, once: the history's value lists, the date
  // list, the year box and the start time stored (daily_report_face.cpp).
  void fillDailyFaceLeft();
  void setupDailyReportGrid();
  void Combo6_Click();
  void Combo7_Click();
  void Combo8_Click();
  void Command2_Click();   // "作成年月日"
  void Command10_Click();  // "日報表示"
  void Command11_Click();  // "閉じる" of the date and time panel
  void Command12_Click();  // "閉じる"
  void Picture12_Click();  // narrow
  void Picture13_Click();  // restore
  void Command7_Click();   // "説明"
  void Command14_Click();  // "Excel日報出力"

  int scheduleMode() const { return scheduleMode_; }
  int scheduleSearchField() const { return scheduleSearchField_; }
  bool reportShown() const { return reportFlag_ != 0; }

  // Header bar of the schedule face.
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::Label Label1{*this, "Label1"};
  screen::Label Label5{*this, "Label5"};
  screen::Label Label3{*this, "Label3"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label2{*this, "Label2"};
  screen::CommandButton Command4{*this, "Command4"};
  screen::Label Label24{*this, "Label24"};
  screen::Label Label23{*this, "Label23"};
  screen::Label Label28{*this, "Label28"};
  screen::Label Label30{*this, "Label30"};
  screen::CommandButton Command6{*this, "Command6"};

  // Grid area and the content-width panel.
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::Grid f4Grid1{*this, "f4Grid1"};
  screen::PictureBox Picture25{*this, "Picture25"};
  screen::Label Label43{*this, "Label43"};
  screen::ComboBox Combo9{*this, "Combo9"};
  screen::CommandButton Command56{*this, "Command56"};
  screen::CommandButton Command49{*this, "Command49"};

  // Conditions panel.
  screen::PictureBox Picture14{*this, "Picture14"};
  screen::Label Label11{*this, "Label11"};
  screen::ComboBox Combo1{*this, "Combo1"};
  screen::Label yearUnit{*this, "yearUnit"};
  screen::ComboBox Combo2{*this, "Combo2"};
  screen::Label monthUnit{*this, "monthUnit"};
  screen::Label Label20{*this, "Label20"};
  screen::Label Label21{*this, "Label21"};
  screen::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
  screen::PictureBox Picture36{*this, "Picture36"};
  screen::Label Label33{*this, "Label33"};
  screen::Label Label31{*this, "Label31"};
  screen::Label Label34{*this, "Label34"};
  screen::Label Label32{*this, "Label32"};
  screen::Label Label35{*this, "Label35"};
  screen::Label Label36{*this, "Label36"};
  screen::CommandButton Command3{*this, "Command3"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command16{*this, "Command16"};
  screen::CommandButton Command8{*this, "Command8"};
  screen::CommandButton Command15{*this, "Command15"};

  // Bottom bar of the schedule face.
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command5{*this, "Command5"};
  screen::Label Label9{*this, "Label9"};
  screen::Label Label10{*this, "Label10"};
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::PictureBox Picture15{*this, "Picture15"};
  screen::PictureBox Picture16{*this, "Picture16"};

  // Daily face: header bar, date and time panel, bottom bar.
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::Label Label8{*this, "Label8"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::Label Label13{*this, "Label13"};
  screen::Label Label37{*this, "Label37"};
  screen::Label Label19{*this, "Label19"};
  screen::Label Label29{*this, "Label29"};
  screen::CommandButton Command7{*this, "Command7"};
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::Label Label12{*this, "Label12"};
  screen::ComboBox Combo6{*this, "Combo6"};
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Label dayYearUnit{*this, "dayYearUnit"};
  screen::ComboBox Combo4{*this, "Combo4"};
  screen::Label dayMonthUnit{*this, "dayMonthUnit"};
  screen::ComboBox Combo5{*this, "Combo5"};
  screen::Label dayUnit{*this, "dayUnit"};
  screen::Label Label27{*this, "Label27"};
  screen::ComboBox Combo7{*this, "Combo7"};
  screen::Label hourUnit{*this, "hourUnit"};
  screen::ComboBox Combo8{*this, "Combo8"};
  screen::Label minuteUnit{*this, "minuteUnit"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::CommandButton Command11{*this, "Command11"};
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::CommandButton Command12{*this, "Command12"};
  screen::CommandButton Command14{*this, "Command14"};
  screen::PictureBox Picture12{*this, "Picture12"};
  screen::PictureBox Picture13{*this, "Picture13"};
  screen::PictureBox Picture10{*this, "Picture10"};
  // The marks drawn on the picture buttons; a click on one is a click on its button.
  screen::Label levelMark{*this, "levelMark"};
  screen::Label narrowMark{*this, "narrowMark"};
  screen::Label restoreMark{*this, "restoreMark"};
  screen::Label compactMark{*this, "compactMark"};
  screen::Label fullMark{*this, "fullMark"};

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }
  void layOutScheduleFace();
  void layOutDailyFace();
  void wireEvents();

  void loadScheduleFace();
  void loadDailyFace();
  void paintPeriodBoxesAtLoad();
  void choosePeriod(int period, screen::Label& box);
  void fillYearBox();
  void showElapsedSeconds(screen::Label& label, const platform::DateTime& since);
  // The year and month of the boxes, or false (and the user told) when they are none.
  bool readSearchYearMonth(int& year, int& month);
  // The ledger's record count after opening it, or -1 when it could not be opened (the store
  // has told the user).
  long long openLedgerForRun();
  ScheduleSearch currentSearch(const std::string& value) const;
  // The rows of the open ledger and their totals; false (the user told) when the file could not be
  // read.
  bool collectRows(ScheduleListing& listing, const ScheduleSearch& search, long long startMonth, int months,
                   SchedulePeriods periods);
  void paintBand(screen::Grid& g, int lastRow, int lastCol);
  void listScheduleByMonths(long long startMonth, int year, int month, const std::string& value);
  void listScheduleFiveYears(long long startMonth, int month, const std::string& value);
  void writeTotalsCaptions(int planRow);

  // Daily report.
  void writeDailyReportRow();
  // The start time as stored, in its boxes and the caption, and today in the date boxes.
  void showReportStart();

  store::AppServices& app_;
  int scheduleMode_ = 0;
  // The rows the grid shows of the last run; the next run fills their memory again.
  std::shared_ptr<ScheduleRowTexts> shownRows_;
  int scheduleSearchField_ = 1;
  int headingYear_ = 0;  // the first year of the five-year headings
  int reportFlag_ = 0;
  int listedCount_ = 0;
  int rowToggle_ = 0;
  bool datesLeft_ = false;      // the daily face's lists wait for the work after the paint
  bool startTimeLeft_ = false;  // and its start time, shown as midnight, for its storing
};

}  // namespace calendar
