/*
 * Builds a key that identifies a job from its record bytes and uses it to find the page holding
 * that job, trying the caller's page before scanning the history.
 */
#include "store/history_whereabouts.h"

#include <array>

#include "store/history_record.h"

namespace store {

namespace {

namespace hf = historyField;

// A numberless job's members after its report number's empty place.
constexpr std::array kNumberlessMembers{hf::machineNo, hf::occurrenceDate, hf::occurrenceTime};

}  // namespace

void historyJobKeyInto(std::string_view record, std::string& out) {
  std::string padded;
  if (record.size() < HistoryRecord::kLength) {
    // A short record reads as one padded with NULs, whatever a caller hands in.
    padded.assign(record);
    padded.resize(HistoryRecord::kLength, '\0');
    record = padded;
  }
  out.assign(cleanedBytes(historyFieldMember(record, hf::reportNo)));
  if (!out.empty()) return;
  for (int k : kNumberlessMembers) {
    // The leading NUL keeps this key apart from every report number, as cleaned bytes contain
    // none. It also separates the parts, so AB then C differs from A then BC.
    out.push_back('\0');
    out.append(cleanedBytes(historyFieldMember(record, k)));
  }
}

std::string historyJobKey(std::string_view record) {
  std::string key;
  historyJobKeyInto(record, key);
  return key;
}

long long historyPageOfJobNow(const platform::RecordFile& file, std::string_view jobKey, long long page) {
  const long long count = file.count();
  std::string key;
  // A matching page is accepted at once, even if an earlier record has the same key.
  if (page >= 1 && page <= count) {
    std::string now;
    file.read(page, now);
    historyJobKeyInto(now, key);
    if (key == jobKey) return page;
  }
  long long found = 0;
  // Scans upwards and stops at the first match, so duplicates give the lowest page and no match
  // gives 0.
  file.forEach(1, count, [&](long long n, std::string_view record) {
    historyJobKeyInto(record, key);
    if (key != jobKey) return true;
    found = n;
    return false;
  });
  return found;
}

}  // namespace store
