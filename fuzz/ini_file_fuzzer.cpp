// Reads arbitrary bytes as a profile, writes it back and reads it again: every
// section, key and value must survive, and a second write must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/ini_file.h"

using fuzzing::check;

namespace {

std::string flipCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::IniFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IniFile first = IniFile::parse(text);
  const std::string written = first.serialize();
  const IniFile second = IniFile::parse(written);

  check(first.sections() == second.sections());
  for (const std::string& section : first.sections()) {
    check(first.keys(section) == second.keys(section));
    for (const std::string& key : first.keys(section)) {
      const auto value = first.value(section, key);
      check(value.has_value());
      check(value == second.value(section, key));
      check(value == second.value(flipCase(section), flipCase(key)));
    }
  }
  check(second.serialize() == written);

  // Setting a value read back from the text must keep the file readable the same way.
  IniFile edited = second;
  const std::string section = first.sections().empty() ? "S" : first.sections().front();
  const std::string key = "k";
  const std::string value(text.substr(0, text.find_first_of("\r\n")));
  if (edited.setValue(section, key, value)) {
    const IniFile reread = IniFile::parse(edited.serialize());
    check(reread.value(section, key) == edited.value(section, key));
  }
  return 0;
}
