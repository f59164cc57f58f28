#pragma once
// The maintenance-history record as stored in the history file (3650 bytes, CP932) and the
// history entry (91 UTF-8 text fields) that screens edit, with the mapping between the two.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

// Fields of the history entry by name. Fields 0 and 90 are not stored.
namespace historyField {
inline constexpr int occurrenceDateKey = 1;
inline constexpr int subject = 2;
inline constexpr int machineNo = 3;
inline constexpr int factoryName = 4;
inline constexpr int processName = 5;
inline constexpr int deviceName = 6;
inline constexpr int machineName = 7;
inline constexpr int workItem = 8;
inline constexpr int workKind = 9;
inline constexpr int planKind = 10;
inline constexpr int stopStatus = 11;
inline constexpr int phenomenon = 12;
inline constexpr int causeHard = 13;
inline constexpr int causeSoft = 14;
inline constexpr int countermeasure = 15;
inline constexpr int stopTime = 16;
inline constexpr int personInCharge = 17;
inline constexpr int contractor = 18;
inline constexpr int callOut = 19;
inline constexpr int maintenanceTiming = 20;
inline constexpr int actualCost = 21;
inline constexpr int shortStops = 22;
inline constexpr int workStartDate = 23;
inline constexpr int workStartTime = 24;
inline constexpr int workEndDate = 25;
inline constexpr int workEndTime = 26;
inline constexpr int occurrenceDate = 27;
inline constexpr int occurrenceTime = 28;
inline constexpr int completionDate = 29;
inline constexpr int completionTime = 30;
inline constexpr int jobType = 31;
inline constexpr int majorClass = 32;
inline constexpr int middleClass = 33;
inline constexpr int minorClass = 34;
inline constexpr int importance = 35;
inline constexpr int maintenanceMethod = 36;
inline constexpr int applicableRegulation = 37;
inline constexpr int equipmentMaker = 38;
inline constexpr int makerModel = 39;
inline constexpr int serialNo = 40;
inline constexpr int manufactureYearMonth = 41;
inline constexpr int fixedAssetNo = 42;
inline constexpr int installYearMonth = 43;
inline constexpr int installedCount = 44;
inline constexpr int opportunityLossPerHour = 45;
inline constexpr int actualLossPerHour = 46;
inline constexpr int opportunityLossAmount = 47;
inline constexpr int actualLossAmount = 48;
inline constexpr int operatingRatePercent = 49;
inline constexpr int workerCount = 50;
inline constexpr int elapsedTime = 51;
inline constexpr int workTime = 52;
inline constexpr int stopMinutes = 53;
inline constexpr int workMinutes = 54;
inline constexpr int labourRatePerHour = 55;
inline constexpr int labourCost = 56;
inline constexpr int mtbfHours = 57;
inline constexpr int mttrMinutes = 58;
inline constexpr int failureCount = 59;
inline constexpr int shortStopCount = 60;
inline constexpr int reportNo = 61;
inline constexpr int sparePart1 = 62;
inline constexpr int sparePart2 = 63;
inline constexpr int sparePart3 = 64;
inline constexpr int workCount = 65;
inline constexpr int completionState = 66;
inline constexpr int extraItem1 = 67;
inline constexpr int subjectDetail1 = 68;
inline constexpr int subjectDetail2 = 69;
inline constexpr int subjectDetail3 = 70;
inline constexpr int causeDetail1 = 71;
inline constexpr int causeDetail2 = 72;
inline constexpr int causeDetail3 = 73;
inline constexpr int actionDetail1 = 74;
inline constexpr int actionDetail2 = 75;
inline constexpr int actionDetail3 = 76;
inline constexpr int workComment = 77;
inline constexpr int sameWorkMachineNo1 = 78;  // ..87 for machines 1..10
inline constexpr int sameWorkMachineNo10 = 87;
inline constexpr int extraItem2 = 88;
inline constexpr int url = 89;
}  // namespace historyField

