#pragma once
// The initial-settings screen (registered as "form2"): the item-list editor, the initial-settings
// panel with its switches, values and data folder, the transfer to a new data folder, the item
// count and caption panel and the mail address panel, one panel at a time over the start page.
//
// The class is split over several files by concern:
//   settings_layout.cpp        design state: every control's place, size, caption and colour
//   settings_load.cpp          the load step, the data-folder check, the two reset steps, help,
//                              the close back to the menu and the shared-table writes
//   settings_list_editor.cpp   list buttons, captions, the grid's fill and copy-back, registration
//   settings_list_editing.cpp  clicks, typed codes and words, swap, insert, delete, delete-below,
//                              the keypad hand-over
//   settings_initial_panel.cpp the initial-settings panel: opening, painting, switches, register
//   settings_values.cpp        year-months, pickers, labour rate, the history workbook layout
//   settings_data_folder.cpp   the folder lists, the typed path, the reset, the registration
//   settings_transfer.cpp      the copy of the data into a new data folder
//   settings_counts.cpp        the item count and caption panel
//   settings_mail.cpp          the mail address panel
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/context.h"
#include "store/file_errors.h"
#include "store/handovers.h"
#include "store/item_lists.h"
#include "store/lookup_tables.h"

namespace settings {

// A folder text as the panel keeps it: trimmed, one separator at its end; under two characters,
// nothing.
std::string panelFolder(std::string_view folder);

// The picture names of a ledger file's records (field pictureNo, cut and trimmed), each once in
// record order, without the default picture and without names that cannot name a file in the
// picture folder. Empty when the file cannot be read.
std::vector<std::string> collectPictureNames(const std::string& ledgerPath);

// The 26 list buttons: the button's name, its list and the heading that captions it.
struct ListButton {
  const char* name;
  int listNo;
  bool ledgerHeading;  // true: ledgerColumnTitles, false: historyColumnTitles
  int heading;
};

// One slot of an item list as the editor's working copies hold it.
struct ListSlot {
  store::ListCode code;
  std::string word;
};

// A list word without half-width and full-width blanks at either end (and NULs before it); empty
// for a word of blanks only.
std::string trimAllBlanks(std::string_view word);
// Whether a folder holds the data files the screen opens with (20 or more ".dat" files); false
// for a folder that is not there.
bool holdsDataFiles(const std::string& folder);

// A word or code of blanks only: the mark of an inserted or emptied slot.
bool isBlankSlot(std::string_view word);

class InitialSettingsScreen : public screen::Form, public store::KeypadValueTaker {
 public:
  explicit InitialSettingsScreen(store::AppServices& app);

  void Form_Load() override;
  // Closes the keypad opened for one of the screen's cells or values.
  void Form_Unload() override;
  // The keypad's edit codes of this screen: a code of the list on the editor, the labour rate.
  static constexpr int kKeypadListCode = 20, kKeypadLabourRate = 302;
  bool takeKeypadValue(int editCode, std::string_view value) override;

  // ---- Frame (settings_load.cpp) ------------------------------------------------------------
  // A data folder with too few data files: told, and the screen keeps to the data-folder
  // controls, so that another folder can be chosen and nothing is written into this one.
  void keepToDataFolder();
  bool dataFolderOnly() const { return dataFolderOnly_; }
  void closePickersAndResetColours();
  void resetPanelHighlights();
  void Command5_Click();   // "終      了"
  void Command59_Click();  // "説  明"
  void Command33_Click();  // "項目Ｅｘｃｅｌ出力"
  void buckup() {}
  void dttensou() {}
  // Stores the entries the screen changed into a freshly read shared table and saves it; the
  // entries then count as written. False (and still pending) when the update did not happen.
  bool writeSharedChanges();
  // A shared entry changed on the screen: in the table in memory and among the pending ones.
  void setShared(int entry, const std::string& value);
  // Whether anything edited on the screen has not reached its file.
  bool hasUnwrittenChanges() const;

  // ---- Item-list editor (settings_list_editor.cpp) ----------------------------------------
  void chooseList(int listNo);
  void setListButtonCaptions();
  void fillListGrid();
  void storeListGridToTables();
  // Registers list n: its file and its count, the edits put onto the list as its file holds it
  // now. False, with the user told and the edits kept, when it was not.
  bool registerList(int listNo);
  void Command3_Click();   // "登　録"
  void Command7_Click();   // "閉じる"
  void Command41_Click();  // "説明"
  static const std::array<ListButton, 26>& listButtons();
  screen::CommandButton& listButton(int listNo);

