#pragma once
// A kill at a commit, without timing: `work` runs in a child process that ends
// where a commit to `target` would rename (FileFaults::exitBeforeRename). The
// answer is the child's exit status, FileFaults::kExitStatus when it got there.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/file.h"

namespace lptest {

inline int killedAtTheRename(const std::filesystem::path& target, const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    platform::FileFaults::exitBeforeRename(target.string());
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lptest
