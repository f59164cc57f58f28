#pragma once
// The fixed messages and help series that several screens show, each with its title, and the
// texts of the survey, time computations, field checks and file-error handler. Every box is an
// OK box; lines are joined by "\r".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/context.h"

namespace store {

namespace msg {

// One box of a message or help series.
struct Box {
  std::string_view title;
  std::string text;
};

std::string workItemRequired();
std::string noMachineNoInLedger();
std::string noHistoryData();
std::string cannotChangeFailureKinds();
std::string fieldForFailureOnly();
std::string fieldForShortStopOnly();
std::string dataNotSet();
std::string importItemsNotSet();
std::string duplicateCalendarItem();
std::string machineNoMissing();
std::string installDateIsMtbfBase();
std::string cannotInvestigate();
std::string mailFailure();
std::string calendarShrinkHelp();
std::string newPageCannotInvestigate();
std::string calendarRowNotSet();
std::string autoCalculatedField();
// A typed text refused: a character the files cannot hold, or longer than its field.
std::string notInCodePage();
std::string typedTextTooLong(std::size_t fieldBytes);
// The entry screens' question before a page with unsaved edits is left (Yes/No, "登録確認").
std::string unsavedChangesQuestion();

// The help series; the survey's names the machine number by its caption.
std::vector<Box> calendarHelp();
std::vector<Box> investigationHelp(std::string_view machineNumberCaption);

// checkTimeSpan on a duration text of more than 7 characters.
std::string timeSpanTooLong();
// calcLossAmounts: amounts present without stop minutes.
std::string lossWithoutStopTimeQuestion();
// checkMachineNoFormat, after the machine-number caption.
inline constexpr std::string_view machineNoLettersWrong = " の最初の4桁の英文字構成が違います。";
inline constexpr std::string_view machineNoDigitsWrong = " の5桁目からの数字構成が違います。";
// restoreDefaultItemNames.
std::string restoreDefaultNamesQuestion();
// A recipient address that is not one plain address (OK, "登録確認").
inline constexpr std::string_view badMailAddress =
    "メールアドレスの形式が違います。\r　空白・「,」「;」を含まず「@」のある宛先を入力してください。";
// The close of a mail address panel with addresses not registered (Yes/No, "登録確認").
inline constexpr std::string_view mailAddressesChanged = "メールアドレスが変更されてます。 登録しますか？";
// A calendar row given one of the work items the history keeps for breakdowns.
inline constexpr std::string_view protectedWorkItem = " 故障修理、ちょこ停は登録できません。";
// A labour rate, count or cost beyond what the labour fields hold.
std::string labourAmountTooLarge();

}  // namespace msg

// Each shows its one box.
void msgWorkItemRequired(const Context& cx);
void msgNoMachineNoInLedger(const Context& cx);
void msgNoHistoryData(const Context& cx);
void msgCannotChangeFailureKinds(const Context& cx);
void msgFieldForFailureOnly(const Context& cx);
void msgFieldForShortStopOnly(const Context& cx);
void msgDataNotSet(const Context& cx);
void msgImportItemsNotSet(const Context& cx);
void msgDuplicateCalendarItem(const Context& cx);
void msgMachineNoMissing(const Context& cx);
void msgInstallDateIsMtbfBase(const Context& cx);
void msgCannotInvestigate(const Context& cx);
void msgMailFailure(const Context& cx);
void msgCalendarShrinkHelp(const Context& cx);
void msgNewPageCannotInvestigate(const Context& cx);
void msgCalendarRowNotSet(const Context& cx);
void msgAutoCalculatedField(const Context& cx);

// Refuses word as a calendar row's work item when a planned row holds it already, with the
// duplicate box; keyWord, lookupStatus and the rest as findCalendarRowByWorkItem leaves them.
// Whether word was refused.
bool refusedDuplicateCalendarItem(const Context& cx, const std::string& word);
// The same among the planned rows of `record` (a window's own record).
bool refusedDuplicateCalendarItem(const Context& cx, const LedgerRecord& record, const std::string& word);
// Refuses "故障修理" and "ちょこ停" as a calendar row's work item with its box (OK, "登録確認"):
// those are recorded as they happen, never planned. Whether word was refused.
bool refusedProtectedWorkItem(const Context& cx, std::string_view word);

// Show their series one box after the other.
void showCalendarHelp(const Context& cx);
void showInvestigationHelp(const Context& cx);

}  // namespace store
