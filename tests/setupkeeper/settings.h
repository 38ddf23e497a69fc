#pragma once
// The terminal's settings as its installer may have left them.
#include <string>

namespace lptest {

struct TerminalSettings {
  enum Keys { NoKeys, MakerKey, TerminalKey };
  Keys keys = NoKeys;
  std::string dirini;  // written when not empty, with the terminal's key

  static const TerminalSettings None;
  static const TerminalSettings MakerKeyOnly;
  static const TerminalSettings WithoutDirini;
};

inline const TerminalSettings TerminalSettings::None{TerminalSettings::NoKeys, {}};
inline const TerminalSettings TerminalSettings::MakerKeyOnly{TerminalSettings::MakerKey, {}};
inline const TerminalSettings TerminalSettings::WithoutDirini{TerminalSettings::TerminalKey, {}};

inline TerminalSettings dirini(std::string value) { return {TerminalSettings::TerminalKey, std::move(value)}; }

// Replaces whatever the registry held under Software\Quorvel.
void setTerminalSettings(const TerminalSettings& settings);

}  // namespace lptest
