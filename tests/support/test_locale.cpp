#include "tests/support/test_locale.h"

#include <locale.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/run_command.h"
#include "tests/support/test_environment.h"

namespace lptest {
namespace {

bool loadable(const std::string& name) {
  const locale_t probe = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
  if (!probe) return false;
  freelocale(probe);
  return true;
}

}  // namespace

bool ensureLocale(const std::string& name) {
  if (loadable(name)) return true;
  // "pt_BR.UTF-8" is built from the source "pt_BR" and the charmap "UTF-8".
  const auto point = name.find('.');
  if (point == std::string::npos) return false;
  const auto folder = sessionDir() / "locales";
  const std::string command = "localedef -i " + name.substr(0, point) + " -f " + name.substr(point + 1) + " '" +
                              (folder / name).string() + "' >/dev/null 2>&1";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // localedef exits non-zero for mere warnings; whether the locale loads decides.
  runCommand(command);
  setenv("LOCPATH", folder.c_str(), 1);
  return loadable(name);
}

}  // namespace lptest
