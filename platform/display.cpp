/*
 * Decides from the environment whether a Qt window could open, and builds the message printed when
 * it cannot. DisplayEnvironment::current copies three variables, and windowCanOpen goes through
 * the QT_QPA_PLATFORM list entry by entry. For each entry, platformCanStart drops the options
 * after ':' and checks for the display that platform needs.
 */
#include "platform/display.h"

#include <cstdlib>

namespace platform {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool platformCanStart(std::string_view name, const DisplayEnvironment& environment) {
  // Options follow a colon, so "xcb:dpi=96" is judged as "xcb". A name that is only options, such
  // as ":x", becomes empty and fails below.
  if (const auto options = name.find(':'); options != std::string_view::npos) name = name.substr(0, options);
  if (name == "xcb") return !environment.display.empty();
  if (name.starts_with("wayland")) return !environment.waylandDisplay.empty();
  return !name.empty();  // offscreen, minimal, linuxfb, vnc, eglfs: no display server
}

}  // namespace

DisplayEnvironment DisplayEnvironment::current() {
  return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY")};
}

bool windowCanOpen(const DisplayEnvironment& environment) {
  // Without a choice Qt takes wayland in a Wayland session and xcb elsewhere.
  if (environment.qpaPlatform.empty()) return !environment.display.empty() || !environment.waylandDisplay.empty();
  // Qt tries the listed platforms in turn.
  std::string_view list = environment.qpaPlatform;
  while (!list.empty()) {
    const auto end = list.find(';');
    if (platformCanStart(list.substr(0, end), environment)) return true;
    // For "xcb;offscreen" with DISPLAY empty, "xcb" fails and the list becomes "offscreen", which
    // succeeds. A trailing ';' leaves an empty list and ends the loop.
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return false;
}

std::string noDisplayMessage(std::string_view program, std::string_view withoutWindow) {
  const std::string name(program);
  return name + ": não há tela para abrir a janela (DISPLAY e WAYLAND_DISPLAY vazios); " +
         (withoutWindow.empty() ? "veja " + name + " --help para usar o programa sem janela"
                                : std::string(withoutWindow));
}

}  // namespace platform
