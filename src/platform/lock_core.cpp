#include "platform/lock_core.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace platform::lockcore {
namespace {

constexpr const char* kLayout = "ORVA-LOCK\t2";

std::string hex16(std::uint64_t n) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
  return digits;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
  return path.substr(folderOf(path).size());
}

// Two numbers joined by "-": a staged folder's name is then a temporary one, which a day's tidying
// takes away where a take died before it moved in.
std::string newToken(LockSystem& sys) {
  return std::to_string(sys.randomBits()) + "-" + std::to_string(sys.randomBits());
}

}  // namespace

std::string HolderLine::text() const {
  return std::string(kLayout) + "\t" + process + "\t" + token + "\t" + hex16(generation) + "\n";
}

std::optional<HolderLine> HolderLine::parse(const std::string& bytes) {
  const std::string head = std::string(kLayout) + "\t";
  if (bytes.rfind(head, 0) != 0 || bytes.empty() || bytes.back() != '\n') return std::nullopt;
  const std::string rest = bytes.substr(head.size(), bytes.size() - head.size() - 1);
  const std::size_t genTab = rest.find_last_of('\t');
  if (genTab == std::string::npos) return std::nullopt;
  const std::size_t tokenTab = rest.find_last_of('\t', genTab - 1);
  if (tokenTab == std::string::npos || genTab == 0) return std::nullopt;
  HolderLine line;
  line.process = rest.substr(0, tokenTab);
  line.token = rest.substr(tokenTab + 1, genTab - tokenTab - 1);
  const std::string gen = rest.substr(genTab + 1);
  if (line.token.empty() || gen.size() != 16 || line.token.find('/') != std::string::npos) return std::nullopt;
  char* end = nullptr;
  line.generation = std::strtoull(gen.c_str(), &end, 16);
  if (end != gen.c_str() + gen.size()) return std::nullopt;
  return line;
}

std::string LockNames::staged(const std::string& token) const {
  return folderOf(owner) + "." + nameOf(owner) + ".~" + token;
}
std::string LockNames::generation(const std::string& token, std::uint64_t generation) const {
  return owner + "/k-" + token + "-" + hex16(generation);
}
std::string LockNames::claimed(const std::string& token) const {
  return owner + "/x-" + token;
}

int removeOwnFolder(LockSystem& sys, const std::string& folder, std::initializer_list<const char*> known) {
  for (const char* name : known) sys.removeFile(folder + "/" + name);
  int err = sys.removeFolder(folder);
  if (err == 0 || err == ENOENT) return 0;
  if (err != ENOTEMPTY && err != EEXIST) return err;
  // What a take left staged there (a commit cut short): only names in a folder of that take's.
  std::vector<std::string> names;
  if (sys.listFolder(folder, names) != 0) return err;
  for (const std::string& name : names) {
    const std::string inner = folder + "/" + name;
    if (sys.removeFile(inner) == 0) continue;
    std::vector<std::string> deeper;
    if (sys.listFolder(inner, deeper) == 0)
      for (const std::string& d : deeper) sys.removeFile(inner + "/" + d);
    sys.removeFolder(inner);
  }
  err = sys.removeFolder(folder);
  return err == ENOENT ? 0 : err;
}

namespace {

// The line goes into the claimed folder, which only this take's folder holds: at N where that
// folder still is, never another take's line.
int moveLineIn(LockSystem& sys, const LockNames& names, const std::string& token) {
  const int moved = sys.rename(names.holder(), names.claimed(token) + "/line");
  return moved == ENOENT ? 0 : moved;
}

bool removeClaimedFolder(LockSystem& sys, const LockNames& names, const std::string& token, int* refused) {
  const auto fail = [&](int err) {
    if (refused) *refused = err;
    return false;
  };
  // Anything else there (a renewal's or a commit's file staged when its take stopped) is found by
  // a listing, which only a take stopped midway costs.
  if (const int err = removeOwnFolder(sys, names.claimed(token), {"line"}); err != 0) return fail(err);
  const int err = sys.removeFolder(names.owner);  // only an empty N, which holds nothing
  // Not empty: another take moved in meanwhile, or a claimed folder another dismantles.
  return err == 0 || err == ENOENT || err == ENOTEMPTY || err == EEXIST || fail(err);
}

}  // namespace

bool dismantle(LockSystem& sys, const LockNames& names, const std::string& token, int* refused) {
  if (const int moved = moveLineIn(sys, names, token); moved != 0) {
    if (refused) *refused = moved;
    return false;
  }
  return removeClaimedFolder(sys, names, token, refused);
}

