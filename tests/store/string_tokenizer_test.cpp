#include "store/string_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store_error.h"

namespace store {
namespace {

std::vector<std::string> tokens(const TStringTokenizer& t) {
  std::vector<std::string> todos;
  for (int i = 0; i < t.Count(); ++i) todos.push_back(t.Token(i));
  return todos;
}

template <typename F>
std::string erroDe(F&& f) {
  try {
    f();
  } catch (const EStoreError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(TStringTokenizer, CadaDelimitadorSeparaUmToken) {
  const struct {
    const char* delimitadores;
    const char* texto;
    std::vector<std::string> esperados;
  } casos[] = {
      {"|", "", {""}},
      {"|", "a", {"a"}},
      {"|", "a|b", {"a", "b"}},
      {"|", "|", {"", ""}},
      {"|", "a||b|", {"a", "", "b", ""}},
      {";,", "a;b,c;", {"a", "b", "c", ""}},
      {"\t", " x \ty", {" x ", "y"}},
      {"|", "ação|preço", {"ação", "preço"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const TStringTokenizer t(c.delimitadores, c.texto);
    EXPECT_EQ(t.Count(), static_cast<int>(c.esperados.size()));
    EXPECT_EQ(tokens(t), c.esperados);
  }
}

TEST(TStringTokenizer, SetTextSeparaDeNovoComOsMesmosDelimitadores) {
  TStringTokenizer t("|", "a|b|c");
  t.SetText("x;y|z");
  EXPECT_EQ(tokens(t), (std::vector<std::string>{"x;y", "z"}));
  t.SetText("");
  EXPECT_EQ(t.Count(), 1);
}

TEST(TStringTokenizer, IndiceForaDosLimites) {
  const TStringTokenizer t("|", "1|2");
  for (const int i : {-1, 2, 100}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(erroDe([&] { t.Token(i); }), "Invalid index");
    EXPECT_EQ(erroDe([&] { t.TokenAsInteger(i); }), "Invalid index");
  }
}

TEST(TStringTokenizer, TokenComoInteiro) {
  const TStringTokenizer t("|", " 42 |-7|\t12\r|+3|2147483647");
  EXPECT_EQ(t.TokenAsInteger(0), 42);
  EXPECT_EQ(t.TokenAsInteger(1), -7);
  EXPECT_EQ(t.TokenAsInteger(2), 12);
  EXPECT_EQ(t.TokenAsInteger(3), 3);
  EXPECT_EQ(t.TokenAsInteger(4), 2147483647);

  for (const char* ruim : {"", " ", "4x", "1.5", "1 2", "0x10", "2147483648"}) {
    SCOPED_TRACE(ruim);
    const TStringTokenizer r("|", ruim);
    EXPECT_EQ(erroDe([&] { r.TokenAsInteger(0); }), std::string("Invalid integer value:") + ruim);
  }
}

}  // namespace
}  // namespace store
