/*
 * Checks entries and supplies defaults for the entry screens: the form of a machine number, the
 * standard captions, whether a machine is already among an entry's same-work slots, and which
 * caption block goes with a job type. The machine number and the job type are both taken from the
 * shared keyWord, so the caller must set it just before the call. Answers go back through
 * ProgramState as lookupStatus, distinctCount, specLabelBase and keyWord; isMachineInSameWorkSlots
 * alone works purely on its arguments and returns its result.
 */
#include "store/field_checks.h"

#include <string>

#include "store/history_record.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace store {
namespace {

// Byte length of the UTF-8 character that starts with c.
std::size_t charLength(unsigned char c) {
  // A stray continuation byte counts as length 1, so a walk over malformed text still moves
  // forward.
  return c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

constexpr int kJobTypeList = 7;
constexpr std::string_view kOtherJobType = "その他";

}  // namespace

// Each name is tied to its settings entry and not to its position, so rows may be reordered. The
// count in the type must follow when a row is added or removed, as a surplus element would be a
// blank row.
const std::array<DefaultItemName, 39> kDefaultItemNames{{
    {shared::subjectCaption, "件 名"},
    {shared::machineNumberCaption, "機器番号"},
    {shared::locationLevel1Caption, " 工場名"},
    {shared::locationLevel2Caption, "工程名"},
    {shared::locationLevel3Caption, "装置名"},
    {shared::locationLevel4Caption, "機器名"},
    {shared::workItemCaption, "作業項目"},
    {shared::workTypeCaption, "作業種別"},
    {shared::planKindCaption, "計画・突発区分"},
    {shared::stopStatusCaption, "停止状況"},
    {shared::phenomenonCaption, "現象"},
    {shared::causeHardCaption, "原因(ハ-ド)"},
    {shared::causeSoftCaption, "原因(ソフト)"},
    {shared::countermeasureCaption, "対策･処置"},
    {shared::stopTimeCaption, "停止時間"},
    // The work-time row of the labour grid would have no caption on a new installation.
    {shared::workTimeCaption, "作業時間"},
    {shared::personInChargeCaption, "担当"},
    {shared::contractorCaption, "施工会社"},
    {shared::maintenanceTimingCaption, "保全時期"},
    {shared::workStartDateCaption, "作業開始日"},
    {shared::workEndDateCaption, "作業終了日"},
    {shared::jobTypeCaption, "職種"},
    {shared::majorClassCaption, "機器大分類"},
    {shared::middleClassCaption, "機器中分類"},
    {shared::minorClassCaption, "機器小分類"},
    {shared::maintenanceMethodCaption, "保全方式"},
    {shared::importanceCaption, "重要度"},
    {shared::applicableLawCaption, "適用法規"},
    {shared::equipmentMakerCaption, "設備ﾒｰｶｰ"},
    {shared::makerModelCaption, "ﾒｰｶｰ型式"},
    {shared::serialNumberCaption, "製造番号"},
    {shared::manufactureDateCaption, "製造年月"},
    {shared::assetNumberCaption, "固定資産番号"},
    {shared::installYearCaption, "設置年"},
    {shared::sparePartsCaption, "予備品"},
    {shared::workCommentCaption, "作業コメント"},
    {shared::subjectDetailCaption, "件名内容詳細"},
    {shared::causeDetailCaption, "原因内容詳細"},
    {shared::actionDetailCaption, "処置対策詳細"},
}};

void checkMachineNoFormat(const Context& cx) {
  ProgramState& s = cx.state;
  s.lookupStatus = 0;
  const std::string& no = s.keyWord;
  std::size_t at = 0;
  // Counts characters, not bytes: four of A-Z or blank, then four of 0-9 or blank. "AB  0012"
  // passes, but "ABCD12" fails because positions 7 and 8 hold nothing; blanks must really be
  // there.
  for (int position = 1; position <= 8; ++position) {
    // A position that holds no character, or a character of several bytes, is neither.
    const bool present = at < no.size();
    const std::size_t n = present ? charLength(static_cast<unsigned char>(no[at])) : 0;
    const char c = present && n == 1 ? no[at] : '\0';
    at += n;
    if (position <= 4) {
      if (!(c == ' ' || (c >= 'A' && c <= 'Z'))) s.lookupStatus = 1;
    } else {
      if (!(c == ' ' || (c >= '0' && c <= '9'))) s.lookupStatus = 2;
    }
  }
  if (s.lookupStatus == 0) return;
  // The digit positions are tested last, so when both halves are wrong the status is 2 and the
  // message speaks of the digits.
  const std::string_view tail = s.lookupStatus == 1 ? msg::machineNoLettersWrong : msg::machineNoDigitsWrong;
  ask(cx, s.sharedSettings[shared::machineNumberCaption] + std::string(tail), screen::Buttons::OK,
      title::notice);
  // The difference between 1 and 2 only chose the message; the caller sees 0 for a good number and
  // 1 for a wrong one.
  s.lookupStatus = 1;
}

void restoreDefaultItemNames(const Context& cx) {
  if (ask(cx, msg::restoreDefaultNamesQuestion(), screen::Buttons::YesNo, title::confirm) != screen::vbYes)
    return;
  // Into the table as the file holds it now: the other entries are not this step's to set back.
  updateSharedSettings(cx, [](SharedSettings& table) {
    // Only the entries listed in kDefaultItemNames are replaced; the rest of the table handed in
    // is left as it is.
    for (const DefaultItemName& d : kDefaultItemNames) table[d.entry] = std::string(d.name);
  });
}

void isLedgerMachineInSameWorkList(const Context& cx, const screen::Grid& msFlexGrid12) {
  ProgramState& s = cx.state;
  // One row of the grid is not a slot, so the count passed on is one less than its rows. The
  // answer is a flag of 1 or 0, not a number of matches.
  s.distinctCount = isMachineInSameWorkSlots(s.historyEntry, s.ledgerRecord.field(ledgerField::machineNo),
                                             msFlexGrid12.rows() - 1)
                        ? 1
                        : 0;
}

bool isMachineInSameWorkSlots(const HistoryEntry& entry, const std::string& machineNo, int rows) {
  // Relies on the ten machine fields having consecutive numbers. Rows beyond the last slot are
  // ignored, so a longer grid cannot lead to reading a field of another kind.
  constexpr int kSlots = historyField::sameWorkMachineNo10 - historyField::sameWorkMachineNo1 + 1;
  for (int k = 1; k <= rows && k <= kSlots; ++k) {
    const std::string slot = cutAtNulAndTrim(entry[historyField::sameWorkMachineNo1 - 1 + k]);
    // An empty slot has no status character to cut off, so it must be skipped before slot[0] is
    // used. The status character may take several bytes: "●AB  0012" is compared as "AB  0012".
    if (slot.empty()) continue;
    // The stored entry is a status character followed by the machine number.
    if (slot.substr(charLength(static_cast<unsigned char>(slot[0]))) == machineNo) return true;
  }
  return false;
}

void selectDetailSpecTemplate(const Context& cx) {
  ProgramState& s = cx.state;
  // The last template is the one used when nothing matches. A job type found at place 3 of the
  // list takes the block that begins at detailSpecCaption(3, 1) instead.
  int block = shared::detailSpecCaption(shared::detailSpecTemplateCount, 1);
  bool matched = false;
  // An empty keyWord goes straight to the last template, without asking for the item list.
  if (!s.keyWord.empty()) {
    needItemLists(cx, {kJobTypeList});
    for (int t = 1; t <= shared::detailSpecTemplateCount && !matched; ++t) {
      if (s.keyWord == s.listText(kJobTypeList, t)) {
        block = shared::detailSpecCaption(t, 1);
        matched = true;
      }
    }
  }
  // keyWord is an output too: an unknown or empty job type is replaced by the general one, so that
  // the name agrees with the block chosen; a matched one stays as it was.
  if (!matched) s.keyWord = std::string(kOtherJobType);
  s.specLabelBase = block;
}

}  // namespace store
