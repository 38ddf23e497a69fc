/*
 * Splits a text at delimiter bytes into owned tokens that are kept until the next SetText, and
 * reads them by index as text or as an integer.
 */
#include "store/string_tokenizer.h"

#include <limits>

#include "platform/number_text.h"
#include "store/store_error.h"

namespace store {
namespace {

// Blanks are every control character and the space: imported lines carry tabs and CRs.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

TStringTokenizer::TStringTokenizer(std::string_view delimiters, std::string_view text) : delimiters_(delimiters) {
  SetText(text);
}

const std::string& TStringTokenizer::Token(int i) const {
  if (i < 0 || i >= Count()) throw EStoreError("Invalid index");
  return tokens_[static_cast<std::size_t>(i)];
}

int TStringTokenizer::TokenAsInteger(int i) const {
  const auto& token = Token(i);
  // Blanks are trimmed before parsing, so " 12\r" reads as 12; the value is checked against int's
  // range before it is narrowed.
  const auto value = platform::parseInt(trimBlanks(token));
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    throw EStoreError("Invalid integer value:" + token);
  }
  return static_cast<int>(*value);
}

void TStringTokenizer::SetText(std::string_view text) {
  tokens_.clear();
  for (;;) {
    // find_first_of takes the whole delimiter set: ";," splits "a;b,c" into three tokens, and a
    // trailing delimiter adds an empty last token.
    const auto end = text.find_first_of(delimiters_);
    tokens_.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace store
