#pragma once
// A data folder this PC may only read, as on a share that gives it read rights only: the folder and
// its files made read-only, and the program run in a child process that permissions bind (where
// the tests run as root, which they do not bind, as an unprivileged user).
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_lock.h"

namespace testsupport {

// Runs step in a child process for which folder and the files in it are read-only, everything
// under writable its own, and the folders above both passable; expects the child to end with no
// test failure (its failures are printed as they happen). The folder's bytes are as they were
// after.
inline void runWhereFolderIsReadOnly(const std::string& folder, const std::string& writable,
                                     const std::function<void()>& step) {
  namespace fs = std::filesystem;
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  const auto passable = [](fs::path p) {
    for (; p.has_relative_path() && p != p.parent_path(); p = p.parent_path())
      fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                      fs::perm_options::add);
  };
  passable(fs::path(folder).parent_path().parent_path());
  passable(fs::path(writable).parent_path().parent_path());
  for (const auto& e : fs::directory_iterator(folder))
    fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  if (root) {
    ASSERT_EQ(::chown(writable.c_str(), kNobody, kNobody), 0);
    for (const auto& e : fs::recursive_directory_iterator(writable))
      ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0);
  }
  platform::testing::stopIdleLockThread();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(2);
    const auto failures = [] {
      const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
      int failed = 0;
      for (int i = 0; i < result.total_part_count(); ++i) failed += result.GetTestPartResult(i).failed();
      return failed;
    };
    const int before = failures();
    step();
    std::fflush(stdout);
    _exit(failures() == before ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run on the read-only folder failed";
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  for (const auto& e : fs::directory_iterator(folder))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace testsupport
