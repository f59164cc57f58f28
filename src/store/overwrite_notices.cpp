#include "store/overwrite_notices.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/datetime.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "store/context.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"

namespace store {

namespace {

// Far more than kOverwriteNoticesKept lines: what lies beyond is no file this program wrote.
constexpr std::size_t kMostNoticeBytes = std::size_t{1} << 20;
// Ids told are kept in the order told, the oldest dropped past this many. A notice still in the
// data folder's file was told after fewer than this many others: fewer than kOverwriteNoticesKept
// came after it, and fewer than that were there with it before.
constexpr std::size_t kToldKept = 3 * kOverwriteNoticesKept;

std::string noticesPath(const ProgramState& s) { return s.dataFolder + std::string(fileName::overwriteNotices); }
std::string toldPath(const ProgramState& s) { return s.clientFolder + std::string(fileName::overwriteNoticesTold); }

std::string newNoticeId(const platform::DateTime& now) {
  std::random_device device;
  const std::uint64_t drawn = (std::uint64_t{device()} << 32) ^ device();
  char id[48];
  std::snprintf(id, sizeof id, "%04d%02d%02d%02d%02d%02d-%016llx", now.year, now.month, now.day, now.hour,
                now.minute, now.second, static_cast<unsigned long long>(drawn));
  return id;
}

// The whole lines of bytes: a last line with no end is a read cut short, never a line written.
std::vector<std::string_view> wholeLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

void loadTold(ProgramState& s) {
  OverwriteNoticesKept& k = s.overwriteNotices;
  if (std::exchange(k.toldLoaded, true)) return;
  std::string bytes;
  try {
    bytes = platform::readFilePart(toldPath(s), 0, kMostNoticeBytes);
  } catch (const platform::FileError&) {
    return;  // none told yet
  }
  for (std::string_view line : wholeLines(bytes)) {
    platform::ValueReader values(line);
    std::string id;
    if (values.next(id) && !id.empty()) k.told.push_back(std::move(id));
  }
}

bool toldHere(const OverwriteNoticesKept& k, const std::string& id) {
  return std::find(k.told.begin(), k.told.end(), id) != k.told.end();
}

// The ids told, in this PC's program folder: another PC's folder has no say in them. A file that
// cannot be written leaves them to this run, and the next run tells them again.
void storeTold(ProgramState& s, const std::vector<std::string>& ids) {
  OverwriteNoticesKept& k = s.overwriteNotices;
  loadTold(s);
  for (const std::string& id : ids)
    if (!toldHere(k, id)) k.told.push_back(id);
  if (k.told.size() > kToldKept) k.told.erase(k.told.begin(), k.told.end() - kToldKept);
  platform::ValueWriter out;
  for (const std::string& id : k.told) {
    out.text(id);
    out.endLine();
  }
  try {
    platform::writeWholeFile(toldPath(s), out.bytes());
  } catch (const platform::FileError&) {
  }
}

// The notice file as the server holds it: a read that stops short of the size the server gives
// (a share's client keeping the replaced file's size) is read once more, and fails after that.
std::vector<OverwriteNotice> readFromServer(const std::string& path) {
  const platform::FileStamp stamp = platform::fileStampFromServer(path);
  if (!stamp.exists) return {};
  const auto size = static_cast<std::size_t>(std::min<std::int64_t>(stamp.size, kMostNoticeBytes));
  std::string bytes = platform::readFilePart(path, 0, size);
  if (bytes.size() < size) bytes = platform::readFilePart(path, 0, size);
  if (bytes.size() < size) throw platform::FileError(57, "Notice file read short " + path, path);
  return parseOverwriteNotices(bytes);
}

// The owed notices added to the data folder's file under the update lock, which the caller holds:
// read, added and rewritten whole, so that no other PC's notice is lost and no reader sees half
// the file. False where a link leads the file out of our folders: they are never left there.
bool addOwedUnderTheLock(const ProgramState& s) {
  const OverwriteNoticesKept& k = s.overwriteNotices;
  const std::string path = noticesPath(s);
  std::vector<OverwriteNotice> notices = readFromServer(path);
  for (const OverwriteNotice& n : k.owed)
    if (std::none_of(notices.begin(), notices.end(), [&](const OverwriteNotice& m) { return m.id == n.id; }))
      notices.push_back(n);
  if (notices.size() > kOverwriteNoticesKept)
    notices.erase(notices.begin(), notices.end() - kOverwriteNoticesKept);
  return platform::writeWholeFileWithin(path, overwriteNoticeBytes(notices), ourFolders(s));
}

// The owed notices left under take's lock; they stay owed where that fails.
template <typename Take>
void leaveOwed(ProgramState& s, const Take& take) {
  OverwriteNoticesKept& k = s.overwriteNotices;
  try {
    const std::optional<platform::UpdateLock> lock = take();
    if (!lock) return;
    addOwedUnderTheLock(s);
  } catch (const platform::FileError&) {
    return;
  }
  k.owed.clear();
  k.stamp = {};  // this run reads the file it wrote again before it trusts its stamp
}

void tellOverwriteNotices(const Context& cx, std::string_view fileName) {
  ProgramState& s = cx.state;
  if (s.dataFolder.empty()) return;
  OverwriteNoticesKept& k = s.overwriteNotices;
  const std::string path = noticesPath(s);
  // The one request of an opening where no write ever went under a lost hold.
  const platform::FileStamp now = platform::fileStamp(path);
  if (!now.exists) return;
  if (k.folder != s.dataFolder || !platform::unchangedSince(k.stamp, now)) {
    const std::int64_t before = fileSystemTimeBefore(s);
    try {
      platform::FileStamp stamp = platform::fileStamp(path);
      std::vector<OverwriteNotice> read = parseOverwriteNotices(platform::readFilePart(path, 0, kMostNoticeBytes));
      stamp.takenNs = before;
      k.folder = s.dataFolder;
      k.stamp = stamp;
      k.read = std::move(read);
      if (stamp.exists && !stamp.settled()) probeFileSystemTimeAgain(s, stamp);
    } catch (const platform::FileError&) {
      return;  // told by a later opening that reads it
    }
  }
  loadTold(s);
  std::vector<OverwriteNotice> untold;
  for (const OverwriteNotice& n : k.read)
    if (n.fileName == fileName && !toldHere(k, n.id)) untold.push_back(n);
  if (untold.empty()) return;
  std::vector<std::string> ids;
  for (const OverwriteNotice& n : untold) ids.push_back(n.id);
  // Marked before the box: a PC is told once, even where the program ends with the box up.
  storeTold(s, ids);
  ask(cx, msg::pagesMayBeOverwritten(fileName, untold), screen::Buttons::OK, title::notice);
}

}  // namespace

std::vector<OverwriteNotice> parseOverwriteNotices(std::string_view cp932Bytes) {
  std::vector<OverwriteNotice> notices;
  for (std::string_view line : wholeLines(cp932Bytes)) {
    platform::ValueReader values(line);
    OverwriteNotice n;
    std::string record;
    if (!values.next(n.id) || !values.next(n.fileName) || !values.next(record) || !values.next(n.when)) continue;
    const auto [end, error] = std::from_chars(record.data(), record.data() + record.size(), n.record);
    if (n.id.empty() || error != std::errc() || end != record.data() + record.size() || n.record < 1) continue;
    notices.push_back(std::move(n));
  }
  return notices;
}

std::string overwriteNoticeBytes(const std::vector<OverwriteNotice>& notices) {
  platform::ValueWriter out;
  for (const OverwriteNotice& n : notices) {
    out.text(n.id);
    out.text(n.fileName);
    out.bare(std::to_string(n.record));
    out.text(n.when);
    out.endLine();
  }
  return out.bytes();
}

void leaveOverwriteNotice(const Context& cx, const StepRefusal& refusal) {
  ProgramState& s = cx.state;
  if (refusal.kind != StepFailure::HoldLostAfterWrite || s.dataFolder.empty()) return;
  const platform::DateTime now = cx.clock.now();
  OverwriteNoticesKept& k = s.overwriteNotices;
  if (k.owedFolder != s.dataFolder) {
    k.owed.clear();
    k.owedFolder = s.dataFolder;
  }
  k.owed.push_back({newNoticeId(now), refusal.subject, refusal.record,
                    platform::formatDate(now) + " " + platform::formatHourMinute(now)});
  // This PC's user is told by the refusal's own box.
  storeTold(s, {k.owed.back().id});
  leaveOwed(s, [&] { return lockSharedFilesUnasked(s); });
}

void leaveOwedOverwriteNotices(const Context& cx) {
  ProgramState& s = cx.state;
  const OverwriteNoticesKept& k = s.overwriteNotices;
  if (k.owed.empty() || k.owedFolder != s.dataFolder || platform::updateLocksHeld() != 0) return;
  leaveOwed(s, [&] { return lockSharedFilesIfFree(s); });
}

void tellOverwriteNoticesAfterPaint(const Context& cx, std::string_view window, std::string_view fileName) {
  cx.rt.afterPaint([cx, window = std::string(window), fileName = std::string(fileName)] {
    if (cx.rt.isLoaded(window)) tellOverwriteNotices(cx, fileName);
  });
}

}  // namespace store
