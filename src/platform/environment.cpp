/*
 * Answers which PC and folder the program runs in, from the system or from fixed values.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace platform {

std::string SystemEnvironment::computerName() const {
  if (const char* name = std::getenv("COMPUTERNAME"); name && *name) return name;
  // Zero-filled and one byte longer than the size passed, so the name stays terminated.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) return "";
  return host;
}

std::string SystemEnvironment::programFolder() const {
  char path[PATH_MAX + 1];
  // readlink adds no terminator, hence the explicit length below.
  ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return "./";
  std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

FixedEnvironment::FixedEnvironment(std::string computerName, std::string programFolder)
    : computerName_(std::move(computerName)), programFolder_(std::move(programFolder)) {
  if (programFolder_.empty() || programFolder_.back() != '/') programFolder_ += '/';
}

}  // namespace platform
