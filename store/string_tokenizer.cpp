#include "store/string_tokenizer.h"

#include <limits>

#include "platform/number_text.h"
#include "store/store_error.h"

namespace store {
namespace {

// Blanks are every control character and the space: imported lines carry tabs and CRs.
std::string_view semBrancos(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

TStringTokenizer::TStringTokenizer(std::string_view delimitadores, std::string_view texto)
    : delimitadores_(delimitadores) {
  SetText(texto);
}

const std::string& TStringTokenizer::Token(int i) const {
  if (i < 0 || i >= Count()) throw EStoreError("Invalid index");
  return tokens_[static_cast<std::size_t>(i)];
}

int TStringTokenizer::TokenAsInteger(int i) const {
  const auto& token = Token(i);
  const auto valor = platform::parseInt(semBrancos(token));
  if (!valor || *valor < std::numeric_limits<int>::min() || *valor > std::numeric_limits<int>::max()) {
    throw EStoreError("Invalid integer value:" + token);
  }
  return static_cast<int>(*valor);
}

void TStringTokenizer::SetText(std::string_view texto) {
  tokens_.clear();
  for (;;) {
    const auto fim = texto.find_first_of(delimitadores_);
    tokens_.emplace_back(texto.substr(0, fim));
    if (fim == std::string_view::npos) return;
    texto.remove_prefix(fim + 1);
  }
}

}  // namespace store
