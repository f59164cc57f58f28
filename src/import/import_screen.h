#pragma once
// The import and organisation screen (registered as "Form10"): the import folder, the column
// layouts of the import workbooks, the word-list import from a workbook, the reverse lookup of
// the words the records use with its delete, swap and registration, and the ledger rebuild from
// the history.
//
// The class is split over several files by concern:
//   import_layout.cpp         design state: every control's place, size, caption and colour
//   import_load.cpp           the load step, the panel switches, the bars' closes, "終　了"
//   import_grids.cpp          the column layouts, the list-item grid, "追記" and the
//                             report-number option
//   import_folder.cpp         the import-folder panel and its registration
//   import_help.cpp           the explanation boxes and the notices of the imports not built
//   import_list_buttons.cpp   the 25 list buttons, their table and the panel's "閉じる"
//   import_word_list.cpp      the word-list import from the workbook
//   import_reverse_lookup.cpp the reverse lookup with delete, swap and registration
//   import_ledger_rebuild.cpp the ledger rebuild from the history
#include <string>
#include <string_view>
#include <vector>

#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/item_lists.h"
#include "store/lookup_tables.h"

namespace import {

// One list button of the organisation panel: its number k, the item list n it fills, the title
// entry (ledger or history column title), the history field the reverse lookup reads (0: none),
// the ledger field (-1: none) and the workbook columns (code 0: a one-column list).
struct ListButtonSpec {
  int k;
  const char* button;
  int listNo;
  bool ledgerTitle;  // title from ledgerColumnTitles (index titleIndex), else historyColumnTitles
  int titleIndex;
  int historyField;
  int ledgerField;
  int codeColumn;
  int wordColumn;
};
inline constexpr int kListButtons = 25;
// k = 1..25; std::out_of_range outside.
const ListButtonSpec& listButtonSpec(int k);

class ImportScreen : public screen::Form {
 public:
  explicit ImportScreen(store::AppServices& app);

  void Form_Load() override;

  // Public procedures of the screen.
  void hozennrirekigamen();
  void kikidaichougamen();
  void koumokugamen();
  void koumokuhyouji00();
  void koumokugridcler();
  void setubidaizen();
  // Points the folder box at the data folder (one listing of it); told when it cannot be read.
  void showDataFolderInBrowser();
  void toggleReportNumberChange();
  void importListItemsFromExcel();

  // State the window keeps for itself (tests read it).
  const std::string& importFolderPath() const { return importFolderPath_; }
  int reportNoStep() const { return reportNoStep_; }
  // The option's switch text colour: red while on, white while off (the screen has no control
  // for it).
  screen::Color reportNoSwitchColour() const { return reportNoSwitchColour_; }
  int attachFlag() const { return attachFlag_; }
  int currentListButton() const { return currentListNo_; }
  int heldCount() const { return heldCount_; }
  int importListNo() const { return importListNo_; }
  bool swapPending() const { return swapPending_; }

