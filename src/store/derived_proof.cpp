#include "store/derived_proof.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "platform/digest.h"
#include "platform/files.h"

namespace store {
namespace {

constexpr std::string_view kProofTag = "ORVA-SOURCE-1";

// The fields of a proof in the order the file holds them.
constexpr int kProofFields = 11;

}  // namespace

bool standsFor(SourceProof& proof, const std::string& path, std::size_t recordLength) {
  if (!proof.known() || platform::fileStamp(path) != proof.source) return false;
  if (proof.source.settled()) return true;
  try {
    // The file system's time first: a change after it shows in the file's times.
    const platform::FileStamp now = platform::settledStamp(path);
    if (now != proof.source || recordsReadFrom(path, recordLength) != proof.records ||
        platform::fileStamp(path) != proof.source)
      return false;
    if (now.settled()) proof.source.takenNs = now.takenNs;
    return true;
  } catch (const platform::FileError&) {
    return false;
  }
}

std::optional<StoredProof> readStoredProof(const std::string& path) {
  std::string text;
  try {
    if (!platform::fileExists(path) || platform::fileSize(path) > 512) return std::nullopt;
    text = platform::readWholeFile(path);
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
  std::string_view rest = text;
  if (!rest.starts_with(kProofTag)) return std::nullopt;
  rest.remove_prefix(kProofTag.size());
  std::int64_t v[kProofFields] = {};
  for (std::int64_t& field : v) {
    if (rest.empty() || rest.front() != ' ') return std::nullopt;
    rest.remove_prefix(1);
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), field);
    if (ec != std::errc() || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  if (rest != "\r\n") return std::nullopt;
  StoredProof p;
  p.of.source = {true, v[0], v[1], static_cast<std::uint64_t>(v[2]), static_cast<std::uint64_t>(v[3]),
                 v[4], v[5]};
  p.of.records = {v[6], static_cast<std::uint64_t>(v[7])};
  p.derivedSize = v[8];
  p.derivedDigest = static_cast<std::uint64_t>(v[9]);
  // The last field repeats the count: a line cut short by a crash cannot end as one.
  if (v[10] != v[6]) return std::nullopt;
  return p;
}

void writeStoredProof(const std::string& path, const StoredProof& p, bool durable) {
  const platform::FileStamp& s = p.of.source;
  char line[400];
  const int n = std::snprintf(line, sizeof line,
                              "%s %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64
                              " %lld %" PRId64 " %" PRId64 " %" PRId64 " %lld\r\n",
                              kProofTag.data(), s.size, s.modifiedNs, static_cast<std::int64_t>(s.device),
                              static_cast<std::int64_t>(s.inode), s.changedNs, s.takenNs, p.of.records.count,
                              static_cast<std::int64_t>(p.of.records.digest), p.derivedSize,
                              static_cast<std::int64_t>(p.derivedDigest), p.of.records.count);
  const std::string_view bytes(line, static_cast<std::size_t>(n));
  if (durable) {
    platform::writeWholeFile(path, bytes);
    return;
  }
  platform::WholeFileWriter out(path);
  out.append(bytes);
  out.commit(false);
}

void removeStoredProof(const std::string& path) {
  if (platform::fileExists(path)) platform::deleteFile(path);
}

std::optional<std::string_view> readProvenDerivedFile(const std::string& path, const StoredProof& proof,
                                                      DerivedBytes& storage) {
  const std::string_view bytes = platform::readWholeFileInto(path, [&](std::size_t n) {
    storage.resize(n);
    return storage.data();
  });
  if (static_cast<std::int64_t>(bytes.size()) != proof.derivedSize ||
      platform::digestOf(bytes, 0) != proof.derivedDigest)
    return std::nullopt;
  return bytes;
}

}  // namespace store
