#pragma once
// Documents and web addresses handed to the desktop: a file to the viewer of its
// kind, an http or https address to the browser. Nothing here builds a command
// or runs a shell. Programs install the Qt implementation at start; until then
// a RecordingDesktopOpener keeps what it was given, so tests open nothing.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // False when no program of the desktop took it.
  virtual bool showDocument(const std::filesystem::path& file) = 0;
  virtual bool showWebAddress(const std::string& address) = 0;
};

// The installed implementation; a RecordingDesktopOpener until one is set.
DesktopOpener& desktopOpener();
// Installs `o` (not owned); nullptr restores the default.
void setDesktopOpener(DesktopOpener* o);

// Opens an existing file in the desktop's viewer.
bool openDocument(const std::filesystem::path& file, std::string& error);
// Opens an http:// or https:// address in the desktop's browser; any other
// scheme, a missing host, blanks or control characters are refused.
bool openWebAddress(const std::string& address, std::string& error);

// Keeps what it was asked to show, in order; answers `opens`.
class RecordingDesktopOpener : public DesktopOpener {
 public:
  std::vector<std::filesystem::path> documents;
  std::vector<std::string> webAddresses;
  bool opens = true;

  bool showDocument(const std::filesystem::path& file) override {
    documents.push_back(file);
    return opens;
  }
  bool showWebAddress(const std::string& address) override {
    webAddresses.push_back(address);
    return opens;
  }
};

}  // namespace platform
