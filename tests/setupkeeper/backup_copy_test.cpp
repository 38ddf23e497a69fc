/*
 * Tests copyToBackup, which copies an installation folder into a backup folder. The fixture writes
 * a sample installation before each test, and lptest::readTree snapshots a tree so that contents,
 * kinds, modes, times and link targets can be compared. The cases cover a full copy with progress
 * ticks and a second run over an existing backup. They also cover refusals that leave the disk
 * untouched, stopping through the progress callback, injected platform::FileFaults that must leave
 * an earlier copy whole, and special files that are skipped and named.
 */
#include "apps/setupkeeper/backup_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/file.h"
#include "tests/setupkeeper/installation.h"
#include "tests/setupkeeper/tree.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using setupkeeper::copyToBackup;

class BackupCopyTest : public testing::Test {
 protected:
  void SetUp() override { lptest::writeInstallation(source); }

  // Wraps copyToBackup and expects nothing skipped, since the sample installation holds no special
  // files.
  bool copy(std::string& error, const setupkeeper::CopyProgress& progress = {}) {
    std::vector<fs::path> skipped;
    const bool done = copyToBackup(source, backup, skipped, error, progress);
    EXPECT_TRUE(skipped.empty());
    return done;
  }

  lptest::TempDir dir;
  const fs::path source = dir / "quorvel32";
  const fs::path backup = dir / "Quorvel32BKP31122012";
};

TEST_F(BackupCopyTest, CopiesEverythingKeepingContentsTimesModesAndLinks) {
  std::vector<std::pair<std::size_t, std::size_t>> ticks;
  std::string error;
  ASSERT_TRUE(copy(error, [&](std::size_t done, std::size_t total) {
    ticks.emplace_back(done, total);
    return true;
  })) << error;
  const auto copied = lptest::readTree(backup);
  EXPECT_EQ(copied, lptest::readTree(source));
  EXPECT_EQ(copied.count(".hidden"), 1u);
  EXPECT_EQ(copied.at("link-to-dados").kind, 'l');
  // A dangling link is copied as a link whose recorded content is its target.
  EXPECT_EQ(copied.at("dangling").content, "/nonexistent/file");
  // One tick before each entry and one at the end.
  ASSERT_EQ(ticks.size(), copied.size() + 1);
  EXPECT_EQ(ticks.front(), std::make_pair(std::size_t{0}, copied.size()));
  // The first tick reports zero of the total and the last reports the total of the total.
  EXPECT_EQ(ticks.back(), std::make_pair(copied.size(), copied.size()));
}

TEST_F(BackupCopyTest, ASecondRunReplacesFilesAndKeepsWhatOnlyTheBackupHolds) {
  std::string error;
  ASSERT_TRUE(copy(error)) << error;
  std::ofstream(source / "dados/ABCD4.LP", std::ios::binary) << "newer";
  // Gives the changed file its own modification time, so the comparison shows whether the copy
  // took the new time.
  lptest::setTime(source / "dados/ABCD4.LP", 1400000000);
  std::ofstream(backup / "only-in-backup.txt") << "kept";
  // A link standing in the backup where the source has a file is replaced, not written through.
  const fs::path outside = dir.write("outside.txt", "untouched");
  fs::remove(backup / "Wex32.exe");
  fs::create_symlink(outside, backup / "Wex32.exe");
  fs::remove_all(backup / "link-to-dados");
  fs::create_directory(backup / "link-to-dados");  // an empty folder where a link belongs

  ASSERT_TRUE(copy(error)) << error;
  auto copied = lptest::readTree(backup);
  EXPECT_EQ(copied["only-in-backup.txt"].content, "kept");
  copied.erase("only-in-backup.txt");
  // Apart from the backup-only file, the backup again equals the source, so the planted link
  // became a file and the empty folder became a link.
  EXPECT_EQ(copied, lptest::readTree(source));
  EXPECT_EQ(lptest::TempDir::read(outside), "untouched");
}

