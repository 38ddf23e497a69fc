/*
 * Checks windowCanOpen against values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY. With no
 * platform named, either display is enough. offscreen and minimal need none, even with options
 * after a colon. A named xcb or wayland platform needs its own display, and a semicolon list
 * passes when any entry could open.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayEnvironment;

TEST(WindowCanOpen, FollowsThePlatformQtWouldChoose) {
  struct Case {
    DisplayEnvironment environment;
    bool canOpen;
  };
  for (const Case& c : {
           Case{{"", "", ""}, false},
           Case{{"", ":0", ""}, true},
           Case{{"", "", "wayland-0"}, true},
           Case{{"offscreen", "", ""}, true},
           Case{{"minimal", "", ""}, true},
           Case{{"offscreen:fontengine=freetype", "", ""}, true},
           Case{{"xcb", "", "wayland-0"}, false},
           Case{{"xcb", ":1", ""}, true},
           Case{{"wayland", ":0", ""}, false},
           Case{{"wayland-egl", "", "wayland-1"}, true},
           Case{{"wayland;xcb", ":0", ""}, true},
           Case{{"wayland;xcb", "", ""}, false},
           Case{{";", "", ""}, false},
       }) {
    SCOPED_TRACE("QT_QPA_PLATFORM=" + c.environment.qpaPlatform + " DISPLAY=" + c.environment.display +
                 " WAYLAND_DISPLAY=" + c.environment.waylandDisplay);
    EXPECT_EQ(platform::windowCanOpen(c.environment), c.canOpen);
  }
}

}  // namespace
