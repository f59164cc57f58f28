#pragma once
// What the program learns from the operating system about where and on which PC it runs.
#include <string>

namespace platform {

class Environment {
 public:
  virtual ~Environment() = default;
  // The COMPUTERNAME variable when set, else the host name.
  virtual std::string computerName() const = 0;
  // The folder of the executable, ending in "/".
  virtual std::string programFolder() const = 0;
};

class SystemEnvironment : public Environment {
 public:
  std::string computerName() const override;
  std::string programFolder() const override;
};

// For tests and for running from elsewhere: fixed answers.
class FixedEnvironment : public Environment {
 public:
  FixedEnvironment(std::string computerName, std::string programFolder);
  std::string computerName() const override { return computerName_; }
  std::string programFolder() const override { return programFolder_; }

 private:
  std::string computerName_, programFolder_;
};

}  // namespace platform
