#pragma once
// The fixed texts of the main menu: window names and captions, button captions, refusals and
// explanations. Lines of a message are joined by "\r".
#include <string>
#include <string_view>

namespace menu {

namespace text {
// The menu's window caption, followed by the edition text.
inline constexpr std::string_view menuCaption = "設備保全管理システム ";

inline constexpr std::string_view historyButton = "保全履歴登録";
inline constexpr std::string_view ledgerButton = "設備台帳登録";
inline constexpr std::string_view settingsButton = "  リスト項目登録   初期設定";
inline constexpr std::string_view plannedWorkButton = "計画予定作業";
inline constexpr std::string_view importButton = "　設備台帳･履歴　　項目ｲﾝﾎﾟｰﾄ";
inline constexpr std::string_view commonDocumentsButton = "共通資料管理";
inline constexpr std::string_view endButton = "終　　     了";

inline constexpr std::string_view dataFolderHeading = "データフォルダー位置";
inline constexpr std::string_view viewOnlyMode = "確認のみ";
inline constexpr std::string_view optionPanelTitle = "オプション設定";
inline constexpr std::string_view specialPanelTitle = "ユーザー特殊機能";
inline constexpr std::string_view templatePersonalHeading = "Excel原本個別化";
inline constexpr std::string_view networkHeading = "ネットワーク確認設定";
inline constexpr std::string_view specHeadingSetRow = "設備台帳Excel出力時詳細仕様名称";
inline constexpr std::string_view adminBoxCaption = "管理者設定";
inline constexpr std::string_view loginBoxCaption = "ログインパスワード";

// Refusals of the menu buttons.
std::string viewOnlySettingsRefusal();
std::string viewOnlyImportRefusal();
inline constexpr std::string_view stoppedRefusal = " 管理者権限で全クライアントサーバ使用禁止中です。";
inline constexpr std::string_view loginRefusal = " パスワード認証が必要です。";
inline constexpr std::string_view wrongLogin = "パスワードが違います。。";
inline constexpr std::string_view wrongAdminCode = "管理者権限パスワードが違います。。";

std::string missingLogoMessage(std::string_view path);
std::string dataFolderMessage(std::string_view folder);

// The explanations of the option panel and of the administrator area, title "保全履歴確認".
inline constexpr std::string_view explanationTitle = "保全履歴確認";
std::string optionPanelExplanation();
std::string adminAreaExplanation();
}  // namespace text

}  // namespace menu
