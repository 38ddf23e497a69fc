// A run that writes a file says so in one line on standard error, naming the
// file; what a command writes to standard output stays the data alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

std::string inQuotes(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(WrittenLines, EachWriteIsNamedOnStandardError) {
  lptest::TempDir dir("written");
  const std::string lps = (dir / "LPs").string();
  const std::string abcd = inQuotes(dir / "LPs" / "ABCD4.LP");
  const struct {
    const char* name;
    std::string command;
    std::string messages;  // standard error, or its start when `whole` is false
    bool whole = true;
  } cases[] = {
      // The sample first: the rows after it read its series.
      {"lptool sample", std::string(LPTOOL_EXECUTABLE) + " sample " + inQuotes(dir / "LPs"), ""},
      {"lptool export", std::string(LPTOOL_EXECUTABLE) + " export " + abcd + " " + inQuotes(dir / "abcd.txt"),
       "lptool: Exportado para " + (dir / "abcd.txt").string() + " (eventos em " + (dir / "abcd.prt").string() + ")\n"},
      {"lpcharts --png and --csv",
       std::string(LPCHARTS_EXECUTABLE) + " --png " + inQuotes(dir / "g.png") + " --csv " + inQuotes(dir / "g.csv") +
           " " + abcd,
       "lpcharts: gráfico gravado em " + (dir / "g.png").string() + "\nlpcharts: valores gravados em " +
           (dir / "g.csv").string() + "\n"},
      {"lpcharts --csv - says nothing", std::string(LPCHARTS_EXECUTABLE) + " --csv - " + abcd, ""},
      {"screengrab --rect",
       std::string(SCREENGRAB_EXECUTABLE) + " --rect 0,0,10,10 --output " + inQuotes(dir / "s.bmp"),
       "screengrab: 0,0,10,10 gravado em " + (dir / "s.bmp").string() + "\n"},
      {"install --user", "echo segredo | " + std::string(INSTALL_EXECUTABLE) + " --user ana --password-stdin",
       "install: login ANA gravado em ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Standard error alone: standard output goes to a file; a failure shows its status.
    const std::string messages =
        lptest::runCommand("{ " + c.command + "; } </dev/null 2>&1 >" + inQuotes(dir / "out") + " || echo status $?")
            .second;
    if (c.whole) {
      EXPECT_EQ(messages, c.messages);
    } else {
      EXPECT_TRUE(messages.starts_with(c.messages)) << messages;
      EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
    }
  }
  // The sample's standard output ends with the line to run next.
  const auto [status, out] =
      lptest::runCommand(std::string(LPTOOL_EXECUTABLE) + " sample --force " + inQuotes(dir / "LPs"));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(out.ends_with("\nPara que os programas usem esta pasta: lptool use-directory " + lps + "\n")) << out;
}

}  // namespace
