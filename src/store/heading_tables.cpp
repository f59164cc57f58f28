/*
 * Fills the column titles of the history and ledger lists held in ProgramState, mixing fixed texts
 * with captions read from sharedSettings. The captions are taken as they stand at the call, so
 * sharedSettings must be loaded before any of the three functions runs. setDetailSpecHeadings
 * overwrites part of what initLedgerListColumns wrote, so it has to come after it.
 */
#include "store/heading_tables.h"

#include <array>
#include <string_view>

#include "store/settings_entries.h"

namespace store {
namespace {

constexpr std::array<std::string_view, 8> kFixedSpecHeadings = {
    "詳細仕様①", "詳細仕様②", "詳細仕様③", "詳細仕様④", "詳細仕様⑤", "詳細仕様⑥", "詳細仕様⑦", "詳細仕様⑧"};

}  // namespace

void initHistoryListColumns(ProgramState& s) {
  namespace e = shared;
  const SharedSettings& c = s.sharedSettings;
  auto& t = s.historyColumnTitles;
  t[0] = " No";
  t[1] = "発生年月日";
  t[2] = c[e::subjectCaption];
  t[3] = c[e::machineNumberCaption];
  t[4] = c[e::locationLevel1Caption];
  t[5] = c[e::locationLevel2Caption];
  t[6] = c[e::locationLevel3Caption];
  t[7] = c[e::locationLevel4Caption];
  t[8] = c[e::workItemCaption];
  t[9] = c[e::workTypeCaption];
  t[10] = c[e::planKindCaption];
  t[11] = c[e::stopStatusCaption];
  t[12] = c[e::phenomenonCaption];
  t[13] = c[e::causeHardCaption];
  t[14] = c[e::causeSoftCaption];
  t[15] = c[e::countermeasureCaption];
  t[16] = c[e::stopTimeCaption];
  t[17] = c[e::personInChargeCaption];
  t[18] = c[e::contractorCaption];
  t[19] = "呼出";
  t[20] = c[e::maintenanceTimingCaption];
  t[21] = "実績費用";
  t[22] = "ちょこ停件数";
  t[23] = c[e::workStartDateCaption];
  t[24] = "開始時刻";
  t[25] = c[e::workEndDateCaption];
  t[26] = "終了時刻";
  // Same text as title 1, and title 60 repeats 22, so a column must be identified by its index,
  // not its title.
  t[27] = "発生年月日";
  t[28] = "発生時刻";
  t[29] = "完了年月日";
  t[30] = "完了時刻";
  // From here to 44 the entries follow ledger titles 6 to 19 in the same order, at an offset of
  // 25: the job type is 31 here and 6 there. Moving an entry in one table alone breaks that
  // offset.
  t[31] = c[e::jobTypeCaption];
  t[32] = c[e::majorClassCaption];
  t[33] = c[e::middleClassCaption];
  t[34] = c[e::minorClassCaption];
  t[35] = c[e::importanceCaption];
  t[36] = c[e::maintenanceMethodCaption];
  t[37] = c[e::applicableLawCaption];
  t[38] = c[e::equipmentMakerCaption];
  t[39] = c[e::makerModelCaption];
  t[40] = c[e::serialNumberCaption];
  t[41] = c[e::manufactureDateCaption];
  t[42] = c[e::assetNumberCaption];
  t[43] = c[e::installYearCaption];
  t[44] = "設置台数";
  t[45] = "機会損失/Hr";
  t[46] = "実質損失/Hr";
  t[47] = "機会損失金額";
  t[48] = "実質損失金額";
  t[49] = "設備稼働率％";
  t[50] = "作業人数";
  t[51] = "計算経過時間";
  t[52] = c[e::workTimeCaption];
  t[53] = "停止時間分";
  t[54] = "作業時間分";
  t[55] = "工賃単価/Hr";
  t[56] = "作業賃計(\\)";
  t[57] = "MTBF(時間)";
  t[58] = "MTTR(分)";
  t[59] = "故障件数";
  t[60] = "ちょこ停件数";
  t[61] = "報告書No";
  t[62] = t[63] = t[64] = c[e::sparePartsCaption];
  t[65] = "作業件数";
  t[66] = c[e::workCommentCaption];
  t[67] = c[e::extraWorkItem1Caption];
  t[68] = c[e::subjectDetailCaption];
  t[69] = c[e::causeDetailCaption];
  t[70] = c[e::actionDetailCaption];
  t[71] = c[e::extraWorkItem2Caption];
  t[81] = "全体集計";
  t[82] = "故障修理";
}

void initLedgerListColumns(ProgramState& s) {
  namespace e = shared;
  const SharedSettings& c = s.sharedSettings;
  auto& t = s.ledgerColumnTitles;
  t[0] = " No";
  t[1] = c[e::machineNumberCaption];
  t[2] = c[e::locationLevel1Caption];
  t[3] = c[e::locationLevel2Caption];
  t[4] = c[e::locationLevel3Caption];
  t[5] = c[e::locationLevel4Caption];
  t[6] = c[e::jobTypeCaption];
  t[7] = c[e::majorClassCaption];
  t[8] = c[e::middleClassCaption];
  t[9] = c[e::minorClassCaption];
  t[10] = c[e::importanceCaption];
  t[11] = c[e::maintenanceMethodCaption];
  t[12] = c[e::applicableLawCaption];
  t[13] = c[e::equipmentMakerCaption];
  t[14] = c[e::makerModelCaption];
  t[15] = c[e::serialNumberCaption];
  t[16] = c[e::manufactureDateCaption];
  t[17] = c[e::assetNumberCaption];
  t[18] = c[e::installYearCaption];
  t[19] = "設置台数";
  t[20] = "機会損失金額/Hr";
  t[21] = "実質損失金額/Hr";
  t[22] = "工賃単価/Hr";
  t[23] = "設備稼動率％";
  t[24] = "ｶﾚﾝﾀﾞｰ有無";
  t[25] = "MTBF(時間)";
  t[26] = "MTTR(分)";
  t[27] = "故障件数";
  t[28] = "ちょこ停件数";
  t[29] = "作業件数";
  t[30] = "画像No";
  t[31] = "大項目";
  // Default for 32 to 39, which stays in force when setDetailSpecHeadings finds a setting outside
  // 1 to 5.
  for (int k = 0; k < 8; ++k) t[32 + k] = kFixedSpecHeadings[k];
  t[60] = "全体集計";
}

void setDetailSpecHeadings(ProgramState& s) {
  const double v = s.sharedSettings.number(shared::ledgerSpecHeadingSet);
  auto& t = s.ledgerColumnTitles;
  // The setting is a double compared exactly before the cast, so 2.5 matches no branch instead of
  // being truncated to set 2.
  if (v == 1 || v == 2 || v == 3 || v == 4) {
    const int set = static_cast<int>(v);
    // k runs from 1 because it is also the caption's number within the set, hence base 31: set 2
    // with k = 8 lands at 39.
    for (int k = 1; k <= 8; ++k) t[31 + k] = s.sharedSettings[shared::detailSpecCaption(set, k)];
  } else if (v == 5) {
    // Written again even though it equals the default, so that changing from a template set to 5
    // removes that set's captions.
    for (int k = 0; k < 8; ++k) t[32 + k] = kFixedSpecHeadings[k];
  }
}

}  // namespace store
