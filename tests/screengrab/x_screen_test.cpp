// The program itself on a virtual X display showing a known picture full-screen.
#include <gtest/gtest.h>
#include <QImage>

#include "tests/screengrab/pictures.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ScreengrabOnX, WritesThePixelsTheScreenShows) {
  lptest::TempDir dir;
  const QImage known = lptest::patternPicture(320, 240, 200);
  const std::string picture = (dir / "known.png").string();
  ASSERT_TRUE(known.save(QString::fromStdString(picture)));
  const std::string program = SCREENGRAB_EXECUTABLE;
  const struct {
    const char* file;
    QRect rect;
  } cases[] = {
      {"part.bmp", {10, 20, 100, 50}},
      {"all.gif", {0, 0, 320, 240}},
      {"corner.gif", {319, 239, 1, 1}},
  };
  // The root window's background shows the picture; -noreset keeps it after
  // the program that set it leaves.
  std::string script = "display -window root '" + picture + "';";
  for (const auto& c : cases)
    script += " '" + program + "' --rect " + std::to_string(c.rect.x()) + "," + std::to_string(c.rect.y()) + "," +
              std::to_string(c.rect.width()) + "," + std::to_string(c.rect.height()) + " --output '" +
              (dir / c.file).string() + "' || exit 1;";
  const auto [status, output] = lptest::runCommand(
      "env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 320x240x24 -noreset' sh -c \"" + script + "\" 2>&1");
  ASSERT_EQ(status, 0) << output;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QImage written(QString::fromStdString((dir / c.file).string()));
    EXPECT_EQ(lptest::differingPixels(written, known.copy(c.rect)), 0);
  }
}

}  // namespace
