#pragma once
// How a write of a file goes while this thread holds an update lock. The update lock decides it in
// one place (file_lock.cpp, which hands its way here as the program starts); the file primitives
// (files.cpp, file_replace.cpp, record_file.cpp) only ask here, and know nothing of the lock.
#include <string>

namespace platform::detail {

struct HeldWrites {
  // Renames the new file from over to, its error returned as renameRetrying's.
  int (*renameOver)(const std::string& from, const std::string& to);
  // Throws when a write of the file at path (made, linked, removed or written in place) may not go.
  void (*beforeWrite)(const std::string& path);
  // Throws when the in-place write of record `record` of the file at path, done, turns out to have
  // gone after the hold was lost.
  void (*afterWrite)(const std::string& path, long long record);
  // Removes a folder of the lock's with what it holds, in the order its takes rely on. Whether it went.
  bool (*removeFolder)(const std::string& folder);
};
void handHeldWrites(const HeldWrites& writes);

// As the lock decided; where no lock was ever taken, plainly (the rename as renameRetrying, no
// check, an empty folder removed).
int renameUnderHold(const std::string& from, const std::string& to);
void checkHeldWrite(const std::string& path);
void checkAfterHeldWrite(const std::string& path, long long record);
bool removeLockFolder(const std::string& folder);

}  // namespace platform::detail
