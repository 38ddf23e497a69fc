#pragma once
// The lock that the registry tree and the profile files are rewritten under, so
// that two programs changing settings at the same moment lose neither change.
#include <string>

namespace platform {

class SettingsLock {
 public:
  SettingsLock();  // waits until the lock is held, or fails
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool held() const { return fd_ >= 0; }
  const std::string& errorText() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace platform
