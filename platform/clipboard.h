#pragma once
// Putting plain text on the clipboard. Core code calls platform::clipboard();
// programs install the Qt implementation at start, tests read what the default
// RecordingClipboard received.
#include <string>
#include <vector>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content by the UTF-8 text.
  virtual void setText(const std::string& text) = 0;
};

// The installed implementation; a RecordingClipboard until one is set.
Clipboard& clipboard();
// Installs `c` (not owned); nullptr restores the default.
void setClipboard(Clipboard* c);

// Keeps every text it was given, in order.
class RecordingClipboard : public Clipboard {
 public:
  std::vector<std::string> texts;
  void setText(const std::string& text) override { texts.push_back(text); }
};

}  // namespace platform
