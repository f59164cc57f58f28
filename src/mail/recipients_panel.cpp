// The recipients panel of the mail face: this PC's eight important-work recipients, toggles that
// select them, and the editing of the addresses. Edited addresses stay in the grid until they
// are registered ("登 録", or Yes to the close question), so a later save of the per-PC settings
// by another window never writes abandoned edits.
#include <string>

#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "platform/mail.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace mail {

namespace cl = store::client;

namespace {

constexpr screen::Color kWhite = 0xFFFFFF;
constexpr screen::Color kRed = 0xFF;
constexpr int kRecipients = 8;
constexpr int kEditBoxTops[kRecipients] = {140, 480, 840, 1160, 1520, 1840, 2200, 2540};

std::size_t listElement(int k) {
  return static_cast<std::size_t>(3 + k);
}

}  // namespace

void SearchWindow::paintToggle(int k) {
  recipientToggle(k).backColor = selected_[static_cast<std::size_t>(k)] ? kRed : kWhite;
}

void SearchWindow::clearRecipientSelection() {
  for (int k = 1; k <= kRecipients; ++k) {
    selected_[static_cast<std::size_t>(k)] = false;
    paintToggle(k);
  }
}

void SearchWindow::recipientToggle_Click(int k) {
  auto& on = selected_[static_cast<std::size_t>(k)];
  on = !on && !state().mailList[listElement(k)].empty() && !editing_;
  paintToggle(k);
}

void SearchWindow::Command2_Click() {
  for (int k = 1; k <= kRecipients; ++k) {
    if (state().mailList[listElement(k)].empty()) continue;
    selected_[static_cast<std::size_t>(k)] = true;
    paintToggle(k);
  }
}

void SearchWindow::Command9_Click() {
  app_.screens().unload(name());
}

void SearchWindow::placeAddressEditBox() {
  const int r = MSFlexGrid10.row();
  if (r >= 0 && r < kRecipients) Text3.top = kEditBoxTops[r];
  Text3.overCell = {&MSFlexGrid10, r, 1};  // on screen: over the address cell it edits
}

void SearchWindow::beginAddressEdit() {
  Text3.visible = true;
  Text3.setFocus();
  Text3.setSelStart(screen::charCount(store::trimBlanks(Text3.text())));
}

void SearchWindow::MSFlexGrid10_Click() {
  if (store::ask(context(), text::editQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  editing_ = true;
  Picture7.top = 3120;
  Picture8.visible = false;
  Picture7.visible = true;
  closeControl = &Command8;  // while editing, the title bar's close leaves the edit as "閉じる" does
  Text3.left = 900;
  Text3.width = 4000;
  clearRecipientSelection();
  Text3.setText(store::cutAtNulAndTrim(MSFlexGrid10.text()));
  placeAddressEditBox();
  beginAddressEdit();
  Text3.backColor = 0xF5F0FF;
}

bool SearchWindow::takeTypedAddress() {
  MSFlexGrid10.setCol(1);
  const std::string address = store::cutAtNulAndTrim(Text3.text());
  // An address with a blank, a separator or no "@" would add recipients or headers to the mail.
  if (!address.empty() && !platform::isPlainMailAddress(address)) {
    store::ask(context(), store::msg::badMailAddress, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  if (const std::string refusal = store::typedTextRefusal(address, 0); !refusal.empty()) {
    store::ask(context(), refusal, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  MSFlexGrid10.setText(address);
  Text3.setText(MSFlexGrid10.text());
  addressesEdited_ = true;
  const int r = MSFlexGrid10.row();
  MSFlexGrid10.setRow(r >= kRecipients - 1 ? 0 : r + 1);
  MSFlexGrid10.setCol(1);
  placeAddressEditBox();
  Text3.setText(MSFlexGrid10.text());
  beginAddressEdit();
  return true;
}

bool SearchWindow::typedAddressPending() {
  const int r = MSFlexGrid10.row();
  return Text3.visible && r >= 0 && r < kRecipients &&
         store::cutAtNulAndTrim(Text3.text()) != store::cutAtNulAndTrim(MSFlexGrid10.textMatrix(r, 1));
}

void SearchWindow::Text3_KeyPress(int& keyAscii) {
  if (keyAscii == 13) takeTypedAddress();
}

void SearchWindow::Command7_Click() {
  Text3.visible = false;
  MSFlexGrid10.setText("");
  addressesEdited_ = true;
}

bool SearchWindow::registerGridAddresses() {
  store::ProgramState& s = state();
  const store::ClientSettings entriesBefore = s.clientSettings;
  const auto listBefore = s.mailList;
  for (int r = 0; r < kRecipients; ++r) {
    const std::string cell = MSFlexGrid10.textMatrix(r, 1);
    s.clientSettings[cl::importantWorkMailAddress(r + 1)] = cell;
    s.mailList[listElement(r + 1)] = store::trimBlanks(cell);
  }
  if (!store::saveClientSettings(context())) {
    // Not in the file: memory keeps the registered addresses, the grid the edited ones, and the
    // panel stays unsaved.
    s.clientSettings = entriesBefore;
    s.mailList = listBefore;
    Label11.backColor = screen::kButtonFace;
    return false;
  }
  addressesEdited_ = false;
  Label11.backColor = kRed;
  return true;
}

void SearchWindow::Command1_Click() {
  store::ProgramState& s = state();
  store::loadClientSettings(s);
  Text3.visible = false;
  Label11.backColor = screen::kButtonFace;
  editing_ = true;
  const bool saved = registerGridAddresses();
  editing_ = false;
  if (!saved) return;
  store::loadClientSettings(s);
  for (int r = 0; r < kRecipients; ++r) {
    MSFlexGrid10.setTextMatrix(r, 1, s.clientSettings[cl::importantWorkMailAddress(r + 1)]);
    s.mailList[listElement(r + 1)] = store::trimBlanks(MSFlexGrid10.textMatrix(r, 1));
  }
}

void SearchWindow::leaveAddressEdit() {
  Picture7.visible = false;
  Picture8.visible = true;
  closeControl = &Command9;
  Text3.visible = false;
  editing_ = false;
}

void SearchWindow::Command8_Click() {
  const bool typed = typedAddressPending();
  if ((addressesEdited_ || typed) &&
      store::ask(context(), store::msg::mailAddressesChanged, screen::Buttons::YesNo,
                 store::title::confirm) == screen::vbYes) {
    // A malformed typed address, or a save that failed, keeps the edit state to mend and retry.
    if (typed && !takeTypedAddress()) return;
    if (!registerGridAddresses()) return;
  }
  leaveAddressEdit();
}

}  // namespace mail
