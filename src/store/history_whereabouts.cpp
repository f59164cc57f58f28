#include "store/history_whereabouts.h"

#include <array>

#include "store/history_record.h"

namespace store {

namespace {

namespace hf = historyField;

// The members a job is known by, as every reader cleans them: the report number first.
constexpr std::array kJobMembers{hf::reportNo, hf::machineNo, hf::occurrenceDate, hf::occurrenceTime};

bool sameMember(std::string_view a, std::string_view b, int k) {
  return cleanedBytes(historyFieldMember(a, k)) == cleanedBytes(historyFieldMember(b, k));
}

bool holdsJob(std::string_view record, std::string_view asRead) {
  if (!sameMember(record, asRead, hf::reportNo)) return false;
  if (!cleanedBytes(historyFieldMember(asRead, hf::reportNo)).empty()) return true;
  for (int k : kJobMembers)
    if (!sameMember(record, asRead, k)) return false;
  return true;
}

}  // namespace

long long historyPageOfJobNow(const platform::RecordFile& file, std::string_view recordAsRead,
                              long long page) {
  std::string asRead(recordAsRead.substr(0, HistoryRecord::kLength));
  asRead.resize(HistoryRecord::kLength, '\0');
  const long long count = file.count();
  if (page >= 1 && page <= count) {
    std::string now;
    file.read(page, now);
    if (holdsJob(now, asRead)) return page;
  }
  long long found = 0;
  file.forEach(1, count, [&](long long n, std::string_view record) {
    if (!holdsJob(record, asRead)) return true;
    found = n;
    return false;
  });
  return found;
}

}  // namespace store
