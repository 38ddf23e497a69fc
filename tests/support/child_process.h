#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lptest {

// A program started with pipes on its three standard streams, for tests that
// talk to it while it runs or need its arguments, environment and folder exact.
class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> environment;  // NAME=VALUE added to (or replacing in) the test's own
    std::filesystem::path directory;       // empty: the test's current folder
  };
  // Runs `program` with `argv` as its whole argument vector (argv[0] included).
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& argv, const Options& options);
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& argv)
      : ChildProcess(program, argv, Options{}) {}
  ~ChildProcess();  // kills it when still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of its standard error, without the line end; empty at the end.
  std::string errorLine();
  void sendSignal(int signal);

  struct Outcome {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;  // what errorLine() has not taken
  };
  // Writes `input`, closes its standard input, reads both outputs to the end and waits.
  Outcome finish(std::string_view input = {});

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
};

}  // namespace lptest
