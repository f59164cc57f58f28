#pragma once
// Several processes working on one folder at the same moment, as several PCs do.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace testsupport {

// Runs work(0..count-1), each in a child process of its own, all at once, and expects every child
// to end normally; a child whose work throws ends with status 1.
inline void runInChildProcesses(int count, const std::function<void(int)>& work) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      try {
        work(i);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child process %d: %s\n", i, e.what());
        rc = 1;
      } catch (...) {
        rc = 1;
      }
      _exit(rc);
    }
    children.push_back(pid);
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child process " << i << " failed";
  }
}

// Limits the address space of this (child) process to bytes, so that a reader that would take
// more fails there as on a small machine. False, and nothing limited, under AddressSanitizer or
// ThreadSanitizer, whose shadow memory alone is larger than any such limit (gcc names them by
// macros, clang by __has_feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVA_SHADOW_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVA_SHADOW_MEMORY 1
#endif
inline bool limitAddressSpace(rlim_t bytes) {
#if defined(ORVA_SHADOW_MEMORY)
  (void)bytes;
  return false;
#else
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace testsupport
