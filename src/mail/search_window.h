#pragma once
// The mail, plan and search window Form11: one pop-up window with a face per job, chosen by the
// code its opener stored (store::openSearchWindow): the important-work mail with this PC's
// recipients (61), the monthly plan (60), the equipment list that hands a machine back to the
// history entry, the ledger screen or the same-work table (62, 63, 66), and the location list
// that fills the list screen's filter conditions (15, and 64 which becomes 81). The window keeps
// the code and the opener it was loaded for: a decision goes there, whatever callerMode holds by
// then.
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/datetime.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/program_state.h"

namespace mail {

namespace code {
inline constexpr int mail = 61;
inline constexpr int plan = 60;
inline constexpr int quoteIntoEntry = 62;
inline constexpr int showOnLedger = 63;
inline constexpr int sameWorkMachine = 66;
inline constexpr int ledgerListConditions = 15;
inline constexpr int historyListButton = 64;
inline constexpr int historyListConditions = 81;
inline constexpr int ledgerCopy = 85;
}  // namespace code

enum class Face { None, Mail, Plan, EquipmentList, LocationList };

class SearchWindow : public screen::Form {
 public:
  explicit SearchWindow(store::AppServices& app);

  // search_window_load.cpp
  void Form_Load() override;
  // An auxiliary window over its opener: Escape closes every face as its title bar's close does,
  // by the face's own close button.
  screen::Control* escapeTarget() const override { return titleBarClose(); }
  void Command34_Click();  // "説明" of the location list
  void Command80_Click();  // "説明" of the mail panel
  Face face() const { return face_; }
  // The opening this window was loaded for.
  const store::OpenedFor& openedFor() const { return openedFor_; }

  // equipment_list.cpp
  void f5Grid9_Click();
  void Command74_Click();  // "絞り込み"
  void Command71_Click();  // "絞り込解除"
  void Command72_Click();  // "決 定"
  void Command4_Click();   // "複 写"
  void Command73_Click();  // "閉じる"

  // plan_face.cpp
  void fillPlanEquipmentList();
  void Command57_Click();  // "今 月" / "来 月"
  void Picture36_Click();  // the next location level
  void MSFlexGrid9_Click();
  void Command53_Click();  // "全体集計"
  void Command52_Click();  // "計画出力開始"
  void fillMonthlyPlanGrid(int targetYear, int targetMonth, int monthIndex);
  void Picture33_Click();  // compact view
  void Picture32_Click();  // full view
  void Command51_Click();  // "閉じる" of the selection panel
  void Command48_Click();  // "閉じる" of the plan panel
  bool nextMonth() const { return nextMonth_; }
  int planLevel() const { return planLevel_; }
  long long plannedTotal() const { return plannedTotal_; }
  long long actualTotal() const { return actualTotal_; }

  // location_list.cpp
  void MSFlexGrid1_Click();
  void Picture3_Click();   // previous item
  void Picture4_Click();   // next item
  void Picture28_Click();  // page down
  void Picture27_Click();  // back to the top
  void Command5_Click();   // "閉じる"
  void fillLocationItemGrid();
  void fillLocationDataGrid();
  void setLocationGridColumns();
  int shownStep() const { return shownStep_; }

  // recipients_panel.cpp
  void recipientToggle_Click(int k);  // k = 1..8: Label30, Label1 .. Label7
  void Command2_Click();              // "全て選択"
  void Command9_Click();              // "終 了"
  void MSFlexGrid10_Click();
  void Text3_KeyPress(int& keyAscii);
  void Command7_Click();  // "削 除"
  void Command1_Click();  // "登 録"
  void Command8_Click();  // "閉じる" of the edit strip
  bool recipientSelected(int k) const { return selected_.at(static_cast<std::size_t>(k)); }
  bool editingAddresses() const { return editing_; }
  // Addresses edited in the grid and not registered: the panel's own unsaved-edit mark.
  bool addressesEdited() const { return addressesEdited_; }
  screen::Label& recipientToggle(int k);

  // important_work_mail.cpp
  void Command3_Click();  // "送　信"
  void sendImportantWorkMail();

