/*
 * Keeps the installed clipboard in an atomic pointer and falls back to one RecordingClipboard,
 * made on first use, while none is installed.
 */
#include "platform/clipboard.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<Clipboard*> g_installed{nullptr};

RecordingClipboard& defaultClipboard() {
  static RecordingClipboard unattended;
  return unattended;
}

}  // namespace

Clipboard& clipboard() {
  Clipboard* installed = g_installed.load();
  return installed ? *installed : defaultClipboard();
}

void setClipboard(Clipboard* c) { g_installed = c; }

}  // namespace platform
