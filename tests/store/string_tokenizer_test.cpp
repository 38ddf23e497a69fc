/*
 * Tests TStringTokenizer: any single character of the delimiter set ends a token, and empty tokens
 * are kept. It also checks that SetText splits again with the same set, that Token and
 * TokenAsInteger raise "Invalid index" out of range, and how integers are parsed. Errors are
 * caught as EStoreError through errorOf.
 */
#include "store/string_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store_error.h"

namespace store {
namespace {

std::vector<std::string> tokens(const TStringTokenizer& t) {
  std::vector<std::string> all;
  for (int i = 0; i < t.Count(); ++i) all.push_back(t.Token(i));
  return all;
}

// Returns the EStoreError text, or a marker when nothing was thrown, so EXPECT_EQ prints which
// case happened.
template <typename F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const EStoreError& e) {
    return e.what();
  }
  return "(no error)";
}

// With n delimiters in the text there are always n+1 tokens, so an empty text is one empty token.
// Spaces stay inside tokens, and multibyte UTF-8 passes through whole.
TEST(TStringTokenizer, EachDelimiterSeparatesAToken) {
  const struct {
    const char* delimiters;
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"|", "", {""}},
      {"|", "a", {"a"}},
      {"|", "a|b", {"a", "b"}},
      {"|", "|", {"", ""}},
      {"|", "a||b|", {"a", "", "b", ""}},
      {";,", "a;b,c;", {"a", "b", "c", ""}},
      {"\t", " x \ty", {" x ", "y"}},
      {"|", "ação|preço", {"ação", "preço"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TStringTokenizer t(c.delimiters, c.text);
    EXPECT_EQ(t.Count(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(tokens(t), c.expected);
  }
}

TEST(TStringTokenizer, SetTextSplitsAgainWithTheSameDelimiters) {
  TStringTokenizer t("|", "a|b|c");
  t.SetText("x;y|z");
  EXPECT_EQ(tokens(t), (std::vector<std::string>{"x;y", "z"}));
  t.SetText("");
  EXPECT_EQ(t.Count(), 1);
}

TEST(TStringTokenizer, IndexOutOfBounds) {
  const TStringTokenizer t("|", "1|2");
  for (const int i : {-1, 2, 100}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(errorOf([&] { t.Token(i); }), "Invalid index");
    EXPECT_EQ(errorOf([&] { t.TokenAsInteger(i); }), "Invalid index");
  }
}

TEST(TStringTokenizer, TokenAsInteger) {
  // Surrounding spaces, a tab and a carriage return are ignored, a leading plus is accepted, and
  // the largest 32-bit int fits.
  const TStringTokenizer t("|", " 42 |-7|\t12\r|+3|2147483647");
  EXPECT_EQ(t.TokenAsInteger(0), 42);
  EXPECT_EQ(t.TokenAsInteger(1), -7);
  EXPECT_EQ(t.TokenAsInteger(2), 12);
  EXPECT_EQ(t.TokenAsInteger(3), 3);
  EXPECT_EQ(t.TokenAsInteger(4), 2147483647);

  // Empty or blank text, trailing letters, decimals, inner spaces, hex and a value one past the
  // int range are all refused. The message ends with the token's text.
  for (const char* bad : {"", " ", "4x", "1.5", "1 2", "0x10", "2147483648"}) {
    SCOPED_TRACE(bad);
    const TStringTokenizer r("|", bad);
    EXPECT_EQ(errorOf([&] { r.TokenAsInteger(0); }), std::string("Invalid integer value:") + bad);
  }
}

}  // namespace
}  // namespace store
