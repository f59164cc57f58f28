// The option switches of the menu's panels: each asks its Yes/No question, stores "1" or "0" in
// its one entry, saves its table and paints its square.
#include <utility>

#include "menu/main_menu.h"
#include "menu/menu_texts.h"
#include "menu/switch_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace menu {

using screen::Buttons;
namespace client = store::client;
namespace shared = store::shared;

// Binds each switch label to its click handler through one table of member pointers. A new switch
// needs a row here as well as its handler, and a label must stand here once, since a second row
// would replace the first handler.
void MainMenu::wireSwitches() {
  const std::pair<screen::Label*, void (MainMenu::*)()> handlers[] = {
      {&Label11, &MainMenu::Label11_Click},   {&Label33, &MainMenu::Label33_Click},
      {&Label21, &MainMenu::Label21_Click},   {&Label61, &MainMenu::Label61_Click},
      {&Label31, &MainMenu::Label31_Click},   {&Label83, &MainMenu::Label83_Click},
      {&Label48, &MainMenu::Label48_Click},   {&Label32, &MainMenu::Label32_Click},
      {&Label97, &MainMenu::Label97_Click},   {&Label79, &MainMenu::Label79_Click},
      {&Label77, &MainMenu::Label77_Click},   {&Label123, &MainMenu::Label123_Click},
      {&Label125, &MainMenu::Label125_Click}, {&Label56, &MainMenu::Label56_Click},
      {&Label121, &MainMenu::Label121_Click}, {&Label114, &MainMenu::Label114_Click},
      {&Label50, &MainMenu::Label50_Click},   {&Label70, &MainMenu::Label70_Click},
      {&Label108, &MainMenu::Label108_Click}, {&Label89, &MainMenu::Label89_Click},
      {&Label86, &MainMenu::Label86_Click},   {&Label75, &MainMenu::Label75_Click},
      {&Label42, &MainMenu::Label42_Click},   {&Label65, &MainMenu::Label65_Click},
      {&Label93, &MainMenu::Label93_Click},   {&Label53, &MainMenu::Label53_Click},
      {&Label29, &MainMenu::Label29_Click},   {&Label73, &MainMenu::Label73_Click},
      {&Label81, &MainMenu::Label81_Click},   {&Label63, &MainMenu::Label63_Click},
      {&Label45, &MainMenu::Label45_Click},   {&Label95, &MainMenu::Label95_Click},
      {&Label27, &MainMenu::Label27_Click},   {&Label44, &MainMenu::Label44_Click},
      {&Label14, &MainMenu::Label14_Click},   {&Label43, &MainMenu::Label43_Click}};
  // The handler pointer is captured by value because the table is local and gone when a click
  // arrives. The label is used only now, to receive the callback.
  for (const auto& [label, handler] : handlers) label->onClick = [this, handler] { (this->*handler)(); };
}

// Asks the question and stores the answer in one entry of the shared table. The result has three
// cases: true or false is the answer as saved, and nullopt means that nothing was saved, so a
// caller with follow-up work must test for it before reading the value.
std::optional<bool> MainMenu::sharedSwitch(screen::Label& square, int entry, const std::string& question) {
  const store::Context cx = context();
  // Any reply other than Yes counts as off and is written as "0"; No is therefore an answer that
  // changes the setting, not a way to cancel.
  const bool on = store::ask(cx, question, Buttons::YesNo, store::title::confirm) == screen::vbYes;
  std::optional<std::string> reloaded;  // the entry as the file held it, once the reload succeeded
  // The change is made inside the callback, on the table as just reloaded, so that entries changed
  // from another PC are not overwritten with old values. The old entry is noted before it is
  // replaced; afterwards it could no longer be restored.
  if (!store::updateSharedSettings(cx, [&](store::SharedSettings& table) {
        reloaded = table[entry];
        table[entry] = on ? "1" : "0";
      })) {
    // Not saved: when the reload got that far, the file still holds the reloaded value; else the
    // square keeps showing the state it showed.
    if (reloaded) {
      // Example: the file holds "1", the user answers No and the save fails. The table in memory
      // already has "0", so "1" is put back and the square is painted as on, in step with the
      // file.
      state().sharedSettings[entry] = *reloaded;
      square.backColor = state().sharedSettings.isOn(entry) ? kSwitchOn : kWhite;
    }
    return std::nullopt;
  }
  // Painted only after a successful save, so the square does not show a setting that was not
  // stored.
  square.backColor = on ? kSwitchOn : kWhite;
  return on;
}

