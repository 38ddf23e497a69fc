#include "platform/case_fold.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CaseFold, FoldsAsciiAndLatin1CapitalsOnly) {
  const struct {
    std::string text, folded;
  } cases[] = {
      {"ABCD4.LP", "abcd4.lp"}, {"AÇÕES ÍNDICE Þ", "ações índice þ"}, {"×", "×"},  // U+00D7 is no letter
      {"ß ÿ € Ā", "ß ÿ € Ā"},                                                      // outside the Latin-1 capitals
      {"\xC3LL", "\xC3ll"},  // a stray lead byte does not swallow the next letter
      {"\xC3", "\xC3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(foldCase(c.text), c.folded);
  }
  EXPECT_TRUE(equalsIgnoreCase("Software\\Quorvel", "SOFTWARE\\quorvel"));
  EXPECT_FALSE(equalsIgnoreCase("lpbulk", "lpbulk2"));
}

}  // namespace
}  // namespace platform