TEST_F(BackupCopyTest, RefusesBeforeCreatingAnything) {
  const fs::path file = dir.write("file.txt", "x");
  const struct {
    const char* name;
    fs::path source;
    fs::path backup;
    std::string error;
  } cases[] = {
      {"missing source", dir / "nothing", dir / "bkp", "A pasta " + (dir / "nothing").string() + " não existe."},
      {"a file as source", file, dir / "bkp", "A pasta " + file.string() + " não existe."},
      {"backup inside the source", source, source / "dados" / "bkp", "ficaria dentro da pasta copiada"},
      {"backup is the source", source, source / "", "ficaria dentro da pasta copiada"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A snapshot of the whole test folder shows that a refused copy creates nothing, not even the
    // backup folder.
    const auto before = lptest::readTree(dir.path());
    std::vector<fs::path> skipped;
    std::string error;
    EXPECT_FALSE(copyToBackup(c.source, c.backup, skipped, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(lptest::readTree(dir.path()), before);
  }
}

TEST_F(BackupCopyTest, AStoppedOrFailedCopyIsReportedIncomplete) {
  std::string error;
  // The callback answers true for done 0, 1 and 2 and false at 3, so exactly three entries are
  // copied and the message reports "3 de".
  EXPECT_FALSE(copy(error, [](std::size_t done, std::size_t) { return done < 3; }));
  EXPECT_NE(error.find("Backup incompleto em " + backup.string()), std::string::npos) << error;
  EXPECT_NE(error.find("3 de "), std::string::npos) << error;
  EXPECT_EQ(lptest::readTree(backup).size(), 3u);

  // A folder with content where the source has a file.
  fs::remove_all(backup);
  // A non-empty folder cannot be replaced by the source's file, so the copy fails and names that
  // path.
  fs::create_directories(backup / "Wex32.exe" / "inner");
  error.clear();
  EXPECT_FALSE(copy(error));
  EXPECT_NE(error.find("Backup incompleto"), std::string::npos) << error;
  EXPECT_NE(error.find((backup / "Wex32.exe").string()), std::string::npos) << error;
}

TEST_F(BackupCopyTest, ASecondCopyThatFailsLeavesTheEarlierCopyWhole) {
  std::string error;
  ASSERT_TRUE(copy(error)) << error;
  const auto first = lptest::readTree(backup);
  const fs::path changed = source / "dados/ABCD4.LP";
  std::ofstream(changed, std::ios::binary) << std::string(100000, 'n');
  lptest::setTime(changed, 1400000000);
  const struct {
    const char* name;
    void (*fault)();
  } cases[] = {
      {"stopped after 4 KB of the file", [] { platform::FileFaults::failWritesAfter("ABCD4.LP", 4096); }},
      {"the new copy cannot be created", [] { platform::FileFaults::failWriteOpens("ABCD4.LP"); }},
      {"the rename fails", [] { platform::FileFaults::failRenames("ABCD4.LP"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each fault targets only ABCD4.LP and is cleared right after the call, so the snapshot and
    // the next case run without it.
    c.fault();
    error.clear();
    EXPECT_FALSE(copy(error));
    platform::FileFaults::clear();
    EXPECT_NE(error.find("Backup incompleto em " + backup.string()), std::string::npos) << error;
    EXPECT_NE(error.find(changed.string()), std::string::npos) << error;
    // The earlier copy keeps its bytes, mode and time, and nothing is left beside it.
    const auto now = lptest::readTree(backup);
    EXPECT_EQ(now.at("dados/ABCD4.LP"), first.at("dados/ABCD4.LP"));
    // No entry missing from the first copy may appear, so nothing left over by the failed write
    // remains.
    for (const auto& [name, entry] : now) EXPECT_EQ(first.count(name), 1u) << name;
  }
  // Without faults the same copy then completes and brings the backup up to date.
  ASSERT_TRUE(copy(error)) << error;
  EXPECT_EQ(lptest::readTree(backup), lptest::readTree(source));
}

TEST_F(BackupCopyTest, SkipsAndNamesSpecialFiles) {
  const fs::path fifo = source / "dados" / "pipe";
  // A named pipe stands for a special file, created inside the source after the fixture wrote it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<fs::path> skipped;
  std::string error;
  EXPECT_TRUE(copyToBackup(source, backup, skipped, error)) << error;
  EXPECT_EQ(skipped, std::vector<fs::path>{fifo});
  // symlink_status checks that nothing at all, not even a link, was made in the pipe's place.
  EXPECT_FALSE(fs::exists(fs::symlink_status(backup / "dados" / "pipe")));
}

}  // namespace
