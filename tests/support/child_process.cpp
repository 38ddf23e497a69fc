/*
 * Starts a program with fork and execve, with its standard streams connected to pipes, and talks
 * to it through them. All strings and pointer arrays are built before the fork, so the child only
 * calls dup2, chdir, execve and _exit. A test may read standard error line by line or send
 * signals, then call finish once to feed input, drain both outputs and reap the child. If finish
 * was never called, the destructor kills and reaps it.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace lptest {
namespace {

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Each char* points into a string in `texts`, so that vector must outlive the returned array and
// stay unchanged. The trailing nullptr ends the list as execve needs.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& t : texts) result.push_back(t.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& argv,
                           const Options& options) {
  // Everything the child needs is built before fork: after it only exec-safe calls.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so "PATH=" does not match an added "PATHX=…".
    const auto name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& added : options.environment) replaced = replaced || added.starts_with(name);
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::vector<std::string> arguments = argv;
  const auto envp = pointers(environment);
  const auto args = pointers(arguments);
  const std::string file = program.string();
  const std::string directory = options.directory.string();

  int in[2], out[2], err[2];
  // The pipe ends are close-on-exec, while dup2 gives descriptors 0 to 2 without that flag. So the
  // child keeps only its three standard streams across execve.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Exit codes 126 (folder not entered) and 127 (exec failed) reach the test through
    // Outcome.status.
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    execve(file.c_str(), args.data(), envp.data());
    _exit(127);
  }
  // The parent closes the child's ends so that end-of-file arrives on out_ and err_ when the child
  // exits.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  closeFd(in_);
  closeFd(out_);
  closeFd(err_);
}

std::string ChildProcess::errorLine() {
  std::string line;
  char c;
  while (read(err_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

void ChildProcess::sendSignal(int signal) { kill(pid_, signal); }

ChildProcess::Outcome ChildProcess::finish(std::string_view input) {
  // Ignoring SIGPIPE turns a write to a child that stopped reading into a failed write, which ends
  // the loop, instead of killing the test.
  signal(SIGPIPE, SIG_IGN);  // a child that ends without reading its input
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = write(in_, input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  closeFd(in_);
  Outcome outcome;
  pollfd streams[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  std::string* texts[2] = {&outcome.out, &outcome.err};
  int open = 2;
  // Both pipes are polled together, so a child that fills one while the other is still being read
  // cannot block. A read of 0 or an error drops that stream, and a negative fd makes poll skip it.
  while (open > 0 && poll(streams, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        streams[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Clearing the pid keeps the destructor from killing or waiting for a process that is already
  // reaped.
  pid_ = -1;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace lptest
