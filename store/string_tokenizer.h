#pragma once
// Splits a text at every occurrence of any of its delimiter characters (single
// bytes, so ASCII delimiters only). Two delimiters in a row give an empty token:
// n delimiters give n + 1 tokens, an empty text one empty token.
#include <string>
#include <string_view>
#include <vector>

namespace store {

class TStringTokenizer {
 public:
  TStringTokenizer(std::string_view delimiters, std::string_view text);

  int Count() const { return static_cast<int>(tokens_.size()); }
  // Raises EStoreError "Invalid index" outside 0 .. Count() - 1.
  const std::string& Token(int i) const;
  // The token without surrounding blanks as a decimal integer; raises
  // EStoreError "Invalid integer value:" followed by the token otherwise.
  int TokenAsInteger(int i) const;
  void SetText(std::string_view text);

 private:
  std::string delimiters_;
  std::vector<std::string> tokens_;
};

}  // namespace store
