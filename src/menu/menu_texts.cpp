/*
 * Builds the menu messages that cannot be plain constants, because they join several lines or
 * carry a path known only at run time.
 */
#include "menu/menu_texts.h"

#include <initializer_list>

#include "store/messages.h"

namespace menu::text {
namespace {

using store::msg::lines;

}  // namespace

std::string viewOnlySettingsRefusal() {
  // The first line is the refusal text shared with the store module, so a change there also
  // changes this message and the import refusal.
  return lines({store::msg::viewOnlyRefusal, " 初期設定等の操作はできません。"});
}

std::string viewOnlyImportRefusal() {
  return lines({store::msg::viewOnlyRefusal, "データのインポート等の操作はできません。"});
}

std::string missingLogoMessage(std::string_view path) {
  // The view is copied into a string first because the text is appended to it; the path comes
  // first, then "\r" starts the second line.
  return std::string(path) + " \r　画像が登録されてません。。";
}

std::string dataFolderMessage(std::string_view folder) {
  return "データフォルダー位置は\r" + std::string(folder) + " 　";
}

std::string optionPanelExplanation() {
  return lines({"※ネットワーク運用の問題(サーバー運用）", "①ORVAソフトは,実践的データ運用を目的に",
                "　登録設備台帳を検索して項目リストを作成したり", "　または登録保全履歴を検索して",
                "　紐付項目リスト作成 機能を多様していますが",
                "　ネットワーク回線の状態でソフトが遅くなる現象事例が有る為",
                "　①登録項目リストから使用(ｽﾋﾟｰﾄﾞが速い）",
                "　②設備台帳検索または保全履歴を検索し項目リストを作成かの", "　　切り替えが可能です。",
                "　※ﾈｯﾄﾜｰｸ回線ｽﾋﾟｰﾄﾞ調査（時間表示）　", "　で運用経過時間を各ソフトの中で計測し画面表示、",
                "　これを参考に設定します。"});
}

std::string adminAreaExplanation() {
  return lines({"各種オプション設定", "※ORVAソフトは,実践的設備管理運用の為,数多くの特殊設定が有ります。",
                "①設定文字", "　・薄いブルー文字・・クライアントのみ機能が変化",
                "　・黄色文字・・・・・サーバー接続の全てのクライアントの機能が変化", "②管理者権限　",
                "　重要項目の変更等を当管理者権限でないと変更できない機能"});
}

}  // namespace menu::text
