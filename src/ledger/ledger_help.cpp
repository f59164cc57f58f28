// The explanation boxes of the screen as a whole: the screen help in two boxes (the second names
// the renamable location captions), the elapsed-time and backup indicators, and the calendar and
// survey helps that the history screen shows too.
#include <string>

#include "ledger/ledger_editor_texts.h"
#include "ledger/ledger_screen.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"

namespace ledger {

namespace sh = store::shared;

void LedgerScreen::Command26_Click() {
  const store::Context cx = context();
  const store::SharedSettings& t = state().sharedSettings;
  const std::string& l1 = t[sh::locationLevel1Caption];
  const std::string& l2 = t[sh::locationLevel2Caption];
  const std::string& l3 = t[sh::locationLevel3Caption];
  store::ask(cx, text::screenHelp1(), screen::Buttons::OK, store::title::confirm);
  const std::string required = "①設備台帳登録は機器番号," + l1 + "," + l2 + "が入力されている事";
  const std::string recommended =
      "　※" + l3 + ", " + t[sh::locationLevel4Caption] + " まではあとで解析を考えたら推奨　";
  const std::string registerFirst = "　　ある程度の" + l1 + "," + l2 + "," + l3 + "は登録しておいて下さい。";
  store::ask(cx,
             store::msg::lines({"設備台帳（登録）の注意点", required,
                                "　ピンク色枠の部分が必須、薄ピンク枠,白枠は入力推奨 ",
                                "　薄青枠は自動計算枠です。　", recommended, "②機器番号の新規登録の方法",
                                "　1)設備台帳に工場名～職種と入力すると機番英数字が上部枠に表示され",
                                "　これを機器番号反映で機器番号として登録する方法 ",
                                "　2)機器番号枠クリックでマウス電卓を用い直接入力する方法　",
                                "　3)設備台帳リストから複写し機器番号の一部を変更する方法がある。",
                                "　※将来保全履歴解析を行う時に工場,工程,装置くらいは登録を推奨",
                                "　※リスト選択一覧表で表示される名称を初期設定で", registerFirst}),
             screen::Buttons::OK, store::title::confirm);
}

void LedgerScreen::Label44_Click() {
  store::ask(context(), text::elapsedHelp(), screen::Buttons::OK, store::title::notice);
}

void LedgerScreen::Label48_Click() {
  store::ask(context(), text::backupHelp(state().clientFolder), screen::Buttons::OK, text::systemCheckTitle);
}

void LedgerScreen::Command20_Click() {
  store::showCalendarHelp(context());
}

void LedgerScreen::Command25_Click() {
  store::showInvestigationHelp(context());
}

}  // namespace ledger