HeldTake::HeldTake(LockSystem& sys, Times times, LockNames names, std::string token, std::string process,
                   std::int64_t landedNs)
    : sys_(sys),
      times_(times),
      names_(std::move(names)),
      token_(std::move(token)),
      process_(std::move(process)),
      landedNs_(landedNs),
      lastReturnNs_(sys.bootNs()) {}

bool HeldTake::trusted() const {
  const std::int64_t now = sys_.bootNs();
  const std::lock_guard<std::mutex> state(stateMutex_);
  return !lapsed_ && !gone_ && now - landedNs_ < times_.trustNs();
}

bool HeldTake::lapsed() const {
  const std::lock_guard<std::mutex> state(stateMutex_);
  return lapsed_;
}

void HeldTake::lapse() {
  const std::lock_guard<std::mutex> state(stateMutex_);
  lapsed_ = true;
}

void HeldTake::noteGap() {
  const std::int64_t now = sys_.bootNs();
  const std::lock_guard<std::mutex> state(stateMutex_);
  // Decided once the hold lapsed: what came after is no cause of it.
  if (!lapsed_ && !requesting_ && now - lastReturnNs_ > 3 * times_.beatNs()) stopped_ = true;
}

bool HeldTake::stoppedWhileHeld() {
  noteGap();
  const std::lock_guard<std::mutex> state(stateMutex_);
  return stopped_;
}

// For as long as it lives, the hold's requests are in progress (its mutex held): a wait on the
// server, not a stop.
class HeldTake::Requesting {
 public:
  explicit Requesting(HeldTake& take) : take_(take), hold_(take.sys_, take.mutex_) {
    const std::lock_guard<std::mutex> state(take_.stateMutex_);
    take_.requesting_ = true;
  }
  ~Requesting() {
    const std::int64_t now = take_.sys_.bootNs();
    const std::lock_guard<std::mutex> state(take_.stateMutex_);
    take_.lastReturnNs_ = now;
    take_.requesting_ = false;
  }
  Requesting(const Requesting&) = delete;
  Requesting& operator=(const Requesting&) = delete;

 private:
  HeldTake& take_;
  MutexHold hold_;
};

HoldState HeldTake::renew() {
  noteGap();
  Requesting hold(*this);
  return renewLocked();
}

int HeldTake::ownFolder() {
  const int there = sys_.folderExists(names_.generation(token_, generation_));
  if (there != ENOENT) return there;
  // A renewal whose answer was lost may have landed: the next generation is this take's too.
  const int next = sys_.folderExists(names_.generation(token_, generation_ + 1));
  if (next == 0) {
    ++generation_;
    return 0;
  }
  if (next == ENOENT) lapse();
  return next;
}

HoldState HeldTake::renewLocked() {
  if (lapsed()) return HoldState::Lost;
  {
    const std::lock_guard<std::mutex> state(stateMutex_);
    if (gone_) return HoldState::Lost;
  }
  const std::int64_t start = sys_.bootNs();
  // The earliest renewal whose landing is not known: one whose answer was lost landed after it.
  if (unansweredSinceNs_ < 0) unansweredSinceNs_ = start;
  const std::string current = names_.generation(token_, generation_);
  const std::string next = names_.generation(token_, generation_ + 1);
  int err = sys_.writeFile(current + "/next", HolderLine{process_, token_, generation_ + 1}.text());
  // Missing: its folder claimed, or renewed by a rename whose answer was lost (the rename below
  // then finds nothing to move, and the next generation's folder is there).
  if (err == 0 || err == ENOENT) err = sys_.rename(current, next);
  bool found = false;
  if (err == ENOENT) {
    const std::uint64_t before = generation_;
    const int own = ownFolder();
    if (own == ENOENT) return HoldState::Lost;
    // Found one further on: the rename landed though its answer was lost.
    err = own != 0 ? own : generation_ == before + 1 ? 0 : EIO;
    found = err == 0;
  } else if (err == 0) {
    ++generation_;
  }
  if (err != 0) return HoldState::Unanswered;
  {
    // Whenever the rename landed, it was after it was sent, and no waiter claims the folder it
    // made before it saw that folder's line unchanged for the stale time. One found landed though
    // its answer was lost was sent by an earlier renewal, no earlier than the first unanswered one.
    const std::lock_guard<std::mutex> state(stateMutex_);
    landedNs_ = found ? unansweredSinceNs_ : start;
    stopped_ = false;
  }
  unansweredSinceNs_ = -1;
  // The line naming it, for the waiters to see a change; where it fails but for a claim, a
  // waiter's claim of the old generation fails and it finds this one.
  const int line = sys_.rename(names_.generation(token_, generation_) + "/next", names_.holder());
  if (line == ENOENT && ownFolder() == ENOENT) return HoldState::Lost;
  return HoldState::Held;
}

