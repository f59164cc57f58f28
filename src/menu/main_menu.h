#pragma once
// The main menu ORVAmenu, the start window: its load step (the start-up sequence), the buttons
// that open the main screens behind their gates, the status labels, the hidden access to the
// option panels, the user logo with its position box, the heading-set box, and the login and
// administrator code boxes. The switches inside the panels are laid out here (the load step
// colours them); their clicks are in option_switches.cpp and admin_switches.cpp, the help frame
// in menu_help.cpp.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/panel_art.h"
#include "screen/control.h"
#include "screen/form.h"
#include "store/app_services.h"
#include "store/context.h"

namespace menu {

inline constexpr screen::Color kSwitchOn = 0x8080FF;
inline constexpr screen::Color kWhite = 0xFFFFFF;
inline constexpr screen::Color kDataFolderElsewhere = 0xC0C0FF;
inline constexpr screen::Color kSharedCaptionColor = 0x00FFFF;  // yellow
inline constexpr screen::Color kClientCaptionColor = 0xFFFF80;  // light blue

// Which table a switch reloads, and when (the switches differ, and other PCs see the difference).
enum class SwitchReload {
  beforeStore,      // its own table, right before the store
  none,             // the per-PC table as held in memory
  sharedBeforeSave  // per-PC switch: the shared table is reloaded between the store and the save
};

class MainMenu : public screen::Form {
 public:
  explicit MainMenu(store::AppServices& app);

  void Form_Load() override;
  void hideMenuPanels();
  void showUserLogo();

  // Buttons.
  void Command1_Click();
  void Command7_Click();
  void Command2_Click();
  void Command10_Click();
  void Command9_Click();
  void Command6_Click();
  // Status labels and hidden access.
  void Picture1_Click();
  void Label4_Click();
  void Label5_Click();
  void Label51_Click();
  void Label2_Click();
  void Label103_Click();
  void Label9_Click();
  void Label24_Click();
  void Label58_Click();
  void Label64_Click();
  void Label6_Click();
  void Picture6_Click();
  void Picture16_Click();
  void Combo1_Click();
  void Combo3_Click();
  void Command14_Click();
  void Command15_Click();
  // Code boxes.
  void Label101_Click();
  void Text7_KeyPress(int& keyAscii);
  void Text5_KeyPress(int& keyAscii);

  // Option switches.
  void Label11_Click();
  void Label33_Click();
  void Label21_Click();
  void Label61_Click();
  void Label31_Click();
  void Label83_Click();
  void Label48_Click();
  void Label32_Click();
  void Label97_Click();
  void Label79_Click();
  void Label77_Click();
  void Label123_Click();
  void Label125_Click();
  void Label56_Click();
  void Label121_Click();
  void Label114_Click();
  void Label50_Click();
  void Label70_Click();
  void Label108_Click();
  void Label89_Click();
  void Label86_Click();
  void Label75_Click();
  void Label42_Click();
  void Label65_Click();
  void Label93_Click();
  void Label53_Click();
  void Label29_Click();
  void Label73_Click();
  void Label81_Click();
  void Label63_Click();
  void Label45_Click();
  void Label95_Click();
  void Label27_Click();
  // Administrator rights, the stop of all clients and its hidden release.
  void Label44_Click();
  void Label14_Click();
  void Label43_Click();
  // Help frame and explanation buttons.
  void setumeiCLER();
  // The help frame showing one picture panel at (at, at), sized with its close button.
  void showHelpPicture(screen::PictureBox& picture, int at, int frameWidth, int frameHeight, int closeTop);
  void callHideMenuPanels();
  void Command8_Click();
  void Command11_Click();
  void Command12_Click();
  void Command18_Click();
  void Command19_Click();
  void Command30_Click();

  int panelMode = 0;  // 6 while the administrator code box is open

