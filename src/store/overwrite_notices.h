#pragma once
// A page written while this PC's hold was taken over may have gone over a page another PC had
// registered meanwhile. The writer is told by its own box; the PC whose page it was cannot be known,
// so the writer leaves a notice in the data folder and every PC that opens the file is told of it
// once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"

namespace store {

struct Context;      // context.h
struct StepRefusal;  // file_errors.h

struct OverwriteNotice {
  std::string id;        // never the same twice: the writer's time and a random number
  std::string fileName;  // the record file, as it is called in the data folder
  long long record = 0;  // the page written
  std::string when;      // the writer's clock, "yyyy/mm/dd hh:mm"
  bool operator==(const OverwriteNotice&) const = default;
};

// The notices the data folder's file holds, the newest last; the oldest go past this many.
inline constexpr std::size_t kOverwriteNoticesKept = 100;

// What the run keeps of the notices (ProgramState::overwriteNotices).
struct OverwriteNoticesKept {
  // The notice file as this run last read it, with its stamp (the file system's time before it):
  // taken from here while the file's stamp is that one, settled.
  std::string folder;
  platform::FileStamp stamp;
  std::vector<OverwriteNotice> read;
  // The ids this PC has told (its own notices included), as its program folder's file holds them;
  // loaded once a run.
  bool toldLoaded = false;
  std::vector<std::string> told;
  // Notices not yet in the data folder (its lock held by another PC, a full disk, ...), with the
  // folder they belong to: left by the first later user event that finds the lock free.
  std::string owedFolder;
  std::vector<OverwriteNotice> owed;
};

// The lines of a notice file (CP932, a notice a line); a line that is no notice is passed over.
std::vector<OverwriteNotice> parseOverwriteNotices(std::string_view cp932Bytes);
std::string overwriteNoticeBytes(const std::vector<OverwriteNotice>& notices);

// For refusal (HoldLostAfterWrite, after the lost hold's scope): the notice of its page left in the
// data folder under a take of its own, and marked told on this PC, whose user is told by refusal's
// box. A notice that cannot be left is owed, never told: the user can do nothing about it.
void leaveOverwriteNotice(const Context& cx, const StepRefusal& refusal);
// The owed notices left, quietly, when the update lock is free; else they wait for the next event.
void leaveOwedOverwriteNotices(const Context& cx);

// After the paint of window, the opening of the record file fileName: one box naming the pages of
// the notices of that file this PC has not told, which are then told. With no notice file, one
// status request; with one unchanged since this run read it, that one and no more.
void tellOverwriteNoticesAfterPaint(const Context& cx, std::string_view window, std::string_view fileName);

}  // namespace store
