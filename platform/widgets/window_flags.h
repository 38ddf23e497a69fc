#pragma once
// A program's main window: title bar with the system menu, minimize and close, no maximize.
#include <Qt>

namespace platform {

inline constexpr Qt::WindowFlags kMainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                    Qt::WindowCloseButtonHint;

}  // namespace platform
