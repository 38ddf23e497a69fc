#pragma once
#include <string>

namespace lptest {

// Makes `name` (such as "pt_BR.UTF-8") loadable by setlocale and newlocale: when
// the machine does not have it, compiles it with localedef into the test
// session's folder and points LOCPATH there. False when neither works.
bool ensureLocale(const std::string& name);

}  // namespace lptest