HoldState HeldTake::check() {
  if (trusted()) return HoldState::Held;
  noteGap();
  Requesting hold(*this);
  return heldNow();
}

HoldState HeldTake::heldNow() {
  if (trusted()) return HoldState::Held;
  // A renewal that came back past its own trust proves nothing for a write that follows: once
  // more, and that one must come back in time.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const HoldState state = renewLocked();
    if (state != HoldState::Held) return state;
    if (trusted()) return HoldState::Held;
  }
  return HoldState::Unanswered;
}

HeldTake::AfterWrite HeldTake::afterWrite() {
  if (trusted()) return AfterWrite::Made;
  Requesting hold(*this);
  if (lapsed()) return AfterWrite::Lost;
  // Its folder still at N: no other take held between its trust and now.
  const int own = ownFolder();
  return own == 0 ? AfterWrite::Made : own == ENOENT ? AfterWrite::Lost : AfterWrite::Unanswered;
}

int HeldTake::commit(const std::string& from, const std::string& to, HoldState& state) {
  Requesting hold(*this);
  state = heldNow();
  if (state != HoldState::Held) return 0;
  const auto via = [&] { return names_.generation(token_, generation_) + "/" + nameOf(from); };
  int err = sys_.rename(from, via());
  if (err == ENOENT) {
    const int own = ownFolder();
    if (own != 0) {
      state = own == ENOENT ? HoldState::Lost : HoldState::Unanswered;
      return 0;
    }
    err = sys_.rename(from, via());  // its own generation found one further on
  }
  if (err != 0) return err;
  err = sys_.replaceFile(via(), to);
  if (err == 0) return 0;
  if (sys_.rename(via(), from) != 0) sys_.removeFile(via());
  if (err == ENOENT && ownFolder() == ENOENT) {
    state = HoldState::Lost;
    return 0;
  }
  return err;
}

HeldTake::LetGo HeldTake::letGo() {
  Requesting hold(*this);
  {
    const std::lock_guard<std::mutex> state(stateMutex_);
    if (gone_) return LetGo::Done;
    gone_ = true;
    if (lapsed_) return LetGo::Done;  // claimed by another, who takes it away
  }
  int err = sys_.rename(names_.generation(token_, generation_), names_.claimed(token_));
  if (err == ENOENT && sys_.folderExists(names_.claimed(token_)) != 0 && ownFolder() == 0)
    err = sys_.rename(names_.generation(token_, generation_), names_.claimed(token_));
  if (err != 0 && err != ENOENT) return LetGo::Unanswered;
  // Missing: claimed by another, or this rename landed though its answer was lost; taken away
  // either way (a claimer's own dismantling and this one touch the same names alike).
  if (err == ENOENT && sys_.folderExists(names_.claimed(token_)) != 0) return LetGo::Done;
  return moveLineIn(sys_, names_, token_) == 0 ? LetGo::ClaimedLeft : LetGo::Unanswered;
}

bool HeldTake::removeClaimed() {
  return removeClaimedFolder(sys_, names_, token_, nullptr);
}

Taking::Taking(LockSystem& sys, LockProcess& process, Times times, LockNames names)
    : sys_(sys), process_(process), times_(times), names_(std::move(names)) {
  token_ = newToken(sys_);
  processName_ = sys_.processName();
}

Taking::~Taking() {
  if (staged_ && !held_) removeOwnFolder(sys_, names_.staged(token_), {"holder"});
}

int Taking::stage() {
  const std::string staged = names_.staged(token_);
  const std::string generation = staged + "/" + nameOf(names_.generation(token_, 0));
  // Its own names: one there already was made by a request of its own whose answer was lost.
  const auto made = [&](const std::string& folder) {
    const int err = sys_.makeFolder(folder);
    return err == 0 || err == EEXIST || sys_.folderExists(folder) == 0 ? 0 : err;
  };
  int err = made(staged);
  if (err == 0) err = made(generation);
  if (err == 0) err = sys_.writeFile(staged + "/holder", HolderLine{processName_, token_, 0}.text());
  // Only a whole folder moves in: one without its line or its generation folder would hold the
  // name with nothing to renew or claim.
  staged_ = err == 0;
  if (err != 0) removeOwnFolder(sys_, staged, {"holder"});
  return err;
}

