#pragma once
// The analysis conditions screen (registered as "Form6"), opened from the history screen's
// "解　析": the start year-month with its twelve month keys, the options, one or two aggregation
// keys and a chain of location levels or a person in charge, taken from the names found in the
// registered history. What it records lives in the program state's AnalysisConditions, which the
// analysis run reads.
//
// The class is split over several files by concern:
//   analysis_layout.cpp   design state: every control's place, size, caption and colour
//   analysis_load.cpp     the load step, "取り消し", "解析開始" and the help boxes
//   analysis_period.cpp   the period panel, the month keys, the saved start and the option boxes
//   analysis_keys.cpp     the 26 aggregation-key buttons and the two item displays
//   analysis_levels.cpp   the location-name list, the level grid, person mode, "全体集計", the
//                         location panel and "閉じる"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/history_value_lists.h"

namespace analysis {

// A start year-month as "決　定" accepts it: a year of four digits and a month "01".."12" as the
// month list gives it, blanks around either allowed; nothing otherwise.
struct StartMonth {
  int year = 0;
  int month = 0;
};
std::optional<StartMonth> parseStartBoxes(std::string_view yearText, std::string_view monthText);
// The twelve keys "yyyy/mm" from the start month on, rolling over into the next year.
std::vector<std::string> monthKeysFrom(StartMonth start);
// The saved start ("yyyy/mm"; an older "yyyy/m" too) as the two boxes' texts ("2024", "05");
// nothing when it is empty or no year-month.
std::optional<StartMonth> parseSavedStart(std::string_view saved);

// The names of one list column: the distinct values of a cache column in first-seen order,
// without blanks and without values that hold bytes of a damaged record.
std::vector<std::string> locationNames(const store::HistoryValueLists& lists, int cacheColumn);

class AnalysisScreen : public screen::Form {
 public:
  explicit AnalysisScreen(store::AppServices& app);

  void Form_Load() override;
  // Closed by its title bar: back to the history screen, as "閉じる" goes.
  void Form_Unload() override;

  // Frame (analysis_load.cpp).
  void Command31_Click();  // "取り消し"
  void Command30_Click();  // "解析開始"
  void Command24_Click();  // "説明" of the screen
  void Command27_Click();  // "説明" of the location panel

  // Period and options (analysis_period.cpp).
  void Command28_Click();  // "決　定"
  void Command25_Click();  // "前回出力"
  void Command29_Click();  // "閉じる" of the period panel
  void Label20_Click();
  void Label21_Click();
  void Label23_Click();
  void Label24_Click();
  void Label27_Click();
  void Label28_Click();

  // Aggregation keys (analysis_keys.cpp).
  void chooseItemOne(screen::CommandButton& button);
  void chooseItemTwo(screen::CommandButton& button);
  void sf6grid2_Click();
  void MSFlexGrid2_Click();

  // Location levels (analysis_levels.cpp).
  void fillLocationNameColumns(const store::HistoryValueLists& lists);
  // The location names the load step left until its paint, once (analysis_load.cpp).
  void fillNamesLeft();
  void sf6grid1_Click();
  void sf6grid3_Click();
  void MSFlexGrid1_Click();
  void Command4_Click();   // "全体集計"
  void Command3_Click();   // "閉じる" of the location panel
  void Command50_Click();  // "閉じる" of the screen

