#include "tests/support/test_environment.h"

#include <unistd.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace lptest {
namespace {

std::filesystem::path g_session;

struct SessionCleanup {
  ~SessionCleanup() {
    if (g_session.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(g_session, ec);
  }
} g_cleanup;

}  // namespace

void pinEnvironment() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lptest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  g_session = pattern;
  const auto home = g_session / "home";
  const auto config = g_session / "config";
  const auto work = g_session / "work";
  const auto runtime = g_session / "runtime";
  for (const auto& d : {home, config, work, runtime}) std::filesystem::create_directories(d);
  // Programs make the suite's folder only to write; tests place files in it directly.
  std::filesystem::create_directories(config / "quorvel");
  // Qt wants a private runtime folder and warns in every widget test without one.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("LANG", "C", 1);
  setenv("LC_ALL", "C", 1);
  setenv("TZ", "America/Sao_Paulo", 1);
  // Transfers under test go where the test says, never through the machine's proxy.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY", "SSL_CERT_FILE", "SSL_CERT_DIR"})
    unsetenv(name);
  tzset();
  std::filesystem::current_path(work);
}

const std::filesystem::path& sessionDir() { return g_session; }

}  // namespace lptest
