/*
 * Tests for the registry store: keys are backslash-separated paths matched without regard to case,
 * holding typed values (String, ExpandString, Binary, DWord) and subkeys, all kept in one text
 * file at registryFilePath(). That file holds "[path]" section lines followed by "type name=value"
 * lines. A RegistryKey handle reads the file again on each lookup, and each write or delete
 * rewrites the file through writeFileAtomically. FileFaults makes reads, writes or renames of that
 * file fail, so the tests can check what happens when storing breaks.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test starts with no registry file and ends by removing it; TearDown disarms FileFaults
// first, so a fault left armed by one test cannot reach the next.
class RegistryTest : public testing::Test {
 protected:
  void SetUp() override { fs::remove(registryFilePath()); }
  void TearDown() override {
    FileFaults::clear();
    fs::remove(registryFilePath());
  }
  // Dereferences the result of create unchecked, so it is used only where the key is expected to
  // be created.
  static RegistryKey key(std::string_view path) { return *RegistryKey::create(path); }
};

TEST_F(RegistryTest, EveryTypeRoundTripsAnyBytes) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  RegistryKey k = key("Software\\Quorvel\\lpbulk");
  // Holds '=', a '%' escape, a newline and brackets, which the line format otherwise reads as the
  // separator, an escape, a line end and a section header; the round trip shows the name is stored
  // escaped.
  const std::string awkwardName = "a=b%41\n[c]";
  ASSERT_TRUE(k.writeString("DiretorioSeriesLP", "/home/ana/LPs/"));
  ASSERT_TRUE(k.writeString(awkwardName, allBytes));
  ASSERT_TRUE(k.writeString("Temp", "%HOME%/tmp", RegistryType::ExpandString));
  ASSERT_TRUE(k.writeBinary("Fator", allBytes));
  ASSERT_TRUE(k.writeDWord("Max", 0xFFFFFFFFu));
  ASSERT_TRUE(k.writeDWord("Zero", 0));
  // A string write with a non-string type such as DWord is refused.
  EXPECT_FALSE(k.writeString("Bad", "x", RegistryType::DWord));

  // A fresh handle reads the file, not anything the first one kept.
  const RegistryKey r = *RegistryKey::open("software\\quorvel\\LPBULK\\");
  // The path and value names match in any case, and a trailing backslash on the path is accepted.
  EXPECT_EQ(r.readString("diretorioserieslp"), "/home/ana/LPs/");
  EXPECT_EQ(r.readString(awkwardName), allBytes);
  EXPECT_EQ(r.readString("Temp"), "%HOME%/tmp");
  EXPECT_EQ(r.valueType("Temp"), RegistryType::ExpandString);
  EXPECT_EQ(r.readBinary("Fator"), allBytes);
  EXPECT_EQ(r.readDWord("MAX"), 0xFFFFFFFFu);
  EXPECT_EQ(r.readDWord("Zero"), 0u);
  // Names come back in the order they were first written, spelled as first written.
  EXPECT_EQ(r.valueNames(),
            (std::vector<std::string>{"DiretorioSeriesLP", awkwardName, "Temp", "Fator", "Max", "Zero"}));
}

TEST_F(RegistryTest, AValueOfAnotherTypeReadsAsMissing) {
  RegistryKey k = key("Software\\Quorvel\\x");
  ASSERT_TRUE(k.writeDWord("Width", 640));
  ASSERT_TRUE(k.writeBinary("Real", std::string(8, '\0')));
  EXPECT_FALSE(k.readString("Width"));
  EXPECT_FALSE(k.readBinary("Width"));
  EXPECT_FALSE(k.readDWord("Real"));
  EXPECT_FALSE(k.readString("Missing"));
  EXPECT_FALSE(k.valueType("Missing"));
  // Rewriting with another type replaces the value.
  ASSERT_TRUE(k.writeString("width", "wide"));
  EXPECT_EQ(k.readString("Width"), "wide");
  EXPECT_FALSE(k.readDWord("Width"));
  EXPECT_EQ(k.valueNames(), (std::vector<std::string>{"Width", "Real"}));
}

TEST_F(RegistryTest, WriteValuesStoresTheWholeBatchInOneUpdate) {
  RegistryKey k = key("Software\\Quorvel\\lpsheet");
  ASSERT_TRUE(k.writeString("Width", "old"));
  const std::string before = lptest::TempDir::read(registryFilePath());
  // "width" as a DWord replaces the existing String "Width", and "Name" then "NAME" are one value,
  // so the later data wins while the first spelling stays.
  const std::vector<RegistryValue> batch = {
      {"width", RegistryType::DWord, {}, 640},
      {"Temp", RegistryType::ExpandString, "%HOME%/tmp"},
      {"Fator", RegistryType::Binary, std::string("\0\xff", 2)},
      {"Name", RegistryType::String, "first"},
      {"NAME", RegistryType::String, "second"},
  };
  ASSERT_TRUE(k.writeValues(batch));
  const std::string after = lptest::TempDir::read(registryFilePath());

  // Again from the same start, with room for writing the file exactly once:
  // a batch that rewrote the file per value would run out.
  std::string error;
  // Restores the file as it was before the batch, so the second run starts from the same tree.
  ASSERT_TRUE(writeFileAtomically(registryFilePath(), before, error)) << error;
  // The write budget is the size of the finished file, enough for one rewrite; a second rewrite
  // within the batch would fail.
  FileFaults::failWritesAfter("registry", static_cast<std::int64_t>(after.size()));
  EXPECT_TRUE(k.writeValues(batch));
  FileFaults::clear();
  // The budgeted run must leave exactly the bytes of the unbudgeted one.
  EXPECT_EQ(lptest::TempDir::read(registryFilePath()), after);

  const RegistryKey r = *RegistryKey::open("Software\\Quorvel\\lpsheet");
  EXPECT_EQ(r.readDWord("Width"), 640u);
  EXPECT_EQ(r.readString("Temp"), "%HOME%/tmp");
  EXPECT_EQ(r.valueType("Temp"), RegistryType::ExpandString);
  EXPECT_EQ(r.readBinary("Fator"), std::string("\0\xff", 2));
  EXPECT_EQ(r.readString("name"), "second");
  EXPECT_EQ(r.valueNames(), (std::vector<std::string>{"Width", "Temp", "Fator", "Name"}));
}

// open fails on a missing key without creating the file; create refuses an empty path component
// and makes every missing parent.
TEST_F(RegistryTest, OpenNeverCreatesAndCreateMakesTheParents) {
  EXPECT_FALSE(RegistryKey::open("Software\\Quorvel\\lpsheet"));
  EXPECT_FALSE(fs::exists(registryFilePath()));
  EXPECT_FALSE(RegistryKey::create("Software\\\\Quorvel"));  // an empty component
  ASSERT_TRUE(RegistryKey::create("Software\\Quorvel\\lpsheet\\CurrentVersion\\"));
  ASSERT_TRUE(RegistryKey::create("SOFTWARE\\quorvel\\LPForge"));
  // path() returns the spelling given to open, not the spelling stored.
  EXPECT_EQ(RegistryKey::open("software\\quorvel\\lpsheet")->path(), "software\\quorvel\\lpsheet");
  // Subkeys are listed in creation order and keep the spelling of their first creation;
  // "SOFTWARE\\quorvel" matched the existing parents.
  EXPECT_EQ(RegistryKey::open("Software\\Quorvel")->subKeyNames(), (std::vector<std::string>{"lpsheet", "LPForge"}));
  // The empty path opens the root, whose only subkey here is "Software".
  EXPECT_EQ(RegistryKey::open("")->subKeyNames(), std::vector<std::string>{"Software"});
}

TEST_F(RegistryTest, DeletesValuesAndWholeSubtrees) {
  RegistryKey program = key("Software\\Quorvel\\lpforge");
  ASSERT_TRUE(program.writeString("A", "1"));
  ASSERT_TRUE(key("Software\\Quorvel\\lpforge\\CurrentVersion").writeDWord("Left", 10));
  ASSERT_TRUE(key("Software\\Quorvel\\lpbulk").writeDWord("Left", 20));
  // deleteValue matches names in any case and returns false once nothing is left to delete.
  EXPECT_TRUE(program.deleteValue("a"));
  EXPECT_FALSE(program.deleteValue("a"));
  EXPECT_FALSE(program.readString("A"));

  // The root cannot be deleted.
  EXPECT_FALSE(deleteRegistryKey(""));
  // Deleting a key removes its whole subtree; the sibling lpbulk keeps its value.
  EXPECT_TRUE(deleteRegistryKey("software\\quorvel\\LPFORGE"));
  EXPECT_FALSE(RegistryKey::open("Software\\Quorvel\\lpforge"));
  EXPECT_FALSE(RegistryKey::open("Software\\Quorvel\\lpforge\\CurrentVersion"));
  EXPECT_EQ(RegistryKey::open("Software\\Quorvel\\lpbulk")->readDWord("Left"), 20u);
  // Writing through a handle whose key went away puts the key back.
  EXPECT_TRUE(program.writeString("B", "2"));
  EXPECT_EQ(RegistryKey::open("Software\\Quorvel\\lpforge")->readString("B"), "2");
}

TEST_F(RegistryTest, TheFileIsPrivateReadableAndReadAfresh) {
  ASSERT_TRUE(key("Software\\Quorvel\\lpbulk").writeString("DiretorioSeriesLP", "/d/LPs/"));
  struct stat st {};
  ASSERT_EQ(::stat(registryFilePath().c_str(), &st), 0);
  // The file is readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(registryFilePath().parent_path(), configDir());
  const std::string text = lptest::TempDir::read(registryFilePath());
  // On disk: the section header, then "sz" and the value's name and data, each on its own line.
  EXPECT_NE(text.find("[Software\\Quorvel\\lpbulk]\nsz DiretorioSeriesLP=/d/LPs/\n"), std::string::npos) << text;

  // Another program's edit, with lines this reader skips, is seen at the next read.
  std::string error;
  // The reader skips lines before any section, a dword that is not a number and an unknown type
  // word; it drops the carriage return of CRLF endings, decodes "%41" to "A", and reads "hex"
  // lines as Binary.
  ASSERT_TRUE(writeFileAtomically(registryFilePath(),
                                  "garbage\nsz Orphan=1\n[Software\\Quorvel\\lpbulk]\r\n"
                                  "sz DiretorioSeriesLP=/e/%41\r\ndword Bad=x\nweird Y=1\n"
                                  "[A\\B\\C]\nhex Blob=00ff\n",
                                  error))
      << error;
  const RegistryKey k = *RegistryKey::open("Software\\Quorvel\\lpbulk");
  EXPECT_EQ(k.readString("DiretorioSeriesLP"), "/e/A");
  EXPECT_EQ(k.valueNames(), std::vector<std::string>{"DiretorioSeriesLP"});
  // A section for A\B\C alone makes its parents openable.
  EXPECT_EQ(RegistryKey::open("a\\b")->subKeyNames(), std::vector<std::string>{"C"});
  EXPECT_EQ(RegistryKey::open("a\\b\\c")->readBinary("Blob"), std::string("\0\xff", 2));
}

TEST_F(RegistryTest, AWriteKeepsEveryLineItDoesNotReadWhereItStood) {
  // Lines this reader skips: each must come back byte for byte after a write.
  const std::string kept[] = {
      "; a comment\r",
      "reg_qword Future=123",                         // an unknown type word
      "SZ Upper=1",                                   // a type word in capitals
      "dword TooBig=4294967296",                      // out of range
      "no equals sign here",                          //
      std::string("bin\0\x01\x1b\xff=\x80", 9),       // binary
      "sz Long=" + std::string(200000, 'x') + "%zz",  // long, and a bad escape
      "",                                             // blank
  };
  // "[]", "[Software]" and "[Software\\Quorvel]" are kept as they stand even though they hold no
  // values.
  const std::string top =
      kept[0] + "\n" + kept[1] + "\n[]\n[Software]\n[Software\\Quorvel]\n[Software\\Quorvel\\lpbulk]\n";
  std::string text = top;
  for (std::size_t i = 2; i < std::size(kept); ++i) text += kept[i] + "\n";
  // "[Bad\\\\Path]" has an empty component, so its section cannot be opened, yet it and its line
  // must survive; the lpsheet section is what gets deleted.
  text += "sz DiretorioSeriesLP=/old/\n[Bad\\\\Path]\nsz Inside=1\n[Software\\Quorvel\\lpsheet]\nsz Ultimo=PETR4\n";
  std::string error;
  ASSERT_TRUE(writeFileAtomically(registryFilePath(), text, error)) << error;

  RegistryKey k = *RegistryKey::open("Software\\Quorvel\\lpbulk");
  ASSERT_TRUE(k.writeString("DiretorioSeriesLP", "/new/")) << k.errorText();
  ASSERT_TRUE(k.writeDWord("Added", 1)) << k.errorText();
  ASSERT_TRUE(deleteRegistryKey("Software\\Quorvel\\lpsheet"));

  std::string expected = top;
  for (std::size_t i = 2; i < std::size(kept); ++i) expected += kept[i] + "\n";
  // The new data replaces the old line in place, and Added goes right after the section's last
  // line, before the next header.
  expected += "sz DiretorioSeriesLP=/new/\ndword Added=1\n[Bad\\\\Path]\nsz Inside=1\n";
  const std::string written = lptest::TempDir::read(registryFilePath());
  // Compared without printing: the long line would bury the difference.
  const auto differ = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  EXPECT_TRUE(written == expected) << "first difference at byte " << differ.first - written.begin() << ": \""
                                   << written.substr(differ.first - written.begin(), 60) << "\"";
  EXPECT_EQ(k.valueNames(), (std::vector<std::string>{"DiretorioSeriesLP", "Added"}));
  EXPECT_FALSE(RegistryKey::open("Bad\\\\Path"));
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredSaysSoAndKeepsTheTree) {
  RegistryKey k = key("Software\\Quorvel\\lpbulk");
  ASSERT_TRUE(k.writeString("Keep", "me"));
  const std::string before = lptest::TempDir::read(registryFilePath());
  // Each case arms one fault; every kind of write must then fail, name "registry.txt" in its
  // error, and leave the file byte for byte as it was.
  struct {
    const char* name;
    void (*inject)();
  } cases[] = {
      {"disk full", [] { FileFaults::failWritesAfter("registry", 10); }},
      {"rename", [] { FileFaults::failRenames("registry"); }},
      // A tree it could not read must not be replaced by one holding only the new value.
      {"unreadable", [] { FileFaults::failReads("registry"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFaults::clear();
    c.inject();
    EXPECT_FALSE(k.writeString("New", "value"));
    EXPECT_NE(k.errorText().find("registry.txt"), std::string::npos) << k.errorText();
    std::string error;
    // This overload of create reports the failure through error.
    EXPECT_FALSE(RegistryKey::create("Software\\Another", error));
    EXPECT_NE(error.find("registry.txt"), std::string::npos) << error;
    EXPECT_FALSE(k.writeValues({{"New", RegistryType::String, "value"}, {"Keep", RegistryType::DWord, {}, 1}}));
    EXPECT_FALSE(RegistryKey::create("Software\\Other"));
    EXPECT_FALSE(deleteRegistryKey("Software\\Quorvel"));
    FileFaults::clear();
    EXPECT_EQ(lptest::TempDir::read(registryFilePath()), before);
  }
}

// Two forked processes each add 60 values to one key; finding all 120 shows that neither rewrite
// dropped the other's values.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  ASSERT_TRUE(RegistryKey::create("Software\\Quorvel\\shared"));
  constexpr int kWrites = 60;
  const auto writer = [](char tag) {
    RegistryKey k = *RegistryKey::open("Software\\Quorvel\\shared");
    for (int i = 0; i < kWrites; ++i)
      if (!k.writeDWord(tag + std::to_string(i), static_cast<std::uint32_t>(i))) return 1;
    return 0;
  };
  std::vector<pid_t> children;
  for (const char tag : {'A', 'B'}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, which skips atexit handlers and static destructors, so it
    // runs no test-framework cleanup, and its exit status carries the writer's result.
    if (pid == 0) _exit(writer(tag));
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RegistryKey k = *RegistryKey::open("Software\\Quorvel\\shared");
  EXPECT_EQ(k.valueNames().size(), 2u * kWrites);
  for (const char tag : {'A', 'B'})
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(k.readDWord(tag + std::to_string(i)), static_cast<std::uint32_t>(i));
}

}  // namespace
}  // namespace platform