// Stores the answer in one entry of this PC's own table. Unlike sharedSwitch it returns a plain
// bool, the state in force afterwards: after a failed save that is the old state, not the answer,
// so callers can adjust the screen from the result without a separate error case.
bool MainMenu::clientSwitch(screen::Label& square, int entry, const std::string& question,
                            SwitchReload reload, std::string_view title) {
  const store::Context cx = context();
  store::ProgramState& s = cx.state;
  const bool on = store::ask(cx, question, Buttons::YesNo, title) == screen::vbYes;
  // This reload has to precede the next two lines: the old value must be taken from the fresh
  // table, and a reload after the assignment would put the answer at risk.
  if (reload == SwitchReload::beforeStore) store::loadClientSettings(s);
  std::string before = s.clientSettings[entry];
  s.clientSettings[entry] = on ? "1" : "0";
  // This refreshes the shared table, not the client table, so it can follow the assignment without
  // touching the new entry.
  if (reload == SwitchReload::sharedBeforeSave) store::loadSharedSettingsWithRetry(cx);
  // Not saved: the file still holds the old value, and so do the table and the square.
  if (!store::saveClientSettings(cx)) s.clientSettings[entry].swap(before);
  // Read back from the table instead of using the answer. Example: the entry was "0", the user
  // says Yes and the save fails; the swap has restored "0", so the square turns white and the
  // result is false.
  const bool stored = s.clientSettings.isOn(entry);
  square.backColor = stored ? kSwitchOn : kWhite;
  return stored;
}

// Option settings panel.

void MainMenu::Label11_Click() {
  sharedSwitch(Label11, shared::mailFunction, text::switchQuestion("Label11"));
}

void MainMenu::Label33_Click() {
  sharedSwitch(Label33, shared::inspectionSheetOutput, text::switchQuestion("Label33"));
}

void MainMenu::Label21_Click() {
  sharedSwitch(Label21, shared::dailyReportFunction, text::switchQuestion("Label21"));
}

void MainMenu::Label61_Click() {
  sharedSwitch(Label61, shared::deviceClassListMaxEnabled, text::switchQuestion("Label61"));
}

void MainMenu::Label31_Click() {
  sharedSwitch(Label31, shared::detailSpecRegistration, text::switchQuestion("Label31"));
}

void MainMenu::Label83_Click() {
  // The captions as this PC holds them now, before the switch reloads the table.
  const store::SharedSettings& t = state().sharedSettings;
  // The vector holds copies of the six captions, so the question keeps the wording this PC showed
  // even though the table is reloaded during the switch.
  const std::vector<std::string> captions = {
      t[shared::locationLevel1Caption], t[shared::locationLevel2Caption], t[shared::locationLevel3Caption],
      t[shared::locationLevel4Caption], t[shared::middleClassCaption],    t[shared::minorClassCaption]};
  sharedSwitch(Label83, shared::equipmentChoiceFromData, text::equipmentChoiceQuestion(captions));
}

void MainMenu::Label48_Click() {
  sharedSwitch(Label48, shared::jobTypeLinkedItems, text::switchQuestion("Label48"));
}

void MainMenu::Label32_Click() {
  // The entry belongs to this PC only, while the shared table is refreshed on the way; the result
  // is not needed because nothing else on the menu depends on it.
  clientSwitch(Label32, client::elapsedTimeDisplay, text::switchQuestion("Label32"),
               SwitchReload::sharedBeforeSave, store::title::confirm);
}

// Special functions panel.

void MainMenu::Label97_Click() {
  sharedSwitch(Label97, shared::personalSpecWorkbook, text::switchQuestion("Label97"));
}

void MainMenu::Label79_Click() {
  sharedSwitch(Label79, shared::reportSpecSection, text::switchQuestion("Label79"));
}

void MainMenu::Label77_Click() {
  sharedSwitch(Label77, shared::personalLedgerHistoryWorkbooks, text::switchQuestion("Label77"));
}

void MainMenu::Label123_Click() {
  clientSwitch(Label123, client::sameWorkBatchSelect, text::switchQuestion("Label123"),
               SwitchReload::beforeStore, store::title::confirm);
}

void MainMenu::Label125_Click() {
  sharedSwitch(Label125, shared::sameWorkHistoryCopy, text::switchQuestion("Label125"));
}

void MainMenu::Label56_Click() {
  // This switch has three stored states, so sharedSwitch with its "1" and "0" does not fit: "0" is
  // off, "1" is on with 5 and "2" is on with 10. Yes followed by Yes stores "2" and shows "10";
  // Yes followed by No stores "1" and shows "5". No to the first question stores "0" without
  // asking the second.
  const store::Context cx = context();
  if (store::ask(cx, text::switchQuestion("Label56"), Buttons::YesNo, store::title::confirm) ==
      screen::vbYes) {
    // Both answers first, so that no question stands between the reload and the store.
    const bool ten =
        store::ask(cx, text::sameWorkCountQuestion(), Buttons::YesNo, store::title::confirm) == screen::vbYes;
    // When the save fails the handler leaves at once, so the caption and the square keep what they
    // showed before the click.
    if (!store::updateSharedSettings(
            cx, [&](store::SharedSettings& table) { table[shared::sameWorkMachineCount] = ten ? "2" : "1"; }))
      return;
    Label116.caption = ten ? "10" : "5";
    Label56.backColor = kSwitchOn;
  } else {
    if (!store::updateSharedSettings(
            cx, [](store::SharedSettings& table) { table[shared::sameWorkMachineCount] = "0"; }))
      return;
    // With the switch off there is no number to show, so the caption is emptied together with the
    // square's colour.
    Label116.caption.clear();
    Label56.backColor = kWhite;
  }
}

