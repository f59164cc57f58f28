#include "platform/mapped_records.h"

#include <sys/mman.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

#include "platform/fault_points.h"
#include "platform/files.h"

namespace platform {
namespace {

// A read through a mapping of ours that met a page the file no longer backs returns here; any
// other bus error goes to the handler that was there before.
thread_local sigjmp_buf* tMappedReadJump = nullptr;
struct sigaction gBusBefore;

void onBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* jump = tMappedReadJump) siglongjmp(*jump, 1);
  if (gBusBefore.sa_flags & SA_SIGINFO) {
    if (gBusBefore.sa_sigaction) gBusBefore.sa_sigaction(signal, info, context);
    return;
  }
  if (gBusBefore.sa_handler != SIG_DFL && gBusBefore.sa_handler != SIG_IGN) {
    gBusBefore.sa_handler(signal);
    return;
  }
  // The default action, taken when the faulting instruction runs again.
  ::signal(SIGBUS, SIG_DFL);
}

void catchBusErrors() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &gBusBefore);
  });
}

}  // namespace

namespace detail {

bool runMappedRead(void (*body)(void*), void* context) {
  catchBusErrors();
  sigjmp_buf jump;
  if (sigsetjmp(jump, 1) != 0) {
    tMappedReadJump = nullptr;
    return false;
  }
  tMappedReadJump = &jump;
  body(context);
  tMappedReadJump = nullptr;
  return true;
}

}  // namespace detail

MappedRecords::MappedRecords(const RecordFile& file, long long count)
    : file_(&file), length_(file.recordLength()) {
  if (!file.isOpen()) throw FileError(52, "Record file not open");
  if (detail::recordReadFails())
    throw FileError(fileErrorNumber(errno), "Cannot read " + file.path() + ": " + std::strerror(errno));
  if (count <= 0) return;
  mapped_ = static_cast<std::size_t>(count) * length_;
  void* p = ::mmap(nullptr, mapped_, PROT_READ, MAP_SHARED, file.fd_, 0);
  // A file system that cannot map files is read through the file.
  if (p == MAP_FAILED) return;
  base_ = static_cast<const char*>(p);
}

MappedRecords::~MappedRecords() {
  if (base_) ::munmap(const_cast<char*>(base_), mapped_);
}

}  // namespace platform
