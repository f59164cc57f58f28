#include "store/ledger_keys.h"

#include <algorithm>
#include <vector>

#include "platform/digest.h"

namespace store {
namespace {

// A page: the tag, the index file's size, digest and rows, the page's number and its count of
// entries, the entries (little-endian 64-bit words), zeros, and last the check of all before it.
constexpr std::string_view kTag = "ORVAKEY1";
constexpr std::size_t kSizeAt = 8, kDigestAt = 16, kRowsAt = 24, kPageAt = 32, kCountAt = 36, kEntriesAt = 40;
constexpr std::size_t kCheckAt = kLedgerKeyPage - 8;
constexpr std::uint32_t kRoomFor = (kCheckAt - kEntriesAt) / 8;
constexpr std::uint32_t kNoRoom = 0xFFFFFFFF;  // the count of a page whose entries did not fit
constexpr std::uint64_t kKeySeed = 0x4B4559;
constexpr std::uint64_t kCheckSeed = 0x4B45595041;
// An entry: the top 47 bits of the number's digest, a bit for a number several rows hold, and the
// lowest row (0: numbers whose digests meet, no row told).
constexpr int kTagShift = 17;
constexpr std::uint64_t kSeveral = std::uint64_t{1} << 16;
constexpr long long kMostRows = 0xFFFF;
// Some 320 numbers a page on average, against room for 506: a page that overflows is as likely as
// 140 numbers more than the average (never, in practice; its numbers are then looked up in the
// index).
constexpr long long kRowsAPage = 320;

long long pagesFor(long long rows) {
  return rows / kRowsAPage + 1;
}

std::uint64_t keyDigest(std::string_view machineNo) {
  return platform::digestOf(machineNo, kKeySeed);
}

void put(std::string& page, std::size_t at, std::uint64_t v, int bytes = 8) {
  for (int k = 0; k < bytes; ++k)
    page[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
std::uint64_t get(std::string_view page, std::size_t at, int bytes = 8) {
  std::uint64_t v = 0;
  for (int k = bytes - 1; k >= 0; --k)
    v = (v << 8) | static_cast<unsigned char>(page[at + static_cast<std::size_t>(k)]);
  return v;
}

}  // namespace

long long ledgerKeyPageOf(std::string_view machineNo, long long rows) {
  return static_cast<long long>(keyDigest(machineNo) % static_cast<std::uint64_t>(pagesFor(rows)));
}

std::string ledgerKeyFileBytes(const LedgerIndex& index, const IndexFileId& id) {
  if (id.rows < 0 || id.rows > kMostRows) return {};
  struct Key {
    std::uint64_t digest;
    long long row;
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<std::size_t>(id.rows));
  for (long long j = 1; j <= id.rows; ++j) keys.push_back({keyDigest(index.at(j, 1)), j});
  std::ranges::sort(keys, [](const Key& a, const Key& b) {
    return a.digest != b.digest ? a.digest < b.digest : a.row < b.row;
  });
  const long long pages = pagesFor(id.rows);
  std::vector<std::vector<std::uint64_t>> entries(static_cast<std::size_t>(pages));
  for (std::size_t i = 0; i < keys.size();) {
    const std::string_view text = index.at(keys[i].row, 1);
    std::size_t k = i;
    bool oneNumber = true;
    for (; k < keys.size() && keys[k].digest == keys[i].digest; ++k)
      if (index.at(keys[k].row, 1) != text) oneNumber = false;
    const std::uint64_t tag = keys[i].digest >> kTagShift << kTagShift;
    const std::uint64_t told =
        !oneNumber ? 0 : static_cast<std::uint64_t>(keys[i].row) | (k - i > 1 ? kSeveral : 0);
    entries[static_cast<std::size_t>(keys[i].digest % static_cast<std::uint64_t>(pages))].push_back(tag |
                                                                                                    told);
    i = k;
  }
  std::string bytes(static_cast<std::size_t>(pages) * kLedgerKeyPage, '\0');
  for (long long p = 0; p < pages; ++p) {
    std::vector<std::uint64_t>& in = entries[static_cast<std::size_t>(p)];
    // Numbers whose tags meet in a page tell no row.
    std::ranges::sort(in);
    std::vector<std::uint64_t> kept;
    for (std::size_t i = 0; i < in.size();) {
      std::size_t k = i + 1;
      while (k < in.size() && in[k] >> kTagShift == in[i] >> kTagShift) ++k;
      kept.push_back(k - i > 1 ? in[i] >> kTagShift << kTagShift : in[i]);
      i = k;
    }
    std::string page(kLedgerKeyPage, '\0');
    page.replace(0, kTag.size(), kTag);
    put(page, kSizeAt, static_cast<std::uint64_t>(id.size));
    put(page, kDigestAt, id.digest);
    put(page, kRowsAt, static_cast<std::uint64_t>(id.rows));
    put(page, kPageAt, static_cast<std::uint64_t>(p), 4);
    const bool room = kept.size() <= kRoomFor;
    put(page, kCountAt, room ? kept.size() : kNoRoom, 4);
    if (room)
      for (std::size_t i = 0; i < kept.size(); ++i) put(page, kEntriesAt + 8 * i, kept[i]);
    put(page, kCheckAt, platform::digestOf(std::string_view(page).substr(0, kCheckAt), kCheckSeed));
    bytes.replace(static_cast<std::size_t>(p) * kLedgerKeyPage, kLedgerKeyPage, page);
  }
  return bytes;
}

LedgerKeySays ledgerKeyPageSays(std::string_view page, const IndexFileId& id, std::string_view machineNo) {
  LedgerKeySays says;
  if (page.size() != kLedgerKeyPage || !page.starts_with(kTag) || id.rows < 0 || id.rows > kMostRows ||
      get(page, kCheckAt) != platform::digestOf(page.substr(0, kCheckAt), kCheckSeed) ||
      get(page, kSizeAt) != static_cast<std::uint64_t>(id.size) || get(page, kDigestAt) != id.digest ||
      get(page, kRowsAt) != static_cast<std::uint64_t>(id.rows) ||
      static_cast<long long>(get(page, kPageAt, 4)) != ledgerKeyPageOf(machineNo, id.rows))
    return says;
  const std::uint64_t count = get(page, kCountAt, 4);
  if (count == kNoRoom) {
    says.answer = LedgerKeySays::kCannotTell;
    return says;
  }
  if (count > kRoomFor) return says;
  const std::uint64_t tag = keyDigest(machineNo) >> kTagShift;
  says.answer = LedgerKeySays::kNone;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t entry = get(page, kEntriesAt + 8 * i);
    if (entry >> kTagShift != tag) continue;
    const auto row = static_cast<long long>(entry & (kSeveral - 1));
    if (row > id.rows) {
      says.answer = LedgerKeySays::kNotOfTheIndex;
    } else if (row == 0) {
      says.answer = LedgerKeySays::kCannotTell;
    } else {
      says.answer = LedgerKeySays::kRow;
      says.row = row;
      says.several = (entry & kSeveral) != 0;
    }
    return says;
  }
  return says;
}

}  // namespace store