  // Top row.
  screen::Label Label1{*this, "Label1"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label10{*this, "Label10"};
  screen::Label Label6{*this, "Label6"};
  screen::CommandButton Command24{*this, "Command24"};

  // Left panel: the conditions at a glance and the main buttons.
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::Label Label8{*this, "Label8"};
  screen::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
  screen::Grid sf6grid2{*this, "sf6grid2"};
  screen::Grid MSFlexGrid2{*this, "MSFlexGrid2"};
  screen::Grid sf6grid1{*this, "sf6grid1"};
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::Label Label20{*this, "Label20"};
  screen::Label Label14{*this, "Label14"};
  screen::Label Label21{*this, "Label21"};
  screen::Label Label7{*this, "Label7"};
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::Label Label23{*this, "Label23"};
  screen::Label Label16{*this, "Label16"};
  screen::Label Label24{*this, "Label24"};
  screen::Label Label19{*this, "Label19"};
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::Label Label2{*this, "Label2"};
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Label Label26{*this, "Label26"};
  screen::Label Label27{*this, "Label27"};
  screen::Label Label25{*this, "Label25"};
  screen::Label Label28{*this, "Label28"};
  screen::Label Label9{*this, "Label9"};
  screen::CommandButton Command30{*this, "Command30"};
  screen::CommandButton Command31{*this, "Command31"};
  screen::CommandButton Command50{*this, "Command50"};

  // Middle panel: the aggregation-key buttons.
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::Label Label5{*this, "Label5"};
  screen::CommandButton Command7{*this, "Command7"};
  screen::CommandButton Command8{*this, "Command8"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command6{*this, "Command6"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::CommandButton Command11{*this, "Command11"};
  screen::CommandButton Command12{*this, "Command12"};
  screen::CommandButton Command13{*this, "Command13"};
  screen::CommandButton Command14{*this, "Command14"};
  screen::CommandButton Command16{*this, "Command16"};
  screen::CommandButton Command17{*this, "Command17"};
  screen::CommandButton Command15{*this, "Command15"};
  screen::CommandButton Command5{*this, "Command5"};
  screen::CommandButton Command33{*this, "Command33"};
  screen::CommandButton Command34{*this, "Command34"};
  screen::CommandButton Command35{*this, "Command35"};
  screen::CommandButton Command36{*this, "Command36"};
  screen::Label Label3{*this, "Label3"};
  screen::CommandButton Command26{*this, "Command26"};
  screen::CommandButton Command32{*this, "Command32"};
  screen::CommandButton Command18{*this, "Command18"};
  screen::CommandButton Command20{*this, "Command20"};
  screen::CommandButton Command23{*this, "Command23"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command19{*this, "Command19"};
  screen::CommandButton Command21{*this, "Command21"};
  screen::CommandButton Command22{*this, "Command22"};

  // Location panel.
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::Label Label13{*this, "Label13"};
  screen::Grid sf6grid3{*this, "sf6grid3"};
  screen::CommandButton Command27{*this, "Command27"};
  screen::CommandButton Command4{*this, "Command4"};
  screen::CommandButton Command3{*this, "Command3"};

  // Period panel.
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::Label Label11{*this, "Label11"};
  screen::ComboBox Combo1{*this, "Combo1"};
  screen::Label Label18{*this, "Label18"};
  screen::ComboBox Combo2{*this, "Combo2"};
  screen::Label Label17{*this, "Label17"};
  screen::CommandButton Command28{*this, "Command28"};
  screen::CommandButton Command29{*this, "Command29"};
  screen::CommandButton Command25{*this, "Command25"};

  // Notice panel.
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::Label Label15{*this, "Label15"};

  // One aggregation key: its button, key number, the heading its caption comes from (-1: a
  // fixed caption), its simple-history cache column and the extraction scope it sets.
  struct KeyButton {
    screen::CommandButton* button;
    int key;
    int titleIndex;
    int cacheColumn;
    int scope;
  };

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }

  // Layout (analysis_layout.cpp).
  void layOutTopRow();
  void layOutConditionPanel();
  void layOutKeyPanel();
  void layOutLocationPanel();
  void layOutPeriodPanel();
  void wireEvents();
  // Load (analysis_load.cpp).
  void captionKeyButtons();
  void setUpGrids();
  void fillStartBoxes();
  void colourOptionsAtLoad();
  // Period (analysis_period.cpp).
  void putSavedStartIntoBoxes();
  // Keys (analysis_keys.cpp).
  void prepareItemOneList();
  void markItemOneChoice();
  void prepareItemTwoList();
  void markItemTwoChoice();
  void lightScopeBox();
  // Records the key chosen last, its column and scope, and which item it belongs to (0 or 1).
  store::AnalysisConditions& recordKey(const KeyButton& key, int itemTwo);
  const KeyButton* itemTwoKey(int key) const;
  // Levels (analysis_levels.cpp).
  void selectLevelRow();
  void clearLevelsBelow();
  void showOnlyListColumn(int column);
  void openLocationPanel();
  void returnTopLevelToFactory();
  void enterPersonMode();
  void forgetStaleWholeLevel();

  // Lights one box of an option pair and turns its partner white.
  static void lightOption(screen::Label& on, screen::Label& off);

  store::AppServices& app_;
  std::vector<KeyButton> itemOneKeys_;
  std::vector<KeyButton> itemTwoKeys_;
  platform::DateTime dateValue_;  // when the load step started
  bool namesLeft_ = false;        // the location names wait for the work after the paint
};

}  // namespace analysis
