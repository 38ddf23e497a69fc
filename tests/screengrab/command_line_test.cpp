/*
 * Drives runCommandLine in-process, with the program name prepended as the first argument and a
 * screen source standing in for the display. Output and messages go to string streams. Status 0
 * means the file was written, 2 means a malformed command line, and 1 means a capture or write
 * failed; a null screen source means there is no display.
 */
#include "apps/screengrab/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/clipboard.h"
#include "platform/file.h"
#include "tests/screengrab/pictures.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string messages;
};

// Only the status and the messages are kept; whatever goes to out is dropped.
RunResult run(const QStringList& arguments, const screengrab::ScreenSource* screen) {
  std::ostringstream out;
  std::ostringstream messages;
  const int status = screengrab::runCommandLine(QStringList{"screengrab"} + arguments, out, messages, screen);
  return {status, messages.str()};
}

TEST(ScreengrabCommandLine, WritesTheRectangleOrSaysWhyNot) {
  lptest::TempDir dir;
  const QImage screen = lptest::patternPicture(320, 200, 50);
  const screengrab::ScreenSource source = [&screen] { return screen; };
  const std::string gif = (dir / "shot.gif").string();
  const std::string bmp = (dir / "shot.Bmp").string();
  const std::string missingFolder = (dir / "no/a.gif").string();
  // message is a fragment that must appear somewhere in the messages. written is the part of the
  // screen the file must hold, checked only when the status is 0.
  const struct {
    const char* name;
    QStringList arguments;
    bool display;
    int status;
    std::string message;
    QRect written;
  } cases[] = {
      {"a gif",
       {"--rect", "10,20,100,50", "--output", QString::fromStdString(gif)},
       true,
       0,
       "screengrab: 10,20,100,50 gravado em " + gif + "\n",
       {10, 20, 100, 50}},
      {"the whole screen",
       {"--rect", "0,0,320,200", "--output", QString::fromStdString(bmp)},
       true,
       0,
       "screengrab: 0,0,320,200 gravado em " + bmp + "\n",
       {0, 0, 320, 200}},
      {"three numbers", {"--rect", "1,2,3", "--output", "a.gif"}, true, 2, "não são quatro inteiros", {}},
      {"not numbers", {"--rect", "1,2,x,4", "--output", "a.gif"}, true, 2, "não são quatro inteiros", {}},
      {"no width", {"--rect", "1,2,0,4", "--output", "a.gif"}, true, 2, "pelo menos 1 ponto", {}},
      {"negative height", {"--rect", "1,2,3,-4", "--output", "a.gif"}, true, 2, "pelo menos 1 ponto", {}},
      {"png", {"--rect", "1,2,3,4", "--output", "a.png"}, true, 2, "Extensão de arquivo inválida", {}},
      {"gif folder", {"--rect", "1,2,3,4", "--output", "x.gif/a.png"}, true, 2, "Extensão de arquivo inválida", {}},
      {"no output", {"--rect", "1,2,3,4"}, true, 2, "falta --output", {}},
      {"unknown option", {"--bogus"}, true, 2, "bogus", {}},
      {"no display", {"--rect", "1,2,3,4", "--output", "a.gif"}, false, 1, "não há tela", {}},
      {"past the right edge", {"--rect", "300,0,21,10", "--output", "a.gif"}, true, 1, "não está dentro da tela", {}},
      {"above the top", {"--rect", "0,-1,5,5", "--output", "a.gif"}, true, 1, "não está dentro da tela", {}},
      {"folder missing",
       {"--rect", "0,0,5,5", "--output", QString::fromStdString(missingFolder)},
       true,
       1,
       missingFolder,
       {}},
  };
  // A recording clipboard is installed so the final checks can show that a command-line capture
  // never puts a picture on the clipboard nor clears it.
  platform::RecordingClipboard clipboard;
  platform::setClipboard(&clipboard);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In "past the right edge", 300+21 = 321 passes the 320-pixel width by one column; it parses,
    // so it fails with 1 rather than 2.
    const RunResult result = run(c.arguments, c.display ? &source : nullptr);
    EXPECT_EQ(result.status, c.status) << result.messages;
    EXPECT_NE(result.messages.find(c.message), std::string::npos) << result.messages;
    if (c.status != 0) continue;
    QImage written;
    // In every successful case the output path is the fourth argument, after --rect, its value and
    // --output.
    ASSERT_TRUE(written.load(c.arguments[3]));
    EXPECT_EQ(lptest::differingPixels(written, screen.copy(c.written)), 0);
  }
  EXPECT_TRUE(clipboard.pictures.empty());
  EXPECT_EQ(clipboard.clears, 0);
  platform::setClipboard(nullptr);
}

// Help and version need no display, so a null screen must still give status 0, text on out naming
// the program, and nothing on messages.
TEST(ScreengrabCommandLine, AnswersHelpAndVersion) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    std::ostringstream out;
    std::ostringstream messages;
    EXPECT_EQ(screengrab::runCommandLine({"screengrab", option}, out, messages, nullptr), 0);
    EXPECT_NE(out.str().find("screengrab"), std::string::npos);
    EXPECT_EQ(messages.str(), "");
  }
}

}  // namespace
