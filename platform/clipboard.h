#pragma once
// Texts and pictures on the clipboard. Core code calls platform::clipboard();
// programs install the Qt implementation at start, tests read what the default
// RecordingClipboard received.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A picture as the clipboard carries it: 32-bit pixels 0xAARRGGBB, row by
// row from the top, `width` pixels a row.
struct ClipboardPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool operator==(const ClipboardPicture&) const = default;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content by the UTF-8 text.
  virtual void setText(const std::string& text) = 0;
  // Replaces the clipboard's content by the picture.
  virtual void setPicture(const ClipboardPicture& picture) = 0;
  // The picture the clipboard holds, if it holds one (whoever put it there).
  virtual std::optional<ClipboardPicture> picture() const = 0;
  virtual bool hasPicture() const = 0;
  // Leaves the clipboard empty.
  virtual void clear() = 0;
};

// The installed implementation; a RecordingClipboard until one is set.
Clipboard& clipboard();
// Installs `c` (not owned); nullptr restores the default.
void setClipboard(Clipboard* c);

// Keeps every text and picture it was given, in order, and behaves as a
// clipboard holding the last of them.
class RecordingClipboard : public Clipboard {
 public:
  std::vector<std::string> texts;
  std::vector<ClipboardPicture> pictures;
  int clears = 0;
  // What the clipboard holds now; tests may put a picture here as another program would.
  std::optional<ClipboardPicture> current;

  void setText(const std::string& text) override {
    texts.push_back(text);
    current.reset();
  }
  void setPicture(const ClipboardPicture& picture) override {
    pictures.push_back(picture);
    current = picture;
  }
  std::optional<ClipboardPicture> picture() const override { return current; }
  bool hasPicture() const override { return current.has_value(); }
  void clear() override {
    ++clears;
    current.reset();
  }
};

}  // namespace platform