struct HistoryEntry {
  static constexpr int kFieldCount = 91;  // fields 0..90
  std::array<std::string, kFieldCount> field{};

  // std::out_of_range outside 0..90.
  std::string& operator[](int k) { return field.at(k); }
  const std::string& operator[](int k) const { return field.at(k); }
};

// The record bytes exactly as on disk. Members that the system never sets are carried through
// unchanged from the bytes last read; a fresh record is all NUL.
class HistoryRecord {
 public:
  static constexpr std::size_t kLength = 3650;
  static constexpr int kText60Count = 3;
  static constexpr int kText28Count = 81;
  static constexpr int kText120Count = 10;
  static constexpr std::size_t kText60Width = 60;
  static constexpr std::size_t kText28Width = 28;
  static constexpr std::size_t kText120Width = 120;
  static constexpr std::size_t text60Offset(int i) { return 60 * static_cast<std::size_t>(i); }
  static constexpr std::size_t text28Offset(int i) { return 180 + 28 * static_cast<std::size_t>(i); }
  static constexpr std::size_t text120Offset(int j) { return 2448 + 120 * static_cast<std::size_t>(j); }
  static constexpr std::size_t kReservedInt16Offset = 3648;

  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  // Takes record bytes as read; a short input leaves the rest NUL, a long one is cut.
  void assign(std::string_view recordBytes);
  void clear() { bytes_.fill('\0'); }

  // The raw bytes of a member (std::out_of_range for a bad index).
  std::string_view text60(int i) const;
  std::string_view text28(int i) const;
  std::string_view text120(int j) const;
  std::string_view reservedInt16() const { return bytes().substr(kReservedInt16Offset, 2); }

  // Stores a UTF-8 text in CP932, left-aligned, blank-padded, cut at a whole character.
  void setText60(int i, std::string_view utf8);
  void setText28(int i, std::string_view utf8);
  void setText120(int j, std::string_view utf8);

 private:
  void put(std::size_t offset, std::size_t width, std::string_view utf8);
  std::array<char, kLength> bytes_{};
};

// The text a reader takes from a member: cut at the first NUL, blanks trimmed, as UTF-8.
std::string memberText(std::string_view memberBytes);
// The same into out (replaced), reusing its memory: for the whole-file walks.
void decodeMember(std::string_view memberBytes, std::string& out);
// A member cut at its first NUL and trimmed of blanks, still in CP932: the bytes of the text its
// readers take (NUL and blank are never the second byte of a CP932 character).
std::string_view cleanedBytes(std::string_view memberBytes);

// The member of record bytes that holds history field k; empty for fields that are not stored.
std::string_view historyFieldMember(std::string_view recordBytes, int k);

// The bytes that field k takes in the record: 60 (subject, work comment), 120 (detail texts, URL)
// or 28; 0 for fields 0, 1 and 90, which are not stored from the entry.
std::size_t historyFieldWidth(int k);
// What a reader gets back once text is stored in field k: trimmed, cut at the last whole
// character that fits the field, trimmed again. An editor stores this, so its cell shows it.
std::string storedHistoryText(int k, std::string_view text);

// The entry and the work comment into the record: field 2 untrimmed, the others trimmed, field 27
// also as the key date; fields 0, 1, 77 and 90 are not read (the comment comes from
// workCommentText).
void packHistoryRecord(const HistoryEntry& entry, std::string_view workCommentText, HistoryRecord& record);

// The record into the entry and the work comment: field 1 exactly as stored (trailing blanks
// kept), every other stored field cleaned; field 77 and workCommentText get the comment;
// fields 0 and 90 keep their values.
void unpackHistoryRecord(std::string_view recordBytes, HistoryEntry& entry, std::string& workCommentText);
inline void unpackHistoryRecord(const HistoryRecord& record, HistoryEntry& entry,
                                std::string& workCommentText) {
  unpackHistoryRecord(record.bytes(), entry, workCommentText);
}

}  // namespace store
