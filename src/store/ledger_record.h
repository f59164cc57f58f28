#pragma once
// The equipment record as stored in the ledger file (5205 bytes, CP932): 46 text fields of 28
// bytes, the inspection calendar member by member, and a reserved 4-byte text.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

namespace ledgerField {
inline constexpr int machineNo = 0;
inline constexpr int factoryName = 1;
inline constexpr int processName = 2;
inline constexpr int deviceName = 3;
inline constexpr int machineName = 4;
inline constexpr int jobType = 5;
inline constexpr int majorClass = 6;
inline constexpr int middleClass = 7;
inline constexpr int minorClass = 8;
inline constexpr int importance = 9;
inline constexpr int maintenanceMethod = 10;
inline constexpr int applicableRegulation = 11;
inline constexpr int equipmentMaker = 12;
inline constexpr int makerModel = 13;
inline constexpr int serialNo = 14;
inline constexpr int manufactureYearMonth = 15;
inline constexpr int fixedAssetNo = 16;
inline constexpr int installYearMonth = 17;
inline constexpr int installedCount = 18;
inline constexpr int opportunityLossPerHour = 19;
inline constexpr int actualLossPerHour = 20;
inline constexpr int labourRatePerHour = 21;
inline constexpr int operatingRatePercent = 22;
inline constexpr int calendarFlag = 23;
inline constexpr int mtbfHours = 24;
inline constexpr int mttrMinutes = 25;
inline constexpr int failureCount = 26;
inline constexpr int shortStopCount = 27;
inline constexpr int workCount = 28;
inline constexpr int pictureNo = 29;
inline constexpr int detailSpec1 = 30;  // ..37 for values 1..8
inline constexpr int detailSpec8 = 37;
inline constexpr int reservedField38 = 38;  // ..45, never given a value
inline constexpr int reservedField45 = 45;
}  // namespace ledgerField

// One calendar cell. "○" (81 9B) and "〇" (81 5A) are two plan marks, each read, shown and
// written back as stored; Unknown is any other non-blank content.
enum class CalendarMark {
  None,
  Planned,
  OtherPlanned,
  Done,
  Unplanned,
  UnplannedDone,
  Postponed,
  Breakdown,
  OtherWork,
  Unknown
};

// The mark as its character ("○", "●", ...); empty for None and Unknown.
std::string_view calendarMarkText(CalendarMark mark);

class LedgerRecord {
 public:
  static constexpr std::size_t kLength = 5205;
  static constexpr int kFieldCount = 46;
  static constexpr std::size_t kFieldWidth = 28;
  static constexpr int kCalendarRows = 7;      // rows 0..6, row 0 unused
  static constexpr int kCalendarMonths = 240;  // months 0..240, month 0 unused
  static constexpr std::size_t kTagWidth = 7, kContentWidth = 30, kWorkItemWidth = 20, kBudgetWidth = 10,
                               kCycleWidth = 10, kMarkWidth = 2, kReservedWidth = 4;

  static constexpr std::size_t fieldOffset(int k) { return 28 * static_cast<std::size_t>(k); }
  static constexpr std::size_t tagOffset(int r) { return 1288 + 7 * static_cast<std::size_t>(r); }
  static constexpr std::size_t contentOffset(int r) { return 1337 + 30 * static_cast<std::size_t>(r); }
  static constexpr std::size_t workItemOffset(int r) { return 1547 + 20 * static_cast<std::size_t>(r); }
  static constexpr std::size_t budgetOffset(int r) { return 1687 + 10 * static_cast<std::size_t>(r); }
  static constexpr std::size_t cycleOffset(int r) { return 1757 + 10 * static_cast<std::size_t>(r); }
  // The row varies fastest.
  static constexpr std::size_t markOffset(int r, int m) {
    return 1827 + 2 * (static_cast<std::size_t>(r) + 7 * static_cast<std::size_t>(m));
  }
  static constexpr std::size_t kReservedOffset = 5201;

  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  // Takes record bytes as read; a short input leaves the rest NUL, a long one is cut.
  void assign(std::string_view recordBytes);
  void clear() { bytes_.fill('\0'); }
  // Every member but the reserved 4-byte text becomes NUL (the new-page clear).
  void clearAllButReserved();
  // Contents, work items, budgets, cycles and marks of every row and month become NUL; the
  // calendar tags and the fields stay.
  void clearCalendar();

  // Readers: the cleaned text (cut at NUL, trimmed) as UTF-8. std::out_of_range on bad indexes.
  std::string field(int k) const;
  std::string calendarTag(int r) const;
  std::string calendarContent(int r) const;
  std::string calendarWorkItem(int r) const;
  std::string calendarBudget(int r) const;
  std::string calendarCycleMonths(int r) const;
  CalendarMark calendarMark(int r, int m) const;

  // Raw member bytes.
  std::string_view fieldBytes(int k) const;
  std::string_view calendarMarkBytes(int r, int m) const;
  std::string_view reservedText4() const { return bytes().substr(kReservedOffset, kReservedWidth); }

  // Writers: CP932, left-aligned, blank-padded, cut at a whole character.
  void setField(int k, std::string_view utf8);
  void setCalendarTag(int r, std::string_view utf8);
  void setCalendarContent(int r, std::string_view utf8);
  void setCalendarWorkItem(int r, std::string_view utf8);
  void setCalendarBudget(int r, std::string_view utf8);
  void setCalendarCycleMonths(int r, std::string_view utf8);
  // None is written as two blanks.
  void setCalendarMark(int r, int m, CalendarMark mark);

 private:
  std::string text(std::size_t offset, std::size_t width) const;
  void put(std::size_t offset, std::size_t width, std::string_view utf8);
  std::array<char, kLength> bytes_{};
};

}  // namespace store