  // ---- Controls --------------------------------------------------------------------------------
  screen::PictureBox Picture1{*this, "Picture1"};  // client area
  screen::Label Label2{*this, "Label2"};
  screen::Label Label15{*this, "Label15"};
  screen::CommandButton Command44{*this, "Command44"};
  screen::Label Label26{*this, "Label26"};
  screen::Label Label6{*this, "Label6"};
  screen::Label Label3{*this, "Label3"};
  screen::Label Label8{*this, "Label8"};
  screen::Label Label7{*this, "Label7"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label9{*this, "Label9"};
  screen::Label Label17{*this, "Label17"};
  screen::Label Label11{*this, "Label11"};
  screen::Label Label58{*this, "Label58"};
  screen::Grid f10Grid1{*this, "f10Grid1"};
  screen::PictureBox Picture15{*this, "Picture15"};
  screen::Label Label5{*this, "Label5"};  // the picture's caption

  // Main strip.
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::CommandButton Command11{*this, "Command11"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::CommandButton Command33{*this, "Command33"};
  screen::CommandButton Command7{*this, "Command7"};
  screen::CommandButton Command13{*this, "Command13"};
  screen::CommandButton Command47{*this, "Command47"};
  screen::CommandButton Command50{*this, "Command50"};
  screen::CommandButton Command5{*this, "Command5"};

  // Import bars.
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::CommandButton Command8{*this, "Command8"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command38{*this, "Command38"};
  screen::PictureBox Picture5{*this, "Picture5"};
  screen::CommandButton Command37{*this, "Command37"};
  screen::CommandButton Command3{*this, "Command3"};
  screen::CommandButton Command55{*this, "Command55"};
  screen::CommandButton Command39{*this, "Command39"};
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::CommandButton Command42{*this, "Command42"};
  screen::CommandButton Command43{*this, "Command43"};
  screen::CommandButton Command41{*this, "Command41"};

  // Organisation panel.
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::Label Label12{*this, "Label12"};
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::CommandButton Command12{*this, "Command12"};
  screen::CommandButton Command14{*this, "Command14"};
  screen::CommandButton Command15{*this, "Command15"};
  screen::CommandButton Command16{*this, "Command16"};
  screen::CommandButton Command4{*this, "Command4"};
  screen::CommandButton Command17{*this, "Command17"};
  screen::CommandButton Command18{*this, "Command18"};
  screen::CommandButton Command19{*this, "Command19"};
  screen::CommandButton Command21{*this, "Command21"};
  screen::CommandButton Command40{*this, "Command40"};
  screen::CommandButton Command34{*this, "Command34"};
  screen::CommandButton Command35{*this, "Command35"};
  screen::CommandButton Command23{*this, "Command23"};
  screen::CommandButton Command24{*this, "Command24"};
  screen::CommandButton Command25{*this, "Command25"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command26{*this, "Command26"};
  screen::CommandButton Command27{*this, "Command27"};
  screen::CommandButton Command28{*this, "Command28"};
  screen::CommandButton Command29{*this, "Command29"};
  screen::CommandButton Command30{*this, "Command30"};
  screen::CommandButton Command31{*this, "Command31"};
  screen::CommandButton Command32{*this, "Command32"};
  screen::CommandButton Command45{*this, "Command45"};
  screen::CommandButton Command54{*this, "Command54"};
  screen::CommandButton Command20{*this, "Command20"};

  // Excel list area.
  screen::PictureBox Picture14{*this, "Picture14"};
  screen::Label Label1{*this, "Label1"};
  screen::Label Label13{*this, "Label13"};
  screen::Label Label23{*this, "Label23"};
  screen::CommandButton Command36{*this, "Command36"};
  screen::CommandButton Command22{*this, "Command22"};
  screen::Grid S10Grid2{*this, "S10Grid2"};
  screen::PictureBox Picture10{*this, "Picture10"};

  // Reverse-lookup area.
  screen::PictureBox Picture11{*this, "Picture11"};
  screen::Label Label21{*this, "Label21"};
  screen::Label Label20{*this, "Label20"};
  screen::Label Label19{*this, "Label19"};
  screen::Grid f10grid3{*this, "f10grid3"};
  screen::CommandButton Command48{*this, "Command48"};
  screen::CommandButton Command52{*this, "Command52"};
  screen::CommandButton Command49{*this, "Command49"};
  screen::CommandButton Command51{*this, "Command51"};
  screen::CommandButton Command53{*this, "Command53"};

  // Import-folder panel: declared last, as it lies over every other region.
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::Label Label14{*this, "Label14"};
  screen::Label Label10{*this, "Label10"};
  screen::DriveList Drive3{*this, "Drive3"};
  screen::DirList Dir3{*this, "Dir3"};
  screen::Label Label16{*this, "Label16"};
  screen::FileList List1{*this, "List1"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command57{*this, "Command57"};
  screen::CommandButton Command46{*this, "Command46"};

  // ---- Handlers --------------------------------------------------------------------------------
  // Main strip and frame.
  void Command11_Click();
  void Command10_Click();
  void Command33_Click();
  void Command7_Click();
  void Command13_Click();
  void Command47_Click();
  void Command50_Click();
  void Command5_Click();
  void Command38_Click();
  void Command39_Click();
  void Command41_Click();
  void Command55_Click();
  void importNotBuilt(std::string_view importName);
  // Help.
  void Command44_Click();
  void Command46_Click();
  void Command53_Click();
  // Import folder.
  void Label3_Click();
  void Drive3_Change();
  void Dir3_Change();
  void List1_Click();
  void Command57_Click();
  void Command9_Click();
  // Organisation panel.
  void listButton_Click(int k);
  void Command20_Click();
  void resetListButtonColours();
  void Command22_Click() { importListItemsFromExcel(); }
  void Command48_Click();
  void Command49_Click();
  void Command51_Click();
  void f10grid3_Click();
  void Command52_Click();

  screen::CommandButton& listButton(int k);

 private:
  void layOut();
  void wireEvents();
  void openFolderPanel();
  // Runs the folder change from folder (a change of Dir3 runs it too); false when the folder
  // cannot be shown.
  bool pointFolderBoxAt(const std::string& folder);
  void openOrganisationPanel(bool reverseLookup);
  void searchItemsInRecords();
  void cancelPendingSwap() { swapPending_ = false; }
  // Stores list n (entries 1..count of the table, the last one its closing entry) with its count
  // through storeItemList. A list read before (the reverse lookup's at its search) must be what
  // the file holds still, or the store is refused, naming the word another PC added.
  store::ListStoreOutcome registerList(int n, int count, const store::ItemListFile* readBefore);
  // List n and its count as they were, to put back when an import or registration is not kept.
  struct ListSnapshot {
    int listNo;
    std::string count;
    std::vector<store::ListCode> codes;
    std::vector<std::string> words;
  };
  ListSnapshot snapshotList(int n);
  void restoreList(const ListSnapshot& kept);

  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }

  store::AppServices& app_;
  std::string importFolderPath_;
  int reportNoStep_ = 0;
  screen::Color reportNoSwitchColour_ = 0xFFFFFF;
  int attachFlag_ = 0;
  int currentListNo_ = 0;  // the chosen list button k, then the list n after an import
  int importListNo_ = 0;   // the item list the reverse lookup filled
  int heldCount_ = 0;      // words the reverse lookup holds
  store::ItemListFile searchedList_;  // the list file as it was at the reverse lookup's search
  bool swapPending_ = false;
  int swapRow_ = 0;
  std::string swapWord_;
};

}  // namespace import