  // ---- Editing (settings_list_editing.cpp) --------------------------------------------------
  void sf1Grid_Click();
  void Text1_KeyPress(int& keyAscii);
  void Command53_Click();  // "入れ替え"
  void Command37_Click();  // "挿  入"
  void Command38_Click();  // "削  除"
  void Command36_Click();  // "以下消去 "
  void restoreShortStopItem();
  int selectedListRow = 0;
  int armedSwapRow = 0;
  std::set<int> editedLists;  // lists changed in memory and not registered since

  // ---- Controls ------------------------------------------------------------------------------
  screen::PictureBox Picture1{*this, "Picture1"};
  // List buttons and their boxes.
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::Label Label5{*this, "Label5"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label6{*this, "Label6"};
  screen::CommandButton Command8{*this, "Command8"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::CommandButton Command11{*this, "Command11"};
  screen::CommandButton Command13{*this, "Command13"};
  screen::CommandButton Command14{*this, "Command14"};
  screen::CommandButton Command15{*this, "Command15"};
  screen::CommandButton Command16{*this, "Command16"};
  screen::CommandButton Command17{*this, "Command17"};
  screen::CommandButton Command18{*this, "Command18"};
  screen::CommandButton Command20{*this, "Command20"};
  screen::CommandButton Command19{*this, "Command19"};
  screen::CommandButton Command31{*this, "Command31"};
  screen::CommandButton Command21{*this, "Command21"};
  screen::CommandButton Command28{*this, "Command28"};
  screen::CommandButton Command26{*this, "Command26"};
  screen::CommandButton Command22{*this, "Command22"};
  screen::CommandButton Command23{*this, "Command23"};
  screen::CommandButton Command24{*this, "Command24"};
  screen::CommandButton Command27{*this, "Command27"};
  screen::CommandButton Command30{*this, "Command30"};
  screen::CommandButton Command29{*this, "Command29"};
  screen::CommandButton Command25{*this, "Command25"};
  screen::CommandButton Command52{*this, "Command52"};
  screen::CommandButton Command55{*this, "Command55"};
  screen::CommandButton Command58{*this, "Command58"};
  // Main buttons and help.
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::CommandButton Command33{*this, "Command33"};
  screen::CommandButton Command4{*this, "Command4"};
  screen::CommandButton Command5{*this, "Command5"};
  screen::CommandButton Command12{*this, "Command12"};
  screen::CommandButton Command39{*this, "Command39"};
  screen::PictureBox Picture25{*this, "Picture25"};
  screen::CommandButton Command59{*this, "Command59"};
  screen::CommandButton Command41{*this, "Command41"};
  screen::PictureBox Picture23{*this, "Picture23"};
  screen::Label Label32{*this, "Label32"};

  // Item-list editor.
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::Label Label2{*this, "Label2"};
  screen::Label Label1{*this, "Label1"};
  screen::Label Label7{*this, "Label7"};
  screen::Label Label86{*this, "Label86"};
  screen::Grid sf1Grid{*this, "sf1Grid"};
  screen::TextBox Text1{*this, "Text1"};
  screen::PictureBox Picture5{*this, "Picture5"};
  screen::CommandButton Command53{*this, "Command53"};
  screen::CommandButton Command37{*this, "Command37"};
  screen::CommandButton Command38{*this, "Command38"};
  screen::CommandButton Command36{*this, "Command36"};
  screen::CommandButton Command7{*this, "Command7"};
  screen::CommandButton Command3{*this, "Command3"};

  // Initial-settings panel: switches.
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::Label Label22{*this, "Label22"};
  screen::CommandButton Command40{*this, "Command40"};
  screen::PictureBox Picture13{*this, "Picture13"};
  screen::Label Label29{*this, "Label29"}, Label35{*this, "Label35"}, Label36{*this, "Label36"};
  screen::Label Label48{*this, "Label48"}, Label54{*this, "Label54"};
  screen::Label Label73{*this, "Label73"}, Label74{*this, "Label74"}, Label75{*this, "Label75"};
  screen::Label Label76{*this, "Label76"}, Label78{*this, "Label78"};
  screen::Label Label31{*this, "Label31"}, Label43{*this, "Label43"}, Label44{*this, "Label44"};
  screen::Label Label25{*this, "Label25"}, Label42{*this, "Label42"};
  screen::Label Label102{*this, "Label102"}, Label27{*this, "Label27"}, Label28{*this, "Label28"};
  screen::Label Label56{*this, "Label56"}, Label71{*this, "Label71"};
  screen::Label Label49{*this, "Label49"}, Label46{*this, "Label46"}, Label47{*this, "Label47"};
  screen::Label Label50{*this, "Label50"}, Label51{*this, "Label51"};
  screen::Label Label19{*this, "Label19"}, Label40{*this, "Label40"}, Label41{*this, "Label41"};
  screen::Label Label37{*this, "Label37"}, Label45{*this, "Label45"};
  screen::Label Label80{*this, "Label80"}, Label84{*this, "Label84"}, Label83{*this, "Label83"};
  screen::Label Label82{*this, "Label82"}, Label81{*this, "Label81"};
  // Values.
  screen::PictureBox Picture14{*this, "Picture14"};
  screen::Label Label3{*this, "Label3"}, Label12{*this, "Label12"};
  screen::Label Label39{*this, "Label39"}, Label17{*this, "Label17"}, Label33{*this, "Label33"};
  screen::Label Label24{*this, "Label24"};
  screen::ComboBox Combo9{*this, "Combo9"};
  screen::Label Label23{*this, "Label23"}, Label85{*this, "Label85"};
  screen::PictureBox Picture11{*this, "Picture11"};
  screen::Label Label52{*this, "Label52"}, Label53{*this, "Label53"}, Label57{*this, "Label57"};
  screen::Label Label55{*this, "Label55"}, Label61{*this, "Label61"};
  screen::ComboBox Combo7{*this, "Combo7"};
  screen::ComboBox Combo8{*this, "Combo8"};
  screen::Label Label58{*this, "Label58"}, Label59{*this, "Label59"};
  screen::Label Label62{*this, "Label62"}, Label63{*this, "Label63"};
  screen::CommandButton Command60{*this, "Command60"};
  screen::CommandButton Command35{*this, "Command35"};
  screen::CommandButton Command34{*this, "Command34"};
  // Data folder.
  screen::Label Label60{*this, "Label60"}, Label64{*this, "Label64"}, Label65{*this, "Label65"};
  screen::Label Label67{*this, "Label67"}, Label66{*this, "Label66"};
  screen::PictureBox Picture16{*this, "Picture16"};
  screen::Label Label21{*this, "Label21"}, Label18{*this, "Label18"}, Label38{*this, "Label38"};
  screen::TextBox Text4{*this, "Text4"};
  screen::DriveList Drive2{*this, "Drive2"};
  screen::DirList Dir2{*this, "Dir2"};
  screen::FileList List1{*this, "List1"};
  screen::CommandButton Command51{*this, "Command51"};
  screen::CommandButton Command54{*this, "Command54"};
  screen::CommandButton Command56{*this, "Command56"};
  screen::CommandButton Command57{*this, "Command57"};
  screen::Label Label69{*this, "Label69"}, Label70{*this, "Label70"};
  // Year-month panel: declared after the data-folder frame, which it lies over.
  screen::PictureBox Picture15{*this, "Picture15"};
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::Label Label20{*this, "Label20"}, Label14{*this, "Label14"}, Label15{*this, "Label15"};
  screen::ComboBox Combo5{*this, "Combo5"};
  screen::ComboBox Combo4{*this, "Combo4"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command32{*this, "Command32"};
  screen::CommandButton Command47{*this, "Command47"};

  // Count and caption panel.
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::Label Label10{*this, "Label10"}, Label68{*this, "Label68"}, Label13{*this, "Label13"};
  screen::Label Label16{*this, "Label16"}, Label11{*this, "Label11"}, Label9{*this, "Label9"};
  screen::Label Label77{*this, "Label77"}, Label8{*this, "Label8"};
  screen::ComboBox Combo10{*this, "Combo10"};
  screen::ComboBox Combo12{*this, "Combo12"};
  screen::ComboBox Combo1{*this, "Combo1"};
  screen::ComboBox Combo2{*this, "Combo2"};
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Grid MS1Grid1{*this, "MS1Grid1"};
  screen::Grid MS2Grid2{*this, "MS2Grid2"};
  screen::Grid MS2Grid3{*this, "MS2Grid3"};
  screen::TextBox Text2{*this, "Text2"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command6{*this, "Command6"};
  screen::CommandButton Command43{*this, "Command43"};

  // Mail address panel.
  screen::PictureBox Picture19{*this, "Picture19"};
  screen::PictureBox Picture20{*this, "Picture20"};
  screen::Label Label30{*this, "Label30"}, Label26{*this, "Label26"}, Label34{*this, "Label34"};
  screen::Grid MS2Grid4{*this, "MS2Grid4"};
  screen::Grid MS2Grid5{*this, "MS2Grid5"};
  screen::TextBox Text3{*this, "Text3"};
  screen::CommandButton Command44{*this, "Command44"};
  screen::CommandButton Command45{*this, "Command45"};
  screen::CommandButton Command46{*this, "Command46"};
  screen::CommandButton Command42{*this, "Command42"};

  int revealState = 0;                           // 2 after Label21, consumed by Label38
  int locationCountMax = 0;                      // top of the location count picker
  static constexpr int kStandardCountTop = 500;  // the pickers' top while none is set

  // ---- Initial-settings panel (settings_initial_panel.cpp) ----------------------------------
  void Command39_Click();  // "初期設定"
  void paintInitialSettings();
  void Command35_Click();  // "登　録"
  void Command40_Click();  // "説明"
  void Label38_Click();
  // One switch box: asks its question and stores its value on Yes.
  void switchClicked(screen::Label& box);
  void Label33_Click();
  // A per-PC entry changed on the screen and not yet written to the per-PC file.
  void setClient(int entry, const std::string& value);
  // Writes the per-PC file; false (and the entries still pending) when it was not written.
  bool writeClientChanges();
  // The shared table read again from the data folder: what the screen had not written is gone.
  void reloadShared();

  // ---- Values (settings_values.cpp) -----------------------------------------------------------
  void Label12_Click();
  void Label17_Click();
  void openYearMonthPanel(int target);
  void fillYearMonthLists();
  void Command1_Click();   // "決　定"
  void Command32_Click();  // "閉じる"
  void Command47_Click();  // "想定"
  void pickerClicked(screen::ComboBox& picker, int entry);
  void Label85_Click();
  void detailLayoutClicked(bool split);
  void Command60_Click();  // "説明"
  // The labour rate decided on the keypad: digits only, written to the shared table at once.
  bool storeLabourRate(std::string_view value);

  // ---- Data folder (settings_data_folder.cpp) ------------------------------------------------
  void normaliseFolderPath();
  void syncFolderListBoxes();
  void listFolderFiles();
  void registerDataFolderChange();
  void Label18_Click();
  void Text4_KeyPress(int& keyAscii);
  void Drive2_Change();
  void Dir2_Change();
  void Label65_Click();
  void Label66_Click();
  void Label21_Click();
  void Label22_Click();
  void Command34_Click();  // "閉じる" of the panel
  void Command54_Click();
  void Command56_Click();
  // Why a folder cannot be the data folder ("" when it can): empty, only separators, missing,
  // not a folder, or not writable.
  std::string folderProblem(const std::string& folder) const;
  // Before a folder is registered: true when it holds its data files or, on a Yes to the question,
  // they were created there as a first start creates them; false (nothing to register) on No.
  bool readyToRegister(const std::string& folder);
  // The panel's "登　録" on a folder without its data files: the folder the lists show is checked,
  // prepared on a Yes to the question when it lacks its data files, and registered with this
  // PC's other settings; false, having told why or asked, when nothing was registered.
  bool registerShownFolderAlone();
  // Makes the program folder this PC's data folder again, as the reset does after its question.
  void registerProgramFolder();
  // After dataFolder moved: the new folder's own settings and lists, when it has them, replace
  // the old folder's in memory before anything is written there.
  void takeSettingsOfNewDataFolder();
  std::string chosenFolder;

  // ---- Count and caption panel (settings_counts.cpp) ---------------------------------------
  void fillCountNameGrids();
  void Command12_Click();  // "項目数変更"
  void countGridClicked(int gridNo);
  void countPicked(screen::ComboBox& picker);
  void Combo10_Click();
  void Combo12_Click();
  void Text2_KeyPress(int& keyAscii);
  void Label77_Click();
  void Command2_Click();              // "登　録"
  void Command6_Click();              // "閉じる"
  void Command43_Click();             // "説明"
  std::set<int> countPanelEntries;    // entries the count panel changed and has not registered
  int pickerGrid = 0, pickerRow = 0;  // the grid (1..3) and row of the open picker or rename box

  // ---- Mail address panel (settings_mail.cpp) --------------------------------------------------
  enum class MailEdit { None, Important, Daily };
  void Command4_Click();  // "メールアドレス設定"
  void MS2Grid5_Click();
  void MS2Grid4_Click();
  void Text3_KeyPress(int& keyAscii);
  void Command44_Click();  // "登録"
  void Command45_Click();  // "取り消し"
  void Command42_Click();  // "閉じる"
  void Command46_Click();  // "説明"
  void placeMailEntryBoxImportant();
  void placeMailEntryBoxDaily();
  void focusMailEntryBox();
  // The address typed in the entry box into its row, as Enter takes it; false when refused.
  bool takeTypedMailAddress();
  // Whether the entry box holds a text its row does not.
  bool typedMailAddressPending();
  // The grids into the per-PC file, as "登録" does; false (still unregistered) when not written.
  bool registerMailAddresses();
  // The panel's edits given up: the entries hold the registered addresses again.
  void dropMailEdits();
  std::map<int, std::string> mailEntries();
  MailEdit mailEdit = MailEdit::None;
  // The panel's own unsaved-edit mark, and the addresses registered when it was set.
  bool mailPanelEdited = false;
  std::map<int, std::string> mailEntriesRegistered;

  // ---- Transfer (settings_transfer.cpp) ------------------------------------------------------
  void Command51_Click();  // "新フォルダーファイル転送"
  void transferToNewDataFolder(const std::string& source, const std::string& target);
  std::string transferTarget;
  // Makes chosen this PC's data folder, as a Yes to the closing question does.
  void registerChosenFolder(const std::string& chosen);

 private:
  // One transfer to a new data folder, phase by phase (settings_transfer.cpp).
  struct TransferRun;
  store::ProgramState& state();
  store::Context context();
  int ask(std::string_view text, screen::Buttons buttons, std::string_view title);
  void layOut();
  void wireEvents();
  void fillPickLists();
  void applyVisibility();

  // Editor helpers (settings_list_editing.cpp).
  int listCount() const;
  std::vector<ListSlot> copySlots() const;
  void showSlots(const std::vector<ListSlot>& slots);
  void takeSlots(const std::vector<ListSlot>& slots);
  // Whether the slots were swapped (not when the armed row itself was clicked).
  bool swapWith(int row);
  // Enter stores the box into the current row: wherever that row moves, the box shows its word.
  void focusText1OnCurrentCell();
  void setCurrentRow(int row);
  bool laterWordAfter(int slot) const;
  void markEdited();
  // "登　録" of the list on the panel, with its marker and notice; whether it was registered.
  bool registerShownList();
  // The list's unregistered edits given up: the tables hold it as the editor first showed it.
  void dropListEdits(int listNo);
  // The slots of the list moved: a keypad open on a code of it follows its slot (0: closes).
  void keypadFollowsSlots(const std::function<int(int)>& rowAfter);
  // The last slot was filled: an empty one follows it at once.
  void offerNextSlot();
  // The row an insert, delete or delete-below acts on; 0 when the cursor is on no word slot.
  int slotRowForAction();
  // Refuses, with its message, an insert, delete or delete-below on the protected work item.
  bool refusedOnProtectedRow(int row, std::string_view tail);
  // Shows slots in the grid and, on a Yes to question, makes them the list; whether they were.
  bool offerSlots(const std::vector<ListSlot>& slots, std::string_view question);
  // Refuses, with its message, a code or word of more than maxBytes.
  bool refusedAsTooLong(std::string_view typed, std::size_t maxBytes);
  // A typed text that could not be stored as typed is refused with the code-page message.
  bool refusedAsNotStorable(std::string_view typed);
  // Writes a code into the list table (keeping the table's form of an unchanged one) and its cell.
  void storeCode(int row, const std::string& code);

  // Creates the data files a folder lacks, the shared settings file first; the tables in memory
  // stay the data folder's.
  std::optional<store::StepRefusal> prepareDataFolder(const std::string& folder);

  store::AppServices& app_;
  bool dataFolderOnly_ = false;  // keepToDataFolder ran on this load
  // Each list as the editor showed it before its edits: what a registration puts them onto.
  std::map<int, store::ListEntries> loadedLists_;
  std::map<int, std::string> pendingShared_;  // shared entries changed and not yet written
  std::set<int> pendingClient_;               // per-PC entries changed and not yet written
  // Pending shared entries given up: memory takes the file's values again, the others stay.
  void dropPending(const std::set<int>& entries);
};

}  // namespace settings
