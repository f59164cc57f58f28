// The explanation boxes of the ledger screen, byte for byte, with the renamed captions of the
// settings where they name them.
#include <gtest/gtest.h>

#include <string>

#include "ledger_fixture.h"

namespace ledger::testing {
namespace {

using LedgerHelp = LedgerScreenTest;

TEST_F(LedgerHelp, TheScreenHelpNamesTheRenamedLocationCaptions) {
  // The four captions differ from one another, so two swapped levels would change the expected
  // text.
  writeLedgerShared({{sh::locationLevel1Caption, "事業所"},
                     {sh::locationLevel2Caption, "ライン"},
                     {sh::locationLevel3Caption, "設備群"},
                     {sh::locationLevel4Caption, "号機"}});
  addLedger({{lf::machineNo, "M-1"}});
  start();
  LedgerScreen& f = open(21, 1);
  // One click brings up both boxes, so both are announced before it. Lines end in a bare carriage
  // return, and the blanks before some of them, as in point ③, are part of the text.
  messages.expect("登録確認",
                  "※ORVAの解析は言葉確認集約で、集約言葉が多くなると集約が散逸します。\r"
                  " 　従って集約時初期設定のリストBox項目言葉とのひも付けはありません。\r"
                  "①仕様項目はリストBox選択かテキストBoxを使って文字入力も可能です\r"
                  "　解析は言葉を一文字ずつ比較して集約しますので、\r"
                  "　表記がぶれないリストBox選択を推奨します。\r"
                  "②設備台帳リスト：登録設備は一覧画面でリストとして確認でき\r"
                  "　検索、機器番号の並べ替え、複写ができ、\r"
                  "　保全履歴登録画面への機器の引用にも使います。\r"
                  "③設備台帳Excel：設備台帳一覧をExcelに出力します。 \r"
                  "④カレンダーExcel：作業項目が登録されている\r"
                  "　機器番号のカレンダーをExcelに出力します。\r"
                  "⑤左薄いピンク□枠は登録完了で赤色に変化 \r"
                  "　右隅薄いピンク□枠はデータバックアップ完了表示  \r"
                  "　正常完了時は濃いピンク変化\r"
                  "⑥機器番号検索釦をクリックすると機器番号検索画面表示");
  // Of the two boxes only this one uses the captions from the settings: levels 1 and 2 in point ①,
  // levels 3 and 4 in its ※ line, and levels 1 to 3 again at the end. 工場名 in point ② and 工場,工程,装置
  // near the end are fixed words that a rename leaves alone.
  messages.expect("登録確認",
                  "設備台帳（登録）の注意点\r"
                  "①設備台帳登録は機器番号,事業所,ラインが入力されている事\r"
                  "　ピンク色枠の部分が必須、薄ピンク枠,白枠は入力推奨 \r"
                  "　薄青枠は自動計算枠です。　\r"
                  "　※設備群, 号機 まではあとで解析を考えたら推奨　\r"
                  "②機器番号の新規登録の方法\r"
                  "　1)設備台帳に工場名～職種と入力すると機番英数字が上部枠に表示され\r"
                  "　これを機器番号反映で機器番号として登録する方法 \r"
                  "　2)機器番号枠クリックでマウス電卓を用い直接入力する方法　\r"
                  "　3)設備台帳リストから複写し機器番号の一部を変更する方法がある。\r"
                  "　※将来保全履歴解析を行う時に工場,工程,装置くらいは登録を推奨\r"
                  "　※リスト選択一覧表で表示される名称を初期設定で\r"
                  "　　ある程度の事業所,ライン,設備群は登録しておいて下さい。");
  f.Command26.click();
}

TEST_F(LedgerHelp, IndicatorAndPanelHelps) {
  writeLedgerShared({{sh::jobTypeCaption, "職種区分"}});
  addLedger({{lf::machineNo, "M-1"}});
  start();
  LedgerScreen& f = open(21, 1);
  // One control with the title and text of its box. The text is a std::string because one of them
  // starts with the program folder, which is known only at run time.
  struct Case {
    screen::Control* control;
    const char* title;
    std::string text;
  };
  // The renamed caption 職種区分 appears only in the last text; the 職種 in the text of Command44 is a
  // fixed word.
  const Case cases[] = {
      {&f.Label44, "確認",
       "ソフト回線Check(SPEED対策)調査とExcelエラー表示\r"
       "①ORVAソフト内機能で、設備台帳を検索項目表示・保全履歴を逆引きして\r"
       "　画面の読み込みや切り替えにかかった秒数を表示します。\r"
       "　サーバーとの回線が遅い時は秒数が大きくなりますので、\r"
       "　回線スピードの判断に使ってください。\r"
       "　（秒数はクライアントパソコン毎に表示されます）\r"
       "※表示は初期設定でﾈｯﾄﾜｰｸ回線ｽﾋﾟｰﾄﾞ調査（時間表示）オンで表示 \r"
       "②Excel出力エラー発生時エラー番号表示"},
      {&f.Label48, "システム確認",
       programFolder +
           "　クライアントパソコンの原本Excel フォルダーにMa設備台帳.dat\r"
           "　のデータバックアップ表示です。\r　登録時、同時平行作業でデータバックアップを行います。\r"
           "　正常に作業完了時は濃いピンクに変化します。\r"
           "　※ネットワーク接続環境でたまにエラーが発生する報告があります。\r"
           "　煩雑に発生する時は初期設定でDATAbackupをOFFにしてください。\r"
           "　設定はクライアントパソコン毎の設定です。"},
      {&f.Command44, "登録確認",
       "設備詳細仕様登録画面\r①仕様内容入力枠は半角28文字全角14文字　8枠有り\r"
       "　入力は対象枠クリック後仕様を登録します。\r①大項目の機械,電気,計装,その他で,その他のみ変更可能\r"
       "②項目名称は任意に管理者権限で変更可能で,項目枠をクリックすると\r　入力モードとなります。 \r"
       "　項目名称変更時は全クライアントが職種によりこの名称に変更されます。\r"
       "④台帳リストに表示またExceに出力されます。\r"
       "※ユーザにより例４枠を機器仕様に、4枠を予備品に使用例もあります。"},
      {&f.Label43, "確認", " 初期設定登録　職種区分　の項目リストで登録・変更が可能です。　"},
  };
  f.Label48.visible = true;
  // Opens the detail-specification panel, which Command44 and Label43 explain.
  f.Command49.click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->name());
    messages.expect(c.title, c.text);
    // The handler is called through the base class pointer, so the labels and the button share one
    // loop. Each box is announced just before its own call, which ties the text to the control.
    run([&](LedgerScreen&) { c.control->onClick(); });
  }
}

}  // namespace
}  // namespace ledger::testing
