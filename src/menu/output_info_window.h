#pragma once
// The output-information window Form20: before an output runs, its opener stores the output's
// code (100..107) in callerMode and shows this window, which explains the workbook with a picture
// panel, for some codes a message, and for the ledger and history lists a detail panel behind its
// explanation button. It writes nothing and never changes callerMode.
#include <string>
#include <string_view>

#include "menu/panel_art.h"
#include "screen/control.h"
#include "screen/form.h"
#include "store/app_services.h"

namespace menu {

namespace outputCode {
inline constexpr int ledgerList = 100;
inline constexpr int calendar = 101;
inline constexpr int inspectionSheet = 102;
inline constexpr int historyList = 103;
inline constexpr int reports = 104;
inline constexpr int analysis = 105;
inline constexpr int specification = 106;
inline constexpr int schedule = 107;
}  // namespace outputCode

namespace text {
inline constexpr std::string_view outputInfoCaption = "出力情報";
std::string calendarOutputMessage();
std::string specificationOutputMessage();
std::string ledgerListExplanation();
std::string historyListExplanation();
}  // namespace text

class OutputInfoWindow : public screen::Form {
 public:
  explicit OutputInfoWindow(store::AppServices& app);

  void Form_Load() override;
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command5_Click();
  void showDetailPanel();

  // Main panels by code, and the detail panels of 100 (Picture6) and 103 (Picture7).
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::PictureBox Picture11{*this, "Picture11"};
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::PictureBox Picture5{*this, "Picture5"};
  screen::PictureBox Picture4{*this, "Picture4"};
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::PictureBox Picture6{*this, "Picture6"};
  screen::PictureBox Picture7{*this, "Picture7"};

  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command2{*this, "Command2"};
  screen::CommandButton Command3{*this, "Command3"};
  screen::CommandButton Command5{*this, "Command5"};

 private:
  void drawPanels();
  // Paints a control of another window only while that window is loaded; reaching into it
  // would load it.
  void paintOn(std::string_view windowName, std::string_view controlName, screen::Color color);

  store::AppServices& app_;
  PanelArt art_{*this};
};

}  // namespace menu
