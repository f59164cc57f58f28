#include "platform/mapped_records.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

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

[[noreturn]] void cannotRead(const std::string& path, int err) {
  throw FileError(fileErrorNumber(err), "Cannot read " + path + ": " + std::strerror(err));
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
  // A bus error after body threw must not jump back into a frame that is gone.
  struct Reset {
    ~Reset() { tMappedReadJump = nullptr; }
  } reset;
  body(context);
  return true;
}

}  // namespace detail

MappedFile::MappedFile(const std::string& path) {
  // Not blocking, so that a pipe nobody writes to is refused below instead of waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) cannotRead(path, errno);
  struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
  } closed{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) cannotRead(path, errno);
  if (S_ISDIR(st.st_mode)) cannotRead(path, EISDIR);
  if (!S_ISREG(st.st_mode)) cannotRead(path, EINVAL);
  if (st.st_size > kMaxWholeFileBytes) cannotRead(path, EFBIG);
  stamp_ = fileStampOf(fd);
  size_ = static_cast<std::size_t>(st.st_size);
  if (size_ == 0) return;
  // Every page mapped now: one call instead of a fault for each page as the parse meets it.
  void* p = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (p != MAP_FAILED) {
    base_ = static_cast<const char*>(p);
    return;
  }
  // A file system that cannot map files: read as readWholeFile would, from the file opened.
  copy_.resize(size_);
  std::size_t done = 0;
  while (done < size_) {
    const ssize_t n = ::pread(fd, copy_.data() + done, size_ - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) cannotRead(path, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Cut meanwhile: the bytes there were.
  copy_.resize(done);
  size_ = done;
}

MappedFile::~MappedFile() {
  if (base_) ::munmap(const_cast<char*>(base_), size_);
}

}  // namespace platform
