// pagehelper copied beside a stub engine, started as the browser starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

enum class Engine { Stub, WithoutEntry, None };

std::vector<std::string> splitRecord(const std::string& record) {
  std::vector<std::string> items;
  for (std::size_t start = 0; start < record.size();) {
    const std::size_t end = record.find('\0', start);
    items.push_back(record.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

TEST(Pagehelper, HandsItselfToTheEngineBesideItsOwnFile) {
  struct Case {
    const char* name;
    Engine beside;
    std::vector<std::string> argv;  // argv[0] included
    std::string result;             // what the engine answers
    int status;
    bool engineRan;
    std::string message;  // part of standard error
    bool throughSymlink = false;
    std::string answer = "";  // the start of standard output
  };
  const Case cases[] = {
      {"no arguments", Engine::Stub, {"pagehelper"}, "9", 0, false, ""},
      {"no --type=", Engine::Stub, {"pagehelper", "--renderer", "type=gpu", "-type=x"}, "9", 0, false, ""},
      {"only its own name says --type=", Engine::Stub, {"--type=renderer"}, "9", 0, false, ""},
      {"renderer with awkward arguments",
       Engine::Stub,
       {"/outro/lugar/pagehelper", "--type=renderer", "a b  c", "", "\xc3\xa7\xff", "--lang=pt-BR"},
       "7",
       7,
       true,
       ""},
      {"255 passes", Engine::Stub, {"pagehelper", "--type=utility"}, "255", 255, true, ""},
      {"256 is a failure", Engine::Stub, {"pagehelper", "--type=utility"}, "256", 1, true, ""},
      {"negative is a failure", Engine::Stub, {"pagehelper", "--type=utility"}, "-3", 1, true, ""},
      {"no engine beside it", Engine::None, {"pagehelper", "--type=zygote"}, "0", 1, false, "libcef.so"},
      {"engine without the entry",
       Engine::WithoutEntry,
       {"pagehelper", "--type=gpu-process"},
       "0",
       1,
       false,
       "cef_execute_process"},
      {"started through a symlink", Engine::Stub, {"pagehelper", "--type=renderer"}, "0", 0, true, "", true},
      {"--help", Engine::None, {"pagehelper", "--help"}, "0", 0, false, "", false, "Uso: pagehelper --type="},
      {"--version", Engine::None, {"pagehelper", "--version"}, "0", 0, false, "", false, "pagehelper " LP_VERSION "\n"},
      {"the engine's own --help", Engine::Stub, {"pagehelper", "--type=gpu", "--help"}, "0", 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lptest::TempDir real("real");
    lptest::TempDir elsewhere("elsewhere");  // a planted engine: on the search path and the current folder
    fs::copy_file(PAGEHELPER, real / "pagehelper");
    if (c.beside != Engine::None)
      fs::copy_file(c.beside == Engine::Stub ? STUB_ENGINE : STUB_ENGINE_WITHOUT_ENTRY, real / "libcef.so");
    fs::copy_file(STUB_ENGINE, elsewhere / "libcef.so");
    fs::path program = real / "pagehelper";
    if (c.throughSymlink) {
      fs::create_symlink(program, elsewhere / "pagehelper");
      program = elsewhere / "pagehelper";
    }
    const fs::path record = real / "record";
    lptest::ChildProcess helper(program, c.argv,
                                {{"STUB_ENGINE_RECORD=" + record.string(), "STUB_ENGINE_RESULT=" + c.result,
                                  "LD_LIBRARY_PATH=" + elsewhere.path().string()},
                                 elsewhere.path()});
    const auto outcome = helper.finish();
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.starts_with(c.answer)) << outcome.out;
    if (!c.message.empty()) {
      EXPECT_NE(outcome.err.find((real / "libcef.so").string()), std::string::npos);
    }
    ASSERT_EQ(fs::exists(record), c.engineRan);
    if (!c.engineRan) continue;
    auto items = splitRecord(lptest::TempDir::read(record));
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], (real / "libcef.so").string());
    EXPECT_EQ(items[1], "null");
    EXPECT_EQ(std::vector<std::string>(items.begin() + 2, items.end()), c.argv);
  }
}

}  // namespace
