#pragma once
// The questions of the option switches and of the administrator switches, and the texts of the
// menu's explanation buttons. Lines of a message are joined by "\r".
#include <string>
#include <string_view>
#include <vector>

#include "store/shared_messages.h"

namespace menu::text {

// The fixed question of a switch square ("Label11"); empty for a square without one.
std::string switchQuestion(std::string_view square);

// The equipment-choice question, its first line built from the six location and class captions.
std::string equipmentChoiceQuestion(const std::vector<std::string>& captions);
// The template-folder question, which names the program folder.
std::string templateFolderQuestion(std::string_view clientFolder);
// The second question of the same-work machine count.
std::string sameWorkCountQuestion();

// Administrator rights, the owner question, the stop of all clients and its hidden release.
std::string adminRightsQuestion();
std::string ownerReleaseQuestion();
std::string stopAllClientsQuestion();
std::string hiddenReleaseQuestion();
inline constexpr std::string_view stopNeedsAdminRights =
    "管理者権限有りパソコンしかクライアント中止・解除の設定はできません。";

// Label7 after the restricted-menu switch: the view-only mark with the restriction named.
inline constexpr std::string_view restrictedMenuMode = "確認のみ特殊";

// The explanation buttons of the menu.
std::string commonDocumentsExplanation();
std::vector<store::msg::Box> specialFunctionsHelp();
std::vector<store::msg::Box> systemHelp();

}  // namespace menu::text
