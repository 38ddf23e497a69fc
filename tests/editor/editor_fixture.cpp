/*
 * Backs the editor fixture. Separators and a short date are written into the intl section of the
 * Windows profile, and store::useUserSeparators rereads them. TearDown closes any open series
 * file, clears injected file faults and deletes that profile, so no test's settings or faults
 * reach the next.
 */
#include "tests/editor/editor_fixture.h"

#include <filesystem>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "store/formatters.h"

namespace lptest {

void setUserSeparators(char decimal, char thousands, const std::string& shortDate) {
  platform::IniFile ini;
  ini.setValue("intl", "sDecimal", std::string(1, decimal));
  ini.setValue("intl", "sThousand", std::string(1, thousands));
  ini.setValue("intl", "sShortDate", shortDate);
  std::string error;
  ASSERT_TRUE(ini.save(platform::profilePath(platform::Profile::Windows), error)) << error;
  store::useUserSeparators();
}

// With the profile removed, rereading leaves the store with whatever it uses when no profile
// exists.
void forgetUserSeparators() {
  std::filesystem::remove(platform::profilePath(platform::Profile::Windows));
  store::useUserSeparators();
}

void EditorTest::TearDown() {
  if (file.Aberto) file.FechaArquivo();
  platform::FileFaults::clear();
  forgetUserSeparators();
}

// The LP file is written into the temp folder, opened and given its header. Failures use EXPECT so
// the test goes on and reports file.errorText().
store::TArquivoDeSerie& EditorTest::open(const std::string& name, const LpContent& content) {
  const auto path = writeLp(dir / name, content);
  file.AbreArquivo(path.string());
  EXPECT_TRUE(file.Aberto) << file.errorText();
  EXPECT_TRUE(file.LoadHeader()) << file.errorText();
  return file;
}

}  // namespace lptest