  // ---- Controls ----
  // Mail face.
  screen::PictureBox Picture46{*this, "Picture46"};
  screen::PictureBox Picture47{*this, "Picture47"};
  screen::Grid MSFlexGrid10{*this, "MSFlexGrid10"};
  screen::Label Label30{*this, "Label30"};
  screen::Label Label1{*this, "Label1"};
  screen::Label Label2{*this, "Label2"};
  screen::Label Label3{*this, "Label3"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label5{*this, "Label5"};
  screen::Label Label6{*this, "Label6"};
  screen::Label Label7{*this, "Label7"};
  screen::TextBox Text3{*this, "Text3"};
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::CommandButton Command3{*this, "Command3"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command80{*this, "Command80"};
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::Label Label11{*this, "Label11"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command7{*this, "Command7"};
  screen::CommandButton Command8{*this, "Command8"};
  // Plan face: the selection panel and the plan panel.
  screen::PictureBox Picture34{*this, "Picture34"};
  screen::PictureBox Picture35{*this, "Picture35"};
  screen::Label Label62{*this, "Label62"};
  screen::PictureBox Picture36{*this, "Picture36"};
  screen::Grid MSFlexGrid9{*this, "MSFlexGrid9"};
  screen::Label Label63{*this, "Label63"};
  screen::Label Label66{*this, "Label66"};
  screen::CommandButton Command57{*this, "Command57"};
  screen::CommandButton Command53{*this, "Command53"};
  screen::CommandButton Command52{*this, "Command52"};
  screen::CommandButton Command51{*this, "Command51"};
  screen::PictureBox Picture24{*this, "Picture24"};
  screen::PictureBox Picture31{*this, "Picture31"};
  screen::Label Label60{*this, "Label60"};
  screen::Label Label61{*this, "Label61"};
  screen::Label Label64{*this, "Label64"};
  screen::Label Label65{*this, "Label65"};
  screen::Grid MSFlexGrid8{*this, "MSFlexGrid8"};
  screen::PictureBox Picture33{*this, "Picture33"};
  screen::PictureBox Picture32{*this, "Picture32"};
  // The marks drawn on the level, compact and full picture buttons; a click on one is a click on
  // its button.
  screen::Label levelMark{*this, "levelMark"};
  screen::Label compactMark{*this, "compactMark"};
  screen::Label fullMark{*this, "fullMark"};
  // The marks of the location list's picture buttons.
  screen::Label previousItemMark{*this, "previousItemMark"};
  screen::Label nextItemMark{*this, "nextItemMark"};
  screen::Label nextPageMark{*this, "nextPageMark"};
  screen::Label firstPageMark{*this, "firstPageMark"};
  screen::CommandButton Command48{*this, "Command48"};
  screen::Label Label59{*this, "Label59"};
  // Equipment list.
  screen::PictureBox Picture41{*this, "Picture41"};
  screen::PictureBox Picture44{*this, "Picture44"};
  screen::CommandButton Command72{*this, "Command72"};
  screen::CommandButton Command4{*this, "Command4"};
  screen::CommandButton Command74{*this, "Command74"};
  screen::CommandButton Command71{*this, "Command71"};
  screen::CommandButton Command73{*this, "Command73"};
  screen::Label Label74{*this, "Label74"};
  screen::Label Label73{*this, "Label73"};
  screen::Grid f5Grid9{*this, "f5Grid9"};
  // Location list.
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::Label Label9{*this, "Label9"};
  screen::Label Label8{*this, "Label8"};
  screen::Label Label10{*this, "Label10"};
  screen::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::PictureBox Picture28{*this, "Picture28"};
  screen::PictureBox Picture27{*this, "Picture27"};
  screen::CommandButton Command5{*this, "Command5"};
  screen::CommandButton Command34{*this, "Command34"};

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }
  // Left and top of the opener (0, 0 when it is not loaded).
  void placeOverOpener(int leftOffset, int topOffset);

  // search_window_load.cpp
  void openMailFace();
  void openPlanFace();
  void openEquipmentList();
  void openLocationList();

  // equipment_list.cpp
  void prepareEquipmentList();
  void writeEquipmentHeadings();
  void showEquipmentCount(long long n);
  // The record number of the current row, 0 for the heading or a blank row.
  long long currentRowRecordNo();

  // plan_face.cpp
  void layOutPlanFace();
  // The selection panel in a window of its size, the plan panel hidden.
  void showPlanChoice();
  void showPlanLevel();
  // The steps of fillMonthlyPlanGrid: the empty grid with its headings; the end of every fill
  // (files closed, the grid drawn); a target month outside the calendar or a ledger that could
  // not be read told, nothing listed; the totals under n listed rows; the headings over them.
  void preparePlanGrid();
  void finishPlanFill();
  void refusePlanMonth();
  void refusePlanRead();
  void showPlanTotals(int n);
  void showPlanHeading(const std::string& chosen, bool everyMachine, const platform::DateTime& start);

  // location_list.cpp
  void prepareLocationList();
  void showLocationStep(int step);
  bool historyListConditions() const { return openedFor_.code == code::historyListButton; }

  // recipients_panel.cpp
  void paintToggle(int k);
  void clearRecipientSelection();
  void placeAddressEditBox();
  void beginAddressEdit();
  // The address typed in the edit box into its row, as Enter takes it; false when it is refused.
  bool takeTypedAddress();
  // Whether the edit box holds a text its row does not.
  bool typedAddressPending();
  void leaveAddressEdit();
  // Grid rows into the per-PC recipients and the registered addresses, then saved, the lamp
  // red; false (memory and the lamp as before, the panel still unsaved) when the save failed.
  bool registerGridAddresses();

  store::AppServices& app_;
  store::OpenedFor openedFor_;
  Face face_ = Face::None;
  // Equipment list: the filter cell taken from the last click.
  bool filterChosen_ = false;
  int filterCol_ = 0;
  std::string filterText_;
  // Location list: the shown item and the page state.
  int shownStep_ = 1;
  int pageTop_ = 0, pageCount_ = 0;
  // Plan face: the month switch, the chosen level and the totals of the last fill.
  bool nextMonth_ = false;
  int planLevel_ = 1;
  long long plannedTotal_ = 0, actualTotal_ = 0;
  // Recipients: selection of recipients 1..8 and the edit state.
  std::array<bool, 9> selected_{};
  bool editing_ = false;
  bool addressesEdited_ = false;
};

}  // namespace mail
