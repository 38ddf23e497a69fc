/*
 * Puts the registry into one of the states the terminal's installer may leave, recreating only the
 * key and value the given settings ask for.
 */
#include "tests/setupkeeper/settings.h"

#include <gtest/gtest.h>

#include "apps/setupkeeper/backup_paths.h"
#include "platform/registry.h"

namespace lptest {

void setTerminalSettings(const TerminalSettings& settings) {
  platform::deleteRegistryKey(setupkeeper::kMakerKey);
  if (settings.keys == TerminalSettings::NoKeys) return;
  ASSERT_TRUE(platform::RegistryKey::create(settings.keys == TerminalSettings::MakerKey ? setupkeeper::kMakerKey
                                                                                        : setupkeeper::kTerminalKey));
  if (settings.dirini.empty()) return;
  auto key = platform::RegistryKey::open(setupkeeper::kTerminalKey);
  // ASSERT_TRUE in a void helper only returns from it; the failure still marks the calling test.
  ASSERT_TRUE(key && key->writeString(setupkeeper::kInstallationValue, settings.dirini));
}

}  // namespace lptest