void MainMenu::Label121_Click() {
  sharedSwitch(Label121, shared::filterStartEmpty, text::switchQuestion("Label121"));
}

void MainMenu::Label114_Click() {
  sharedSwitch(Label114, shared::swapNextPrevButtons, text::switchQuestion("Label114"));
}

void MainMenu::Label50_Click() {
  // No reload here: the answer goes into the client table as it stands in memory, and the save
  // follows directly.
  clientSwitch(Label50, client::helpButtonsHidden, text::switchQuestion("Label50"), SwitchReload::none,
               store::title::confirm);
}

void MainMenu::Label70_Click() {
  clientSwitch(Label70, client::listShrinkRange, text::switchQuestion("Label70"), SwitchReload::none,
               store::title::confirm);
}

// Administrator block.

void MainMenu::Label108_Click() {
  store::ProgramState& s = state();
  // The result is kept because turning the login on or off has further effects on the program
  // state, which must follow what was saved and not merely what was answered.
  const std::optional<bool> on =
      sharedSwitch(Label108, shared::loginPasswordRequired, text::switchQuestion("Label108"));
  // Without a save none of the login state may change, or this run would behave differently from
  // the stored setting.
  if (!on) return;
  if (*on) {
    // Asked by the next load of the menu before a main screen has been opened, not now.
    s.menuLeftOnce = 0;
  } else {
    // Switching off takes effect at once: the panel is hidden and the pending login requirement is
    // cleared, so the user is not held by a login that no longer applies.
    Picture15.visible = false;
    s.loginRequired = 0;
  }
  // Reached after both answers, but not after a failed save.
  s.modifiedFlag = 0;
}

void MainMenu::Label89_Click() {
  sharedSwitch(Label89, shared::historyUrlLink, text::switchQuestion("Label89"));
}

void MainMenu::Label86_Click() {
  sharedSwitch(Label86, shared::plannedWorkAltOutput, text::switchQuestion("Label86"));
}

void MainMenu::Label75_Click() {
  sharedSwitch(Label75, shared::explanationPictures, text::switchQuestion("Label75"));
}

void MainMenu::Label42_Click() {
  sharedSwitch(Label42, shared::extraHistoryListsEnabled, text::switchQuestion("Label42"));
}

void MainMenu::Label65_Click() {
  sharedSwitch(Label65, shared::userSpecialNaming, text::switchQuestion("Label65"));
}

void MainMenu::Label93_Click() {
  sharedSwitch(Label93, shared::machineNumberCheck, text::switchQuestion("Label93"));
}

void MainMenu::Label53_Click() {
  sharedSwitch(Label53, shared::userSpecialRegistration, text::switchQuestion("Label53"));
}

void MainMenu::Label29_Click() {
  clientSwitch(Label29, client::commonDocumentsEnabled, text::switchQuestion("Label29"),
               SwitchReload::beforeStore, store::title::confirm);
}

void MainMenu::Label73_Click() {
  sharedSwitch(Label73, shared::workRequestFunction, text::switchQuestion("Label73"));
}

void MainMenu::Label81_Click() {
  // The branch follows the stored state. If the save fails while the mode was on before, the
  // result is true and the notice stays up, although the user answered No.
  if (clientSwitch(Label81, client::viewOnlyClient, text::switchQuestion("Label81"),
                   SwitchReload::sharedBeforeSave, store::title::notice)) {
    Label7.caption = text::viewOnlyMode;  // Label63 may have given it its own caption
    Label7.visible = true;
  } else {
    Label7.visible = false;
  }
}

void MainMenu::Label63_Click() {
  // Uses the same Label7 as Label81_Click, so the caption must be set each time before the label
  // is shown; otherwise the text of the other mode could remain.
  if (clientSwitch(Label63, client::restrictedMenu, text::switchQuestion("Label63"),
                   SwitchReload::sharedBeforeSave, store::title::notice)) {
    Label7.caption = text::restrictedMenuMode;
    Label7.visible = true;
  } else {
    Label7.visible = false;
  }
}

// Administrator area: logo and folder rows.

void MainMenu::Label45_Click() {
  // The logo is drawn only when the setting is in force afterwards, so Yes with a failed save does
  // not bring it up if it was off.
  if (clientSwitch(Label45, client::userLogoShown, text::switchQuestion("Label45"), SwitchReload::beforeStore,
                   store::title::confirm))
    showUserLogo();
}

void MainMenu::Label95_Click() {
  clientSwitch(Label95, client::imageFolderOnDataSide, text::switchQuestion("Label95"), SwitchReload::none,
               store::title::confirm);
}

void MainMenu::Label27_Click() {
  // The question text is built from the client folder held in the program state at the moment of
  // the click.
  clientSwitch(Label27, client::templateFolderOnDataSide, text::templateFolderQuestion(state().clientFolder),
               SwitchReload::none, store::title::confirm);
}

}  // namespace menu
