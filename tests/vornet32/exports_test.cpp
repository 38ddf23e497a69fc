// The library as the terminal loads it, before any network is involved.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/vornet32/vornet32_exports.h"

namespace {

TEST(Vornet32Exports, ExactlyTheFiveWithCLinkage) {
  const auto [status, listing] = lptest::runCommand("nm -D --defined-only '" VORNET32_LIBRARY "'");
  ASSERT_EQ(status, 0) << listing;
  std::set<std::string> exported;
  std::istringstream lines(listing);
  for (std::string address, type, name; lines >> address >> type >> name;) exported.insert(name);
  EXPECT_EQ(exported, (std::set<std::string>{"ChecaVersao", "InicializaVORNet", "LeDatagramaVORNet",
                                             "MandaDatagramaVORNet", "TerminaVORNet"}));
}

TEST(Vornet32Exports, UsableBeforeAnyInitialisation) {
  const lptest::Vornet32 lib;
  EXPECT_EQ(lib.checaVersao(), 300);
  lib.termina();  // nothing to end: returns normally

  unsigned char buffer[800];
  std::fill(std::begin(buffer), std::end(buffer), 0xAA);
  int32_t length = 1234;
  lib.le(buffer, &length);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(std::all_of(std::begin(buffer), std::end(buffer), [](unsigned char b) { return b == 0xAA; }));
  lib.le(buffer, nullptr);  // nowhere to answer: nothing happens

  EXPECT_EQ(lib.send("oi"), 0x14);  // no name yet
  EXPECT_FALSE(lib.inicializa(nullptr));
  EXPECT_EQ(lib.checaVersao(), 300);
}

}  // namespace