std::unique_ptr<HeldTake> Taking::release() {
  return std::move(held_);
}

int Taking::readLine(std::string& bytes, std::optional<HolderLine>& line) {
  int err = sys_.readFile(names_.holder(), false, bytes);
  if (err != 0) return err;
  line = HolderLine::parse(bytes);
  if (line) return 0;
  // Read short through a size a client kept of another line: read again, its size asked.
  err = sys_.readFile(names_.holder(), true, bytes);
  if (err == 0) line = HolderLine::parse(bytes);
  return err;
}

Taking::Watched Taking::watch(const std::string& bytes, const HolderLine& line, std::int64_t asked) {
  Watched w;
  const bool ended = sys_.endedOnThisPc(bytes);
  bool probe = false;
  {
    const std::lock_guard<std::mutex> keep(process_.mutex);
    auto [it, fresh] = process_.seen.try_emplace(names_.owner, LockProcess::Seen{bytes, sys_.steadyNs(), line.generation});
    if (!fresh && it->second.bytes != bytes) {
      it->second = LockProcess::Seen{bytes, sys_.steadyNs(), line.generation};
      fresh = true;
    }
    // From the answer of the first read of these bytes to the asking of this one: the server read
    // them unchanged at least that long.
    // A process of this PC that ended is dead once its line stood an eighth of the stale time:
    // a write it sent just before it ended may still be on its way to the server until then.
    const std::int64_t stood = fresh ? 0 : asked - it->second.since;
    w.dead = process_.deadTokens.count(line.token) > 0 || stood >= times_.staleNs ||
             (ended && stood >= times_.staleNs / 8);
    w.generation = it->second.generation;
    probe = !w.dead && !it->second.probed && asked - it->second.since >= times_.staleNs / 2;
    if (probe) it->second.probed = true;
  }
  if (probe && sys_.folderExists(names_.generation(line.token, w.generation + 1)) == 0) {
    // A holder that died between its renewal's two renames leaves its line one generation behind
    // its folder: found halfway through the stale time, not at its end, so that it is taken away
    // within two stale times of its death.
    const std::lock_guard<std::mutex> keep(process_.mutex);
    auto it = process_.seen.find(names_.owner);
    if (it != process_.seen.end() && it->second.bytes == bytes)
      it->second = LockProcess::Seen{bytes, sys_.steadyNs(), w.generation + 1, false};
  }
  return w;
}

Taking::Holder Taking::watchHolder() {
  std::string bytes;
  std::optional<HolderLine> line;
  const std::int64_t asked = sys_.steadyNs();
  const int read = readLine(bytes, line);
  if (read == ENOENT || read == ENOTDIR) return Holder::None;
  return read == 0 && line && watch(bytes, *line, asked).dead ? Holder::Dead : Holder::Live;
}

int Taking::takeAway(const HolderLine& dead, std::uint64_t generation) {
  const int err = sys_.rename(names_.generation(dead.token, generation), names_.claimed(dead.token));
  if (err == 0 || sys_.folderExists(names_.claimed(dead.token)) == 0) return dismantleDead(dead);
  // Refused by the server: the folder's failure, told as such once the wait is over.
  if (err != ENOENT) return err;
  // Renewed meanwhile (its line not yet renamed in): watched from now by the folder it renewed to.
  if (sys_.folderExists(names_.generation(dead.token, generation + 1)) == 0) {
    const std::lock_guard<std::mutex> keep(process_.mutex);
    auto it = process_.seen.find(names_.owner);
    if (it != process_.seen.end()) {
      it->second.since = sys_.steadyNs();
      it->second.generation = generation + 1;
    }
    return 0;
  }
  if (!lineWithoutItsTake(dead)) return 0;
  // Its claimed folder made again, for the line to be moved into: a FUSE SMB client was seen to
  // answer a claim as made while the claimed folder was gone at the server a moment later. Made
  // late, an empty folder of that name keeps N from being removed until a waiter finds no line and
  // removes it; a live take's own folders are never touched by it.
  const int made = sys_.makeFolder(names_.claimed(dead.token));
  return made == 0 || made == EEXIST ? dismantleDead(dead) : made;
}

