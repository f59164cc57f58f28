// Administrator rights, the stop of all clients and its hidden release. The stop is the shared
// entry stopAllClients; the PC that set it carries the per-PC owner mark and is exempt from it.
#include "menu/main_menu.h"
#include "menu/switch_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace menu {

using screen::Buttons;
namespace client = store::client;
namespace shared = store::shared;

void MainMenu::showAdminRows(bool shown) {
  // The rows live in their own panel: it shows and hides with them, at once, not at the next load.
  Picture9.visible = shown;
  for (screen::Label* l : {&Label25, &Label14, &Label80, &Label81, &Label107, &Label108}) l->visible = shown;
}

bool MainMenu::storeSharedStop(std::string_view value) {
  // Into a freshly read table: saving the table as read at the menu's load would write back
  // other PCs' older values of every other shared entry.
  return store::updateSharedSettings(
      context(), [&](store::SharedSettings& table) { table[shared::stopAllClients] = value; });
}

void MainMenu::Label44_Click() {
  const store::Context cx = context();
  store::ProgramState& s = cx.state;
  const bool yes =
      store::ask(cx, text::adminRightsQuestion(), Buttons::YesNo, store::title::confirm) == screen::vbYes;
  store::loadClientSettings(s);
  if (yes) {
    s.clientSettings[client::adminRights] = "1";
    store::saveClientSettings(cx);
    Label44.backColor = kSwitchOn;
    showAdminRows(true);
    Label81.backColor = s.clientSettings.isOn(client::viewOnlyClient) ? kSwitchOn : kWhite;
    return;
  }
  if (s.clientSettings.isOn(client::stopAllClientsOwner)) {
    if (store::ask(cx, text::ownerReleaseQuestion(), Buttons::YesNo, store::title::confirm) != screen::vbYes)
      return;
    // The stop released first: refused (told), this PC keeps owning it, and so stays exempt.
    if (!storeSharedStop("0")) return;
    s.clientSettings[client::adminRights] = "0";
    s.clientSettings[client::stopAllClientsOwner] = "0";
    store::saveClientSettings(cx);
    Label44.backColor = kWhite;
    Label14.backColor = kWhite;
    showAdminRows(false);
    return;
  }
  // A stop set by another PC stays.
  s.clientSettings[client::adminRights] = "0";
  s.clientSettings[client::stopAllClientsOwner] = "0";
  store::saveClientSettings(cx);
  Label44.backColor = kWhite;
  showAdminRows(false);
}

void MainMenu::Label14_Click() {
  const store::Context cx = context();
  store::ProgramState& s = cx.state;
  if (!s.clientSettings.isOn(client::adminRights)) {
    store::ask(cx, text::stopNeedsAdminRights, Buttons::OK, store::title::notice);
    return;
  }
  if (store::ask(cx, text::stopAllClientsQuestion(), Buttons::YesNo, store::title::confirm) ==
      screen::vbYes) {
    // The owner mark first: a stop stored without it would stop this PC as well.
    s.clientSettings[client::stopAllClientsOwner] = "1";
    if (!store::saveClientSettings(cx)) {
      // Not kept (told): the stop stored without it would stop this PC too.
      s.clientSettings[client::stopAllClientsOwner] = "0";
      return;
    }
    if (!storeSharedStop("1")) {
      // Not stored (told): this PC owns no stop, and the square stays as it was.
      s.clientSettings[client::stopAllClientsOwner] = "0";
      store::saveClientSettings(cx);
      return;
    }
    Label14.backColor = kSwitchOn;
  } else if (s.clientSettings.isOn(client::stopAllClientsOwner)) {
    if (!storeSharedStop("0")) return;
    s.clientSettings[client::stopAllClientsOwner] = "0";
    store::saveClientSettings(cx);
    Label14.backColor = kWhite;
  }
  // Otherwise the stop belongs to another PC and stays.
}

void MainMenu::Label43_Click() {
  const store::Context cx = context();
  if (store::ask(cx, text::hiddenReleaseQuestion(), Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return;
  if (!storeSharedStop("0")) return;
  cx.state.clientSettings[client::stopAllClientsOwner] = "0";
  store::saveClientSettings(cx);
  Label14.backColor = kWhite;
}

}  // namespace menu