  // Background, pictures and status labels.
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::Label titleLabel{*this, "titleLabel"};
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::Label pictureText{*this, "pictureText"};
  screen::Label Label2{*this, "Label2"};
  screen::Label Label103{*this, "Label103"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label5{*this, "Label5"};
  screen::Label Label58{*this, "Label58"};
  screen::Label Label24{*this, "Label24"};
  screen::Label Label18{*this, "Label18"};
  screen::Label Label51{*this, "Label51"};
  screen::Label Label9{*this, "Label9"};
  screen::Label Label7{*this, "Label7"};
  screen::PictureBox Picture2{*this, "Picture2"};

  // Main buttons.
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command7{*this, "Command7"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::CommandButton Command9{*this, "Command9"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command8{*this, "Command8"};
  screen::CommandButton Command6{*this, "Command6"};

  // Explanation buttons and the help frame.
  screen::PictureBox Picture25{*this, "Picture25"};
  screen::CommandButton Command30{*this, "Command30"};
  screen::CommandButton Command12{*this, "Command12"};
  screen::CommandButton Command11{*this, "Command11"};
  screen::CommandButton Command19{*this, "Command19"};
  screen::PictureBox Picture13{*this, "Picture13"};
  screen::CommandButton Command18{*this, "Command18"};
  screen::PictureBox Picture16{*this, "Picture16"};
  screen::PictureBox Picture21{*this, "Picture21"};
  screen::PictureBox Picture22{*this, "Picture22"};

  // Option settings panel.
  screen::PictureBox Picture20{*this, "Picture20"};
  screen::Label Label11{*this, "Label11"};
  screen::Label Label33{*this, "Label33"};
  screen::Label Label21{*this, "Label21"};
  screen::Label Label61{*this, "Label61"};
  screen::Label Label31{*this, "Label31"};
  screen::Label Label83{*this, "Label83"};
  screen::Label Label48{*this, "Label48"};
  screen::Label Label32{*this, "Label32"};
  screen::CommandButton Command14{*this, "Command14"};

  // User special functions panel.
  screen::PictureBox Picture11{*this, "Picture11"};
  screen::Label Label59{*this, "Label59"};
  screen::Label Label97{*this, "Label97"};
  screen::Label Label79{*this, "Label79"};
  screen::Label Label77{*this, "Label77"};
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Label Label123{*this, "Label123"};
  screen::Label Label125{*this, "Label125"};
  screen::Label Label56{*this, "Label56"};
  screen::Label Label116{*this, "Label116"};
  screen::Label Label121{*this, "Label121"};
  screen::Label Label114{*this, "Label114"};
  screen::Label Label50{*this, "Label50"};
  screen::Label Label70{*this, "Label70"};

  // Administrator area: logo and rights rows, folder rows, administrator-only block.
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::PictureBox Picture17{*this, "Picture17"};
  screen::Label Label45{*this, "Label45"};
  screen::ComboBox Combo1{*this, "Combo1"};
  screen::Label Label43{*this, "Label43"};
  screen::Label Label44{*this, "Label44"};
  screen::CommandButton Command15{*this, "Command15"};
  screen::PictureBox Picture18{*this, "Picture18"};
  screen::Label Label95{*this, "Label95"};
  screen::Label Label27{*this, "Label27"};
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::Label Label25{*this, "Label25"};
  screen::Label Label14{*this, "Label14"};
  screen::Label Label80{*this, "Label80"};
  screen::Label Label81{*this, "Label81"};
  screen::Label Label107{*this, "Label107"};
  screen::Label Label108{*this, "Label108"};
  screen::Label Label63{*this, "Label63"};
  screen::Label Label89{*this, "Label89"};
  screen::Label Label86{*this, "Label86"};
  screen::Label Label75{*this, "Label75"};
  screen::Label Label42{*this, "Label42"};
  screen::Label Label64{*this, "Label64"};
  screen::Label Label65{*this, "Label65"};
  screen::Label Label6{*this, "Label6"};
  screen::Label Label93{*this, "Label93"};
  screen::Label Label52{*this, "Label52"};
  screen::Label Label53{*this, "Label53"};
  screen::Label Label29{*this, "Label29"};
  screen::Label Label73{*this, "Label73"};

  // Code boxes.
  screen::PictureBox Picture12{*this, "Picture12"};
  screen::Label Label66{*this, "Label66"};
  screen::TextBox Text5{*this, "Text5"};
  screen::PictureBox Picture15{*this, "Picture15"};
  screen::Label Label101{*this, "Label101"};
  screen::TextBox Text7{*this, "Text7"};

  // The caption label beside a switch square ("Label33Caption" beside Label33; the rows the
  // system names keep their names, e.g. Label43 beside Label44).
  screen::Label* rowCaption(const screen::Label& square) const;

 private:
  struct Row {
    screen::Label* square;
    screen::Label* caption;
  };
  store::ProgramState& state();
  store::Context context();
  void layOut();
  screen::Label& addLabel(std::string name, screen::PictureBox& panel, int left, int top, int width,
                          int height, std::string_view caption);
  void placeRow(screen::PictureBox& panel, int top, int width, screen::Label& square,
                std::string_view caption, bool shared, screen::Label* named = nullptr);
  void colourIndicator(screen::Label& square, bool on);
  void colourFirstIndicators();
  void colourLaterIndicators();
  void layOutButtons();
  bool passGates(bool refuseViewOnly, const std::string& viewOnlyRefusal);
  void openScreen(std::string_view windowName);
  bool isFirstStart() const;
  // Whether every data file the folder lacked was made (a failure of the failure table's kinds told).
  bool createDataFilesIfMissing();
  bool makeMissingDataFiles();
  void paintDataFolderMarker();
  void wireSwitches();
  void wireHelp();
  void drawHelpPictures();
  // The common steps of a switch: ask, reload, store "1" or "0", save, paint what the file holds
  // after the step. clientSwitch: whether the entry is on then (the answer unless the save failed).
  // sharedSwitch: the answer, or nothing when the shared table could not be read or saved.
  std::optional<bool> sharedSwitch(screen::Label& square, int entry, const std::string& question);
  bool clientSwitch(screen::Label& square, int entry, const std::string& question, SwitchReload reload,
                    std::string_view title);
  void showAdminRows(bool shown);
  // Before a shared entry is stored alone: the table as the other PCs left it.
  bool storeSharedStop(std::string_view value);  // false when refused (told)

  store::AppServices& app_;
  std::vector<std::unique_ptr<screen::Label>> extraLabels_;
  std::vector<Row> rows_;
  PanelArt art_{*this};
};

}  // namespace menu
