/*
 * Tests the POSIX file layer: File, with its own position and Portuguese error texts;
 * readWholeFile and readFileIfPresent; and writeFileAtomically with AtomicFileWriter, which write
 * under a temporary name in the target's folder and rename it over the target. FileFaults injects
 * open, read, write, rename and truncate failures for files matched by name, and the fixture's
 * TearDown clears them. The tests check that a failure leaves the old contents and no temporary
 * behind, that modes follow the umask or the replaced file, and that special paths are streamed or
 * refused. They also check that a later write in the folder sweeps stale temporaries.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <future>

#include "tests/support/killed_commit.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileTest : public testing::Test {
 protected:
  // Injected faults are shared state, so clearing them keeps one test's faults from reaching the
  // next.
  void TearDown() override { FileFaults::clear(); }

  std::vector<std::string> entries() const { return entries(dir.path()); }
  // Names are sorted so comparisons do not depend on the order the directory yields them.
  static std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static unsigned mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type; if stat fails,
    // st stays zeroed and the answer is 0.
    return st.st_mode & 07777;
  }

  // Expects the read to fail and returns its text so callers can check the ending.
  static std::string readError(const fs::path& file) {
    std::string bytes, error;
    EXPECT_FALSE(readWholeFile(file, bytes, error));
    return error;
  }
  static std::string writeError(const fs::path& file) {
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file, "x", error));
    return error;
  }

  lptest::TempDir dir;
};

TEST_F(FileTest, ReadAndReadWriteNeverCreate) {
  // Neither of the non-creating modes may leave a file behind when the path is missing.
  const fs::path missing = dir / "ABCD4.LP";
  for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
    File f;
    EXPECT_FALSE(f.open(missing, mode));
    EXPECT_EQ(f.errorText(), "Erro na abertura do arquivo " + missing.string() + ": arquivo ou pasta inexistente");
    EXPECT_FALSE(fs::exists(missing));
  }
  File f;
  EXPECT_FALSE(f.open(dir.path(), OpenMode::Read));
  // Opening a folder for reading fails with a reason that calls it a folder.
  EXPECT_NE(f.errorText().find(": \u00e9 uma pasta"), std::string::npos);
}

TEST_F(FileTest, ReasonsAreGivenInPortuguese) {
  const fs::path plain = dir.write("plain.txt", "x");
  struct Case {
    const char* name;
    std::function<std::string()> failure;  // the error text of a real failure
    std::string ending;
  } cases[] = {
      {"missing file", [&] { return readError(dir / "none.txt"); }, "none.txt: arquivo ou pasta inexistente"},
      {"a file taken for a folder", [&] { return readError(plain / "x.txt"); },
       "x.txt: uma parte do caminho n\u00e3o \u00e9 uma pasta"},
      {"a folder taken for a file", [&] { return readError(dir.path()); }, ": \u00e9 uma pasta"},
      {"writing into a missing folder", [&] { return writeError(dir / "none" / "out.txt"); },
       ": a pasta " + (dir / "none").string() + " n\u00e3o existe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.failure();
    EXPECT_TRUE(text.ends_with(c.ending)) << text;
  }
  // Those a test cannot provoke as root or without a special file system.
  struct Mapped {
    int error;
    const char* reason;
  } mapped[] = {
      {EACCES, "sem permiss\u00e3o de acesso"},
      {ENOSPC, "disco cheio"},
      {EROFS, "sistema de arquivos somente leitura"},
      {EFBIG, "arquivo grande demais"},
      {EXDEV, std::strerror(EXDEV)},  // anything else: the system's own text
  };
  // systemReason translates the listed errno values and falls back to strerror for any other,
  // shown here with EXDEV.
  for (const auto& m : mapped) EXPECT_EQ(systemReason(m.error), m.reason);
}

// Writes advance the position, seek moves it, and a refused seek leaves it where it was.
TEST_F(FileTest, KeepsItsOwnPosition) {
  File f;
  ASSERT_TRUE(f.open(dir / "x.bin", OpenMode::CreateTruncate));
  ASSERT_TRUE(f.write("abcdef", 6));
  EXPECT_EQ(f.position(), 6);
  ASSERT_TRUE(f.seek(2));
  ASSERT_TRUE(f.write("XY", 2));
  // Overwriting two bytes in the middle keeps the size at 6.
  EXPECT_EQ(f.size(), 6);
  EXPECT_FALSE(f.seek(-1));
  // seek(-1) is refused, so the position stays at 4, where "XY" ended.
  EXPECT_EQ(f.position(), 4);

  char buffer[8] = {};
  ASSERT_TRUE(f.seek(0));
  ASSERT_TRUE(f.readExact(buffer, 6));
  EXPECT_EQ(std::string(buffer, 6), "abXYef");
  // Short read: read() answers what there was, readExact() fails in place.
  ASSERT_TRUE(f.seek(4));
  // From offset 4 of a 6-byte file only 2 bytes remain: read returns 2, while readExact of 3 fails
  // with the position still at 4.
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
  // A freshly assigned File is not open and can be opened again.
  again = File();
  EXPECT_FALSE(again.isOpen());
  ASSERT_TRUE(again.open(dir / "x.bin", OpenMode::CreateTruncate));
  // CreateTruncate empties the existing 3-byte file.
  EXPECT_EQ(again.size(), 0);
}

// Each fault is set for P.LP and must fail either the open or the action after it. The error must
// name the full path and the injected reason.
TEST_F(FileTest, EachInjectedFaultFailsWithTheFileAndReason) {
  const fs::path target = dir.write("P.LP", "0123456789");
  struct Case {
    const char* name;
    void (*inject)(std::string);
    bool (*act)(File&);
    const char* reason;
  } cases[] = {
      {"open", FileFaults::failOpens, [](File&) { return true; }, "sem permiss\u00e3o de acesso"},
      {"read", FileFaults::failReads,
       [](File& f) {
         char b[4];
         return f.read(b, 4) >= 0;
       },
       "erro de entrada e sa\u00edda no dispositivo"},
      {"truncate", FileFaults::failTruncates, [](File& f) { return f.truncate(2); },
       "erro de entrada e sa\u00edda no dispositivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFaults::clear();
    c.inject("P.LP");
    File f;
    const bool opened = f.open(target, OpenMode::ReadWrite);
    // When the open fault hits, opened is false and act is never called.
    EXPECT_FALSE(opened && c.act(f));
    EXPECT_NE(f.errorText().find(target.string()), std::string::npos) << f.errorText();
    EXPECT_NE(f.errorText().find(c.reason), std::string::npos) << f.errorText();
  }
  FileFaults::clear();
  // A fault set for another name leaves P.LP opening normally with its bytes intact.
  FileFaults::failOpens("other");
  File untouched;
  EXPECT_TRUE(untouched.open(target, OpenMode::Read));
  EXPECT_EQ(lptest::TempDir::read(target), "0123456789");
}

// A missing file, including one under a path part that is a file, counts as success with empty
// bytes. A read fault or a folder counts as failure. In every case here bytes is overwritten,
// never left "stale".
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

// With a 5-byte budget, the first write of 3 fits; the second stores only "de" and then fails as a
// full disk, leaving "abcde".
TEST_F(FileTest, AWriteCrossingTheBudgetStoresUpToItLikeAFullDisk) {
  FileFaults::failWritesAfter("Q.LP", 5);
  File f;
  ASSERT_TRUE(f.open(dir / "Q.LP", OpenMode::CreateTruncate));
  ASSERT_TRUE(f.write("abc", 3));
  EXPECT_FALSE(f.write("defgh", 5));
  EXPECT_NE(f.errorText().find(": disco cheio"), std::string::npos);
  // Once the budget is spent, every further write fails too.
  EXPECT_FALSE(f.write("x", 1));
  f.close();
  EXPECT_EQ(lptest::TempDir::read(dir / "Q.LP"), "abcde");
}

// Each fault strikes a different step of the replacement; after any of them, the target keeps "old
// contents" and S.LP is the folder's only entry.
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
  // Replacing a file carries the replaced file's mode, 0640 here, over to the new contents.
  ASSERT_TRUE(writeFileAtomically(kept, "b", error)) << error;
  EXPECT_EQ(lptest::TempDir::read(kept), "b");
  EXPECT_EQ(mode(kept), 0640u);

  // Bytes are stored exactly as given, NUL and 0xff included.
  ASSERT_TRUE(writeFileAtomically(dir / "new.txt", std::string("\0\xff", 2), error)) << error;
  std::string back;
  ASSERT_TRUE(readWholeFile(dir / "new.txt", back, error)) << error;
  EXPECT_EQ(back, std::string("\0\xff", 2));

  AtomicFileWriter secret(dir / "secret");
  // setPermissions fixes the mode of a new file, owner read and write giving 0600.
  secret.setPermissions(fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(secret.open() && secret.write("x") && secret.commit());
  EXPECT_EQ(mode(dir / "secret"), 0600u);

  {
    // This writer is destroyed without commit, so the target keeps "b" and its temporary is
    // removed.
    AtomicFileWriter abandoned(kept);
    ASSERT_TRUE(abandoned.open());
    ASSERT_TRUE(abandoned.write("never"));
  }
  EXPECT_EQ(lptest::TempDir::read(kept), "b");
  // Only the three committed files remain, with no temporary from the abandoned writer.
  EXPECT_EQ(entries(), (std::vector<std::string>{"kept.txt", "new.txt", "secret"}));

  EXPECT_FALSE(readWholeFile(dir / "none", back, error));
  EXPECT_NE(error.find("none: arquivo ou pasta inexistente"), std::string::npos);
}

// Sets the umask for one test and puts the old one back.
class ScopedUmask {
 public:
  // umask returns the previous mask, which is kept so the destructor can restore it.
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }
  // Copying is disabled so the saved mask is restored exactly once.
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

// A new file gets 0666 less the umask: 077 gives 0600, 002 gives 0664 and 022 gives 0644. A
// rewritten file keeps 0604 whatever the mask.
TEST_F(FileTest, NewFilesFollowTheUmaskAndExistingOnesKeepTheirMode) {
  const struct {
    mode_t mask;
    unsigned created;
  } cases[] = {{077, 0600}, {002, 0664}, {022, 0644}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const ScopedUmask umask(c.mask);
    const fs::path file = dir / ("export" + std::to_string(c.mask) + ".txt");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(mode(file), c.created);
    ::chmod(file.c_str(), 0604);
    ASSERT_TRUE(writeFileAtomically(file, "again", error)) << error;
    EXPECT_EQ(mode(file), 0604u);
  }
}

TEST_F(FileTest, EachKindOfOutputPathIsReplacedStreamedOrRefused) {
  std::future<std::string> reader;  // the FIFO case's other end
  // lstat examines the path itself, so a link is classed as a link and not as its target.
  const auto isKind = [](const fs::path& p, mode_t kind) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
  };
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> stage;  // makes the output path in a fresh folder
    const char* refusal;                             // nullptr when the write must succeed
    std::function<void(const fs::path&, const fs::path&)> check;
  };
  // Each case stages one kind of path, writes "new", then checks the outcome. A refusal must
  // appear as the path, a colon and the reason; /dev/full fails writes with ENOSPC, reported as
  // disco cheio.
  const Case cases[] = {
      {"regular", [](const fs::path& folder) { return folder / "out.txt"; }, nullptr,
       [&](const fs::path& folder, const fs::path& out) {
         EXPECT_EQ(lptest::TempDir::read(out), "new");
         EXPECT_EQ(mode(out), 0640u);
         EXPECT_EQ(entries(folder), std::vector<std::string>{"out.txt"});
       }},
      {"read-only", [](const fs::path& folder) { return folder / "out.txt"; }, "o arquivo \u00e9 somente leitura",
       [](const fs::path&, const fs::path& out) { EXPECT_EQ(lptest::TempDir::read(out), "old"); }},
      {"symbolic link",
       [](const fs::path& folder) {
         fs::create_directory(folder / "real");
         std::rename((folder / "out.txt").c_str(), (folder / "real" / "target.txt").c_str());
         fs::create_symlink("real/target.txt", folder / "out.txt");
         return folder / "out.txt";
       },
       nullptr,
       [&](const fs::path& folder, const fs::path& out) {
         EXPECT_TRUE(isKind(out, S_IFLNK));
         // A link is written through: the target is replaced with its 0640 mode kept, no temporary
         // is left beside it, and the link stays a link.
         EXPECT_EQ(lptest::TempDir::read(folder / "real" / "target.txt"), "new");
         EXPECT_EQ(mode(folder / "real" / "target.txt"), 0640u);
         EXPECT_EQ(entries(folder / "real"), std::vector<std::string>{"target.txt"});
       }},
      {"dangling link",
       [](const fs::path& folder) {
         fs::remove(folder / "out.txt");
         fs::create_directory(folder / "real");
         fs::create_symlink("real/none.txt", folder / "out.txt");
         return folder / "out.txt";
       },
       nullptr,
       [&](const fs::path& folder, const fs::path& out) {
         EXPECT_TRUE(isKind(out, S_IFLNK));
         // A dangling link gets the file it points to created with the new bytes.
         EXPECT_EQ(lptest::TempDir::read(folder / "real" / "none.txt"), "new");
       }},
      {"link planted at a would-be temporary name",
       [](const fs::path& folder) {
         // The names earlier versions used, each a link to a file of someone else.
         std::ofstream(folder / "victim") << "secret";
         // Links at 32 numbered names built from this process id all point at victim; the writer
         // must not write through any of them.
         for (int n = 1; n <= 32; ++n)
           fs::create_symlink(folder / "victim",
                              folder / ("out.txt.tmp." + std::to_string(::getpid()) + "." + std::to_string(n)));
         return folder / "out.txt";
       },
       nullptr,
       [&](const fs::path& folder, const fs::path& out) {
         EXPECT_EQ(lptest::TempDir::read(folder / "victim"), "secret");
         EXPECT_TRUE(isKind(out, S_IFREG));
         EXPECT_EQ(lptest::TempDir::read(out), "new");
       }},
      {"FIFO with a reader",
       [&](const fs::path& folder) {
         const fs::path fifo = folder / "out.fifo";
         ::mkfifo(fifo.c_str(), 0600);
         // A FIFO's writer needs a reader, so one runs on its own thread and returns everything it
         // read until end of file.
         reader = std::async(std::launch::async, [fifo] { return lptest::TempDir::read(fifo); });
         return fifo;
       },
       nullptr,
       [&](const fs::path&, const fs::path& out) {
         // If no end of file came within 60 seconds, opening and closing a nonblocking writer
         // gives the reader one, so get() cannot hang.
         if (reader.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
           ::close(::open(out.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
           ADD_FAILURE() << "the reader got no end of file";
         }
         EXPECT_EQ(reader.get(), "new");
         EXPECT_TRUE(isKind(out, S_IFIFO));
       }},
      {"/dev/null", [](const fs::path&) { return fs::path("/dev/null"); }, nullptr,
       [&](const fs::path&, const fs::path& out) { EXPECT_TRUE(isKind(out, S_IFCHR)); }},
      {"/dev/full", [](const fs::path&) { return fs::path("/dev/full"); }, "disco cheio",
       [&](const fs::path&, const fs::path& out) { EXPECT_TRUE(isKind(out, S_IFCHR)); }},
      {"folder",
       [](const fs::path& folder) {
         fs::remove(folder / "out.txt");
         fs::create_directory(folder / "out.txt");
         return folder / "out.txt";
       },
       "\u00e9 uma pasta", [&](const fs::path&, const fs::path& out) { EXPECT_TRUE(isKind(out, S_IFDIR)); }},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / std::to_string(++index);
    // Numbered folders keep the cases apart, each starting with out.txt holding "old"; only the
    // read-only case gets 0444, the others 0640, the mode the checks expect to survive.
    const fs::path old = dir.write(std::to_string(index) + "/out.txt", "old");
    ::chmod(old.c_str(), std::string_view(c.name) == "read-only" ? 0444 : 0640);
    // stage may rename, remove or replace that out.txt, or ignore it for a device path.
    const fs::path out = c.stage(folder);
    std::string error;
    const bool written = writeFileAtomically(out, "new", error);
    if (c.refusal) {
      EXPECT_FALSE(written);
      EXPECT_NE(error.find(out.string() + ": " + c.refusal), std::string::npos) << error;
    } else {
      EXPECT_TRUE(written) << error;
    }
    c.check(folder, out);
  }
}

// killedAtTheRename runs the writer in a process killed at the rename and returns its exit status.
// A killed replacement leaves its temporary beside the old file, while a killed new file leaves
// nothing.
TEST_F(FileTest, AKilledCommitLeavesNoNameOnceTheFolderIsWrittenAgain) {
  const struct {
    const char* name;
    bool replace;
    std::vector<std::string> leftAtOnce;  // "*" for our temporary name
  } cases[] = {
      {"a replacement, between naming and renaming", true, {"*", "out.txt"}},
      {"a new file, which never has another name", false, {}},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / std::to_string(++index);
    fs::create_directory(folder);
    const fs::path out = folder / "out.txt";
    if (c.replace) dir.write(std::to_string(index) + "/out.txt", "old");
    EXPECT_EQ(lptest::killedAtTheRename(out,
                                        [&] {
                                          AtomicFileWriter writer(out);
                                          if (writer.open() && writer.write(std::string(1 << 16, 'x')))
                                            c.replace ? writer.commit() : writer.commitWithoutReplacing();
                                        }),
              FileFaults::kExitStatus);
    auto left = entries(folder);
    // Temporary names vary from run to run, so each is reduced to "*" before comparing.
    for (auto& name : left)
      if (name.starts_with("out.txt.tmp.")) name = "*";
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.leftAtOnce);
    if (c.replace) EXPECT_EQ(lptest::TempDir::read(out), "old");

    // The next write in the folder, at once, removes what the killed run left.
    std::string error;
    // A write of another file in the same folder removes the killed run's leftover temporary.
    ASSERT_TRUE(writeFileAtomically(folder / "next.txt", "n", error)) << error;
    const std::vector<std::string> after =
        c.replace ? std::vector<std::string>{"next.txt", "out.txt"} : std::vector<std::string>{"next.txt"};
    EXPECT_EQ(entries(folder), after);
  }
}

// Of these names, the sweep removes those ending in .tmp. followed by 16 hex digits or by two
// dot-separated numbers. It keeps one locked by a writer, one owned by another user, and names of
// any other shape, such as a non-hex digit or .tmp in the middle.
TEST_F(FileTest, TheSweepTakesOnlyOurNamesThatNoWriterHolds) {
  const struct {
    const char* name;
    bool held;  // a live writer holds it
    bool otherOwner;
    bool swept;
  } cases[] = {
      {"big.txt.tmp.0123456789abcdef", false, false, true},
      {"registry.txt.tmp.4242.7", false, false, true},  // as earlier versions named them
      {"held.txt.tmp.00000000deadbeef", true, false, false},
      {"theirs.txt.tmp.0123456789abcdef", false, true, false},
      {"notes.tmp.txt", false, false, false},
      {"x.tmp.0123456789abcdeg", false, false, false},
  };
  std::vector<int> holders;
  for (const auto& c : cases) {
    const fs::path p = dir.write(c.name, "x");
    // Handing the file to other user and group ids makes it no longer the current user's.
    if (c.otherOwner) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    if (c.held) {
      // An exclusive flock kept for the whole write marks the file as held by a live writer.
      holders.push_back(::open(p.c_str(), O_RDWR));
      ASSERT_EQ(::flock(holders.back(), LOCK_EX), 0);
    }
  }
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "next.txt", "n", error)) << error;
  const auto left = entries();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::find(left.begin(), left.end(), c.name) == left.end(), c.swept);
  }
  for (const int fd : holders) ::close(fd);
}

// readWholeFile refuses a FIFO, a link to a character device and a file one byte over
// kMaxWholeFileBytes.
TEST_F(FileTest, OnlyRegularFilesOfASaneSizeAreReadWhole) {
  const fs::path fifo = dir / "FERIADOS.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = dir / "zero.ini";
  fs::create_symlink("/dev/zero", zero);
  const fs::path huge = dir.write("huge.ini", "");
  fs::resize_file(huge, kMaxWholeFileBytes + 1);
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {
      {fifo, "n\u00e3o \u00e9 um arquivo comum"},
      {zero, "n\u00e3o \u00e9 um arquivo comum"},
      {huge, "tamanho " + std::to_string(kMaxWholeFileBytes + 1) + " maior que o limite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    // The read runs on another thread so that a blocking open of the FIFO cannot hang the test.
    auto read = std::async(std::launch::async, [&c] {
      std::string bytes, error;
      return readWholeFile(c.file, bytes, error) ? std::string("read") : error;
    });
    if (read.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ::close(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));  // lets a blocked open go
      ADD_FAILURE() << "the read did not return";
    }
    const std::string error = read.get();
    // Each refusal names the file, then a colon and the reason.
    EXPECT_NE(error.find(c.file.string() + ": " + c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace platform
