#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileTest : public testing::Test {
 protected:
  void TearDown() override { FileFaults::clear(); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static unsigned mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }

  lptest::TempDir dir;
};

TEST_F(FileTest, ReadAndReadWriteNeverCreate) {
  const fs::path missing = dir / "ABCD4.LP";
  for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
    File f;
    EXPECT_FALSE(f.open(missing, mode));
    EXPECT_EQ(f.errorText(), "Erro na abertura do arquivo " + missing.string() + ": No such file or directory");
    EXPECT_FALSE(fs::exists(missing));
  }
  File f;
  EXPECT_FALSE(f.open(dir.path(), OpenMode::Read));
  EXPECT_NE(f.errorText().find("Is a directory"), std::string::npos);
}

TEST_F(FileTest, KeepsItsOwnPosition) {
  File f;
  ASSERT_TRUE(f.open(dir / "x.bin", OpenMode::CreateTruncate));
  ASSERT_TRUE(f.write("abcdef", 6));
  EXPECT_EQ(f.position(), 6);
  ASSERT_TRUE(f.seek(2));
  ASSERT_TRUE(f.write("XY", 2));
  EXPECT_EQ(f.size(), 6);
  EXPECT_FALSE(f.seek(-1));
  EXPECT_EQ(f.position(), 4);

  char buffer[8] = {};
  ASSERT_TRUE(f.seek(0));
  ASSERT_TRUE(f.readExact(buffer, 6));
  EXPECT_EQ(std::string(buffer, 6), "abXYef");
  // Short read: read() answers what there was, readExact() fails in place.
  ASSERT_TRUE(f.seek(4));
  EXPECT_EQ(f.read(buffer, 8), 2);
  ASSERT_TRUE(f.seek(4));
  EXPECT_FALSE(f.readExact(buffer, 3));
  EXPECT_EQ(f.position(), 4);
  EXPECT_NE(f.errorText().find("x.bin"), std::string::npos);

  ASSERT_TRUE(f.truncate(3));
  EXPECT_EQ(f.size(), 3);
  ASSERT_TRUE(f.close());

  File again;
  ASSERT_TRUE(again.open(dir / "x.bin", OpenMode::Read));
  EXPECT_FALSE(again.write("z", 1));  // read-only
  again = File();
  EXPECT_FALSE(again.isOpen());
  ASSERT_TRUE(again.open(dir / "x.bin", OpenMode::CreateTruncate));
  EXPECT_EQ(again.size(), 0);
}

TEST_F(FileTest, EachInjectedFaultFailsWithTheFileAndReason) {
  const fs::path target = dir.write("P.LP", "0123456789");
  struct Case {
    const char* name;
    void (*inject)(std::string);
    bool (*act)(File&);
    const char* reason;
  } cases[] = {
      {"open", FileFaults::failOpens, [](File&) { return true; }, "Permission denied"},
      {"read", FileFaults::failReads,
       [](File& f) {
         char b[4];
         return f.read(b, 4) >= 0;
       },
       "Input/output error"},
      {"truncate", FileFaults::failTruncates, [](File& f) { return f.truncate(2); }, "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFaults::clear();
    c.inject("P.LP");
    File f;
    const bool opened = f.open(target, OpenMode::ReadWrite);
    EXPECT_FALSE(opened && c.act(f));
    EXPECT_NE(f.errorText().find(target.string()), std::string::npos) << f.errorText();
    EXPECT_NE(f.errorText().find(c.reason), std::string::npos) << f.errorText();
  }
  FileFaults::clear();
  FileFaults::failOpens("other");
  File untouched;
  EXPECT_TRUE(untouched.open(target, OpenMode::Read));
  EXPECT_EQ(lptest::TempDir::read(target), "0123456789");
}

TEST_F(FileTest, ReadIfPresentTellsAMissingFileFromAnUnreadableOne) {
  const fs::path present = dir.write("R.LP", "contents");
  const fs::path unreadable = dir.write("U.LP", "contents");
  FileFaults::failReads("U.LP");
  const struct {
    const char* name;
    fs::path file;
    bool ok;
    const char* bytes;
  } cases[] = {
      {"present", present, true, "contents"},       {"missing", dir / "none.LP", true, ""},
      {"under a file", present / "x.LP", true, ""}, {"unreadable", unreadable, false, ""},
      {"a folder", dir.path(), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "stale", error;
    EXPECT_EQ(readFileIfPresent(c.file, bytes, error), c.ok);
    EXPECT_EQ(bytes, c.bytes);
    if (!c.ok) {
      EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    }
  }
}

TEST_F(FileTest, AWriteCrossingTheBudgetStoresUpToItLikeAFullDisk) {
  FileFaults::failWritesAfter("Q.LP", 5);
  File f;
  ASSERT_TRUE(f.open(dir / "Q.LP", OpenMode::CreateTruncate));
  ASSERT_TRUE(f.write("abc", 3));
  EXPECT_FALSE(f.write("defgh", 5));
  EXPECT_NE(f.errorText().find("No space left on device"), std::string::npos);
  EXPECT_FALSE(f.write("x", 1));
  f.close();
  EXPECT_EQ(lptest::TempDir::read(dir / "Q.LP"), "abcde");
}

TEST_F(FileTest, AFailedReplacementLeavesTheOldFileAndNoTemporary) {
  const fs::path target = dir.write("S.LP", "old contents");
  struct Case {
    const char* name;
    void (*inject)();
  } cases[] = {
      {"partial write", [] { FileFaults::failWritesAfter("S.LP", 4); }},
      {"rename", [] { FileFaults::failRenames("S.LP"); }},
      {"temporary open", [] { FileFaults::failOpens("S.LP"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFaults::clear();
    c.inject();
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, "new contents, longer", error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(lptest::TempDir::read(target), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"S.LP"});
  }
}

TEST_F(FileTest, AtomicWriterKeepsTheModeAndCleansUpWhenAbandoned) {
  const fs::path kept = dir.write("kept.txt", "a");
  ::chmod(kept.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(writeFileAtomically(kept, "b", error)) << error;
  EXPECT_EQ(lptest::TempDir::read(kept), "b");
  EXPECT_EQ(mode(kept), 0640u);

  ASSERT_TRUE(writeFileAtomically(dir / "new.txt", std::string("\0\xff", 2), error)) << error;
  EXPECT_EQ(mode(dir / "new.txt"), 0644u);
  std::string back;
  ASSERT_TRUE(readWholeFile(dir / "new.txt", back, error)) << error;
  EXPECT_EQ(back, std::string("\0\xff", 2));

  AtomicFileWriter secret(dir / "secret");
  secret.setPermissions(fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(secret.open() && secret.write("x") && secret.commit());
  EXPECT_EQ(mode(dir / "secret"), 0600u);

  {
    AtomicFileWriter abandoned(kept);
    ASSERT_TRUE(abandoned.open());
    ASSERT_TRUE(abandoned.write("never"));
  }
  EXPECT_EQ(lptest::TempDir::read(kept), "b");
  EXPECT_EQ(entries(), (std::vector<std::string>{"kept.txt", "new.txt", "secret"}));

  EXPECT_FALSE(readWholeFile(dir / "none", back, error));
  EXPECT_NE(error.find("none: No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace platform
