/*
 * Checks that the system environment reports the computer name and the program's folder, and that
 * the fixed one returns what it was given, with a closing slash on the folder.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(Environment, ComputerNamePrefersTheVariable) {
  const char* saved = std::getenv("COMPUTERNAME");
  // Copied because setenv and unsetenv may invalidate the pointer getenv returned.
  std::string old = saved ? saved : "";
  setenv("COMPUTERNAME", "PC-保全01", 1);
  EXPECT_EQ(SystemEnvironment().computerName(), "PC-保全01");
  unsetenv("COMPUTERNAME");
  char host[256] = {};
  // The last byte stays zero, so a truncated name is still terminated.
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(SystemEnvironment().computerName(), host);
  if (saved) setenv("COMPUTERNAME", old.c_str(), 1);
}

TEST(Environment, ProgramFolderIsTheExecutablesFolder) {
  std::string folder = SystemEnvironment().programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(access((folder + "platform_tests").c_str(), X_OK), 0) << folder;
  EXPECT_EQ(FixedEnvironment("PC1", "/data/prog").programFolder(), "/data/prog/");
  EXPECT_EQ(FixedEnvironment("PC1", "/data/prog/").computerName(), "PC1");
}

}  // namespace
}  // namespace platform
