/*
 * Supplies the Japanese wording that the ledger screen's handlers show in message boxes. One-line
 * texts are string_view constants, while longer boxes are functions that build a std::string
 * through store::msg::lines at each call. Some constants are fragments that a handler joins to a
 * caption or typed word, so their leading and trailing blanks belong to the layout. Nothing here
 * keeps state or decides anything: asking the question and acting on the answer stay with the
 * caller.
 */
#pragma once
// The fixed texts of the ledger screen's survey, detail specification, reverse
// lookup, picture, outputs and explanation boxes.
#include <string>
#include <string_view>

#include "store/messages.h"

namespace ledger::text {

// Detail specification.
inline constexpr std::string_view specNewPageRefusal = "　新規画面では編集出来ません。　";
// Text5_KeyPress puts the typed caption in front, so the leading blank parts the new name from the
// question. The shared settings are written only after Yes.
inline constexpr std::string_view renameCaptionQuestion = "　項目名称を変更しますか？　";
// Label43_Click sets the shared job type caption between this half and the next, so neither half
// reads as a sentence alone.
inline constexpr std::string_view jobTypeListNote1 = " 初期設定登録　";
inline constexpr std::string_view jobTypeListNote2 = "　の項目リストで登録・変更が可能です。　";
// The numbers are plain wording and must be kept in step by hand: the eight frames are the panel's
// four rows times its two value columns, and the length limit is enforced by storePageField, not
// here.
inline std::string specHelp() {
  return store::msg::lines(
      {"設備詳細仕様登録画面", "①仕様内容入力枠は半角28文字全角14文字　8枠有り",
       "　入力は対象枠クリック後仕様を登録します。", "①大項目の機械,電気,計装,その他で,その他のみ変更可能",
       "②項目名称は任意に管理者権限で変更可能で,項目枠をクリックすると", "　入力モードとなります。 ",
       "　項目名称変更時は全クライアントが職種によりこの名称に変更されます。",
       "④台帳リストに表示またExceに出力されます。",
       "※ユーザにより例４枠を機器仕様に、4枠を予備品に使用例もあります。"});
}

// Reverse lookup.
inline constexpr std::string_view noUpperWord = "上位項目名が登録されていません。　　　　";
inline constexpr std::string_view lookupHeading = "設備台帳紐付 ";
inline constexpr std::string_view noLedgerRecords = "設備データがありません。　　　　";
inline constexpr std::string_view lookupTitle = "設備台帳管理確認";

// Picture.
inline constexpr std::string_view pictureMissing = "　画像が登録されてません。";
inline std::string badPictureName() {
  return store::msg::lines({"画像名は半角28文字（全角14文字）以内で、",
                            "　\\ / .. * ? を含まない名前にしてください。", "　画像は読み込まれません。"});
}
inline std::string pictureHelp() {
  return store::msg::lines({"設備台帳画像登録　", "①画像は機番に紐付されます。",
                            "②任意に画像を作成(名称自由）　○○○.jpg として",
                            "　設定データFolderの下の \\設備画像Folder内に配置します。",
                            "　設備台帳登録画面移行時　\\設備画像Folderから　",
                            "　jpg ファイルを全て読み出し、リストBoxに格納します。",
                            "③画像のピクセル幅を 横450 縦325程度のピクセルサイズにしてください",
                            "④画像登録は、リストBoxを開き画像を選択→取り込み→登録", "　で反映されます。",
                            "⑤設備画像登録の無い機番は自動的にT00000.jpgが表示されます。",
                            " 　T00000.jpgはクライアントパソコンの\\設備画像Folderに配置"});
}

// Outputs and index upkeep.
inline constexpr std::string_view wholeScope = "全体";
inline std::string indexRebuildQuestion() {
  return store::msg::lines({"設備台帳インデックスファイルMa機器番号.dat を再作成しますか？　",
                            " ①設備台帳の機器仕様の逆引きが正しく行われない。",
                            " ②機器番号のダブり登録防止確認がおかしい　",
                            " ③保全履歴画面で機器台帳有無確認で正しく表示されない",
                            " 　当ファイルは当日のORVAソフト最初の立ち上げ時", " 　自動作成されます。"});
}
inline std::string flagRebuildQuestion() {
  return store::msg::lines({"※保全履歴画面のカレンダー有無確認表示用データ作成です。",
                            "保全履歴画面でカレンダ-が有るのにカレンダー反映釦の色が",
                            "薄青に変化しない等の時", "　有無確認表示用データの再作成です。 "});
}

// Explanation boxes.
inline constexpr std::string_view systemCheckTitle = "システム確認";
// First of the two boxes Command26_Click shows. It needs no run-time words; the second box is put
// together in that handler because it quotes the location captions from the shared settings.
inline std::string screenHelp1() {
  return store::msg::lines({
      "※ORVAの解析は言葉確認集約で、集約言葉が多くなると集約が散逸します。",
      " 　従って集約時初期設定のリストBox項目言葉とのひも付けはありません。",
      "①仕様項目はリストBox選択かテキストBoxを使って文字入力も可能です",
      "　解析は言葉を一文字ずつ比較して集約しますので、",
      "　表記がぶれないリストBox選択を推奨します。",
      "②設備台帳リスト：登録設備は一覧画面でリストとして確認でき",
      "　検索、機器番号の並べ替え、複写ができ、",
      "　保全履歴登録画面への機器の引用にも使います。",
      "③設備台帳Excel：設備台帳一覧をExcelに出力します。 ",
      "④カレンダーExcel：作業項目が登録されている",
      "　機器番号のカレンダーをExcelに出力します。",
      "⑤左薄いピンク□枠は登録完了で赤色に変化 ",
      "　右隅薄いピンク□枠はデータバックアップ完了表示  ",
      "　正常完了時は濃いピンク変化",
      "⑥機器番号検索釦をクリックすると機器番号検索画面表示",
  });
}
inline std::string elapsedHelp() {
  return store::msg::lines({"ソフト回線Check(SPEED対策)調査とExcelエラー表示",
                            "①ORVAソフト内機能で、設備台帳を検索項目表示・保全履歴を逆引きして",
                            "　画面の読み込みや切り替えにかかった秒数を表示します。",
                            "　サーバーとの回線が遅い時は秒数が大きくなりますので、",
                            "　回線スピードの判断に使ってください。",
                            "　（秒数はクライアントパソコン毎に表示されます）",
                            "※表示は初期設定でﾈｯﾄﾜｰｸ回線ｽﾋﾟｰﾄﾞ調査（時間表示）オンで表示 ",
                            "②Excel出力エラー発生時エラー番号表示"});
}
inline std::string backupHelp(std::string_view programFolder) {
  const std::string first =
      std::string(programFolder) + "　クライアントパソコンの原本Excel フォルダーにMa設備台帳.dat";
  return store::msg::lines({first, "　のデータバックアップ表示です。",
                            "　登録時、同時平行作業でデータバックアップを行います。",
                            "　正常に作業完了時は濃いピンクに変化します。",
                            "　※ネットワーク接続環境でたまにエラーが発生する報告があります。",
                            "　煩雑に発生する時は初期設定でDATAbackupをOFFにしてください。",
                            "　設定はクライアントパソコン毎の設定です。"});
}

}  // namespace ledger::text