int Taking::dismantleDead(const HolderLine& dead) {
  {
    const std::lock_guard<std::mutex> keep(process_.mutex);
    process_.deadTokens.insert(dead.token);
    process_.seen.erase(names_.owner);
  }
  int refused = 0;
  dismantle(sys_, names_, dead.token, &refused);
  return refused;
}

// A dead line that still stands with no folder of its take's beside it (neither renewed further
// on nor claimed), read again unchanged: nothing would ever take it away.
bool Taking::lineWithoutItsTake(const HolderLine& dead) {
  std::vector<std::string> inside;
  if (sys_.listFolder(names_.owner, inside) != 0) return false;
  const std::string generations = "k-" + dead.token + "-", claimed = "x-" + dead.token;
  for (const std::string& name : inside)
    if (name.rfind(generations, 0) == 0 || name == claimed) return false;
  std::string bytes;
  std::optional<HolderLine> line;
  return readLine(bytes, line) == 0 && line && line->text() == dead.text();
}

TakeTry Taking::tryOnce() {
  bool freed = false;
  const TakeTry tried = moveIn(freed);
  // N found with no line and removed (a let-go's last requests not made yet, or a claimer stopped
  // midway): the name is free for a move in now rather than at the next try.
  return freed ? moveIn(freed) : tried;
}

TakeTry Taking::moveIn(bool& freed) {
  if (!staged_) {
    if (const int err = stage(); err != 0) return {TakeTry::Unanswered, err};
  }
  const std::int64_t start = sys_.bootNs();
  if (firstTryNs_ < 0) firstTryNs_ = start;
  const int err = sys_.rename(names_.staged(token_), names_.owner);
  // Missing: its folder moved in by a rename whose answer was lost, sent by an earlier try, no
  // earlier than the first: its line may have stood unchanged since.
  if (err == 0 || (err == ENOENT && sys_.folderExists(names_.generation(token_, 0)) == 0)) {
    staged_ = false;
    held_ = std::make_unique<HeldTake>(sys_, times_, names_, token_, processName_, err == 0 ? start : firstTryNs_);
    const std::lock_guard<std::mutex> keep(process_.mutex);
    process_.seen.erase(names_.owner);
    return {TakeTry::Taken, 0};
  }
  // Its staged folder gone: moved in by a move whose answer was lost and claimed since as a take
  // that never renewed, or tidied away: staged anew.
  if (err == ENOENT && sys_.folderExists(names_.staged(token_)) == ENOENT) {
    // Under a token of its own anew: the old one may have moved in and been claimed meanwhile,
    // and a take judged dead stays dead.
    token_ = newToken(sys_);
    firstTryNs_ = -1;
    const int restaged = stage();
    if (restaged != 0) return {TakeTry::Unanswered, restaged};
    return moveIn(freed);  // staged now: its move in is this try's
  }
  std::string bytes;
  std::optional<HolderLine> line;
  const std::int64_t asked = sys_.steadyNs();
  const int read = readLine(bytes, line);
  if (read == ENOENT || read == ENOTDIR) {
    // No line: the name free (taken again at the next try), or a folder being taken away, whose
    // claimed folders are finished here (a claimer stopped midway).
    std::vector<std::string> inside;
    int refused = 0;
    if (sys_.listFolder(names_.owner, inside) == 0) {
      for (const std::string& name : inside)
        if (name.rfind("x-", 0) == 0) dismantle(sys_, names_, name.substr(2), &refused);
      if (refused != 0) return {TakeTry::Unanswered, refused};
      if (!inside.empty() && std::none_of(inside.begin(), inside.end(), [](const std::string& n) {
            return n.rfind("x-", 0) == 0 || n.rfind("k-", 0) == 0 || n == "holder";
          }))
        return {TakeTry::UnknownLayout, 0};
    }
    const int removed = sys_.removeFolder(names_.owner);
    freed = removed == 0 || removed == ENOENT;
    return {TakeTry::NotTaken, err};
  }
  if (read != 0) return {TakeTry::Unanswered, read};
  if (!line) return {TakeTry::UnknownLayout, 0};
  const Watched w = watch(bytes, *line, asked);
  if (w.dead) {
    if (const int refused = takeAway(*line, w.generation); refused != 0) return {TakeTry::Unanswered, refused};
  }
  return {TakeTry::Held, err};
}

}  // namespace platform::lockcore
