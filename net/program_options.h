#pragma once
// The terminal's named options (folders and web addresses), with their
// defaults, macros ("<%Home%>") and the literal overrides the user keeps
// under "Software\Quorvel\Wex32\CurrentVersion".
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr const char* kProgramOptionsKey = "Software\\Quorvel\\Wex32\\CurrentVersion";
// The maker's web server (scheme and host), the start of most addresses.
inline constexpr const char* kMakerWebServer = "https://www.quorvel.com.br";
inline constexpr const char* kIntradayServer = "sids.quorvel.com.br";

struct TNqProgramOption {
  std::string Group;
  std::string Name;
  std::string Default;
  bool ReadOnly = false;
  std::string Description;
  std::string Value;
};

class TNqProgramOptions {
 public:
  // Reads the settings as they are now: DirIni (when the terminal's key exists),
  // the defaults with their macros replaced, DirLPs from the LP folder the user
  // chose (store::chosenLpDirectory) when there is one, then the overrides.
  TNqProgramOptions();
  // The process's options, made at the first lookup.
  static TNqProgramOptions& instance();
  // Reads the settings again at the next lookup (tests, and after another
  // program changed them).
  static void forgetInstance();

  // "" for a name that is not an option, except VOR\DirLPs.
  std::string Value(std::string_view name) const;
  const std::vector<TNqProgramOption>& Options() const { return options_; }
  const TNqProgramOption* find(std::string_view name) const;
  // Changes a writable option and stores it under the key; false with the
  // reason when it is read-only, unknown or could not be stored.
  bool SetValue(std::string_view name, std::string_view value, std::string& error);

 private:
  std::string expanded(std::string value) const;
  std::vector<TNqProgramOption> options_;
};

// VOR\DirLPs checked as the downloads use it: an http or https address, any
// user information dropped, with a final "/". nullopt-like "" with `error` set
// to the configuration error otherwise.
std::string lpServerAddress(const std::string& configured, std::string& error);

}  // namespace net
