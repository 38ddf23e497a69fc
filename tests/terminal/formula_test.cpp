/*
 * Checks TFormula, which compiles formula text into a postfix program and evaluates it against
 * quotes, LP history files and DDE variables. Each case checks the value, message or numeric error
 * code the formula reports. It also checks the formula's stream form, the host's formula
 * collection, which recomputes on quote messages, and TAtivoFormula, an asset whose value is a
 * formula. FixedDayTest fixes the day (kSunday) and the clock; SetUp points the host's LP
 * directory at a temporary directory so LP references read the files written there.
 */
#include "terminal/formulas/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/assets/terminal_codes.h"
#include "terminal/dde/dde_transport.h"
#include "terminal/formulas/ativo_formula.h"
#include "terminal/formulas/w_formula.h"
#include "tests/store/lp_fixture.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

class FormulaTest : public FixedDayTest {
 protected:
  void SetUp() override {
    FixedDayTest::SetUp();
    // LP references resolve against this directory, so each run sees only the files it writes.
    host->dirLPs = dir.path().string();
  }

  lptest::TempDir dir;
};

// Joins n copies of part with joint between them: repeat("1", 3, "+") is "1+1+1". An n of 0 or
// less gives an empty string.
std::string repeat(const std::string& part, int n, const std::string& joint = "") {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? joint : "") + part;
  return out;
}

// A value, or the message the formula answers.
using Outcome = std::variant<double, std::string>;

// A compile failure yields MensagemInterpretacao. A compiled formula that fails to evaluate yields
// MensagemCalculo. Otherwise the value is returned, and PegaValor must report 0.
Outcome outcome(TFormula& f) {
  if (!f.InterpretaECalcula()) return f.Interpretada() ? f.MensagemCalculo() : f.MensagemInterpretacao();
  double v = 0;
  EXPECT_EQ(f.PegaValor(v), 0);
  return v;
}

// Two doubles match within 1e-12 scaled by the larger of 1 and |want|. Any other pairing is
// compared exactly, so a value where a message is expected fails.
void expectOutcome(const Outcome& got, const Outcome& want) {
  if (std::holds_alternative<double>(want) && std::holds_alternative<double>(got)) {
    const double w = std::get<double>(want), g = std::get<double>(got);
    EXPECT_NEAR(g, w, 1e-12 * std::max(1.0, std::fabs(w)));
  } else {
    EXPECT_EQ(got, want);
  }
}

// The clock is fixed at 870 minutes, which is 14.5 hours, and @HOJE is the date number kSunday.
// "2^3^2" = 64 shows left-to-right powers, (2^3)^2. "-2^2" fails because the minus applies before
// the power. "@ROUND(2.5)+@ROUND(3.5)/10" = 2 + 0.4 shows halves rounding to even.
TEST_F(FormulaTest, TextsGiveTheirValueOrTheirMessage) {
  quote("ABCD4", 10);
  quote("WXYZ3", 8);
  // Nine levels of "1+(" still evaluate to 9; ten overflow the value stack and report "(STK)". In
  // the same way, 31 terms are accepted and 32 are refused.
  const std::string nested9 = repeat("1+(", 8) + "1" + repeat(")", 8);
  const std::string nested10 = repeat("1+(", 9) + "1" + repeat(")", 9);
  // "10%-5" reads as 0.1 - 5 = -4.9, since "%" closes its operand; "10%5" needs an operator.
  // "ABCD4.ULT*2+WXYZ3.ULT/4-1" = 20 + 2 - 1 = 21, and a bare "ABCD4" reads the same last price.
  // Twenty parentheses compile; the 21st overflows the operator stack.
  const struct {
    std::string text;
    Outcome want;
  } cases[] = {
      {"2+3*4", 14.0},
      {"2^3^2", 64.0},
      {"10%", 0.1},
      {"-3+5", 2.0},
      {"-2^2", "Exp de num negativo"},
      {"@IF(1>2,10,20)", 20.0},
      {"@IF(2>1,10,20)", 10.0},
      {"@HOJE-1", double{kSunday - 1}},
      {"@HOJE(1)", "Operator expected."},
      {"2(3)", "Operator expected."},
      {"2 3", "Erro na fórmula "},
      {"1/0", "Divisão por 0"},
      {"@SQRT(-4)", "Raíz quadrada de número negativo"},
      {"@LN(0)", "Overflow em cálculo"},
      {"1+", "Erro na fórmula (STK)"},
      {"(1+2", "Extra ("},
      {"1+2)", "Extra ) in formula"},
      {"@ABS5", "( esperado"},
      {"@XYZ(1)", "função ilegal:@XYZ"},
      {"@XYZ(1)+2 3", "Erro na fórmula "},
      {"1E3", 1000.0},
      {"1.2.3", "Número inválido:1.2.3"},
      {"", "Fórmula não interpretada"},
      // "%" ends its operand; prefix operators wait for theirs.
      {"10%-5", -4.9},
      {"10%5", "Operator expected."},
      {"2^10%*10", std::pow(2, 0.1) * 10},
      {"5+--3", 8.0},
      {"5+-@ABS(3)", 2.0},
      {"-@ABS(3)", -3.0},
      {"@ABS(1,2)", "Erro na fórmula (STK)"},
      {"1E308+1E308", "Overflow em cálculo"},
      {"1E300*1E300", "Overflow em cálculo"},
      {"2^1000", "Overflow em cálculo"},
      {"@EXP(89)", "Overflow em cálculo"},
      {"@ROUND(2.5)+@ROUND(3.5)/10", 2.4},
      {"@TRUNC(-2.7)", -2.0},
      {"@COS(1E30)+@SIN(0)", 0.0},
      {"@MINUTO+@HORA", 870 + 14.5},
      {"@MEM", 0.0},
      {"@DCOR(@HOJE-3)", -3.0},
      {"@DUTEIS(@HOJE+7)", 5.0},
      {"@DUTEIS(-1)", "Data inválida"},
      {"\"25/12/2023\"", static_cast<double>(store::TextoParaData("25/12/2023"))},
      {"\"1/2\"", "Data inválida:1/2"},
      {"1=1#0>0<1", 0.0},
      {"ABCD4.ULT*2+WXYZ3.ULT/4-1", 21.0},
      {"ABCD4+1", 11.0},
      {"ABCD9.ULT", "Variável desconhecida:ABCD9.ULT"},
      {"1;2", "Erro na fórmula;"},
      {repeat("1", 31, "+"), 31.0},
      {repeat("1", 32, "+"), "Termos demais na fórmula"},
      {nested9, 9.0},
      {nested10, "Erro na fórmula (STK)"},
      {repeat("(", 20) + "1" + repeat(")", 20), 1.0},
      {repeat("(", 21) + "1" + repeat(")", 21), "Op Stack Erro 1("},
      // 100 tokens: every one of them reaches the program.
      {"1" + repeat("%", 99), 1e-198},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case compiles a fresh formula, so no state carries over from the previous text.
    TFormula f(c.text, host.get());
    expectOutcome(outcome(f), c.want);
  }
}

// The LP file holds Monday, Tuesday, Thursday and Friday of one week. References name a day and an
// optional field, accept a lowercase code, a path prefix or a ".LP" suffix, and report a missing
// day, file, date or field type with the reference's text.
TEST_F(FormulaTest, LpReferencesAreReadAtCompileTime) {
  // Monday 1 to Friday 5 January 2024, without Wednesday.
  lptest::writeLp(dir / "ABCD4.LP", lptest::LpContent({lptest::lpDay(kSunday - 6, 9, 11, 8, 10, 100),
                                                       lptest::lpDay(kSunday - 5, 10, 13, 10, 12, 200),
                                                       lptest::lpDay(kSunday - 3, 11, 12, 9.5f, 10.5f, 400),
                                                       lptest::lpDay(kSunday - 2, 12, 14, 11, 13, 500)}));
  const struct {
    std::string text;
    Outcome want;
  } cases[] = {
      {"ABCD4[0]", 13.0},  // Sunday reads Friday
      {"ABCD4[-1,MAX]", 14.0},
      {"ABCD4[2,VOL]", 500.0},
      {"abcd4[5,ABE]", 10.0},
      {"ABCD4[1/1/2024,DIA]", double{kSunday - 6}},
      {"C:\\DADOS\\ABCD4[0,MIN]", 11.0},
      {"ABCD4.LP[0]+1", 14.0},
      {"ABCD4[4]", "Registro de dia inexistente:ABCD4[4]"},
      {"NADA[0]", "Arquivo Inexistente:NADA[0]"},
      {"ABCD4[1/2]", "Data inválida:ABCD4[1/2]"},
      {"ABCD4[X]", "Data inválida:ABCD4[X]"},
      {"ABCD4[70000]", "Data inválida:ABCD4[70000]"},
      {"ABCD4[0,XYZ]", "Tipo inválido:ABCD4[0,XYZ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TFormula f(c.text, host.get());
    expectOutcome(outcome(f), c.want);
  }
  // Later evaluations keep the value read at compile time.
  TFormula f("ABCD4[0]", host.get());
  ASSERT_TRUE(f.InterpretaECalcula());
  std::filesystem::remove(dir / "ABCD4.LP");
  EXPECT_TRUE(f.Calcula());
  EXPECT_EQ(f.Valor(), 13);
  EXPECT_FALSE(f.TemTermoZerado());
}

// "PLANILHA|FOLHA1!A1" is a DDE term: service, topic and item. Until data arrives the term cannot
// be evaluated; after "3" arrives the formula gives 3 × 10 = 30.
TEST_F(FormulaTest, QuoteAndServerTermsFollowTheirSources) {
  fake->servers.insert({"planilha", "folha1"});
  auto& a = quote("ABCD4", 10);
  TFormula f("PLANILHA|FOLHA1!A1*ABCD4.ULT", host.get());
  ASSERT_TRUE(f.Interpreta()) << f.MensagemInterpretacao();
  EXPECT_FALSE(f.Calcula());
  EXPECT_EQ(f.MensagemCalculo(), "Referência a var. DDE ilegal");

  // Sends the cell's value on conversation 1, the conversation the term opened, and pumps so the
  // variable takes it.
  fake->deliver(1, "A1", kFormatText, "3");
  host->pump();
  ASSERT_TRUE(f.Calcula());
  EXPECT_EQ(f.Valor(), 30);
  // UsaCotacao answers only for message type 1 carrying this asset's Id, and UsaVarDDE only for
  // type 11 carrying the variable's id.
  EXPECT_TRUE(f.UsaCotacao(store::makeMessage(1, a.Id())));
  EXPECT_FALSE(f.UsaCotacao(store::makeMessage(1, static_cast<std::uint16_t>(a.Id() + 1))));
  // Registering the same reference again is expected to return the id the formula already uses.
  const std::uint16_t variable = host->ddeVars().CadastraVarDDE("PLANILHA|FOLHA1!A1");
  EXPECT_TRUE(f.UsaVarDDE(store::makeMessage(11, variable)));
  EXPECT_FALSE(f.UsaVarDDE(store::makeMessage(11, static_cast<std::uint16_t>(variable + 1))));

  // A lost conversation takes its variables: the term answers error 8 again.
  fake->serverEnds(1);
  host->pump();
  EXPECT_FALSE(f.Calcula());
  EXPECT_EQ(f.ErroCalculo(), 8);
  EXPECT_EQ(f.Valor(), 30);

  // A gone asset answers error 7.
  TFormula g("ABCD4.ULT", host.get());
  ASSERT_TRUE(g.InterpretaECalcula());
  host->remove(&a);
  EXPECT_FALSE(g.Calcula());
  EXPECT_EQ(g.MensagemCalculo(), "Referência a cotação inexistente");

  // A reference the variables refuse (over 30 characters).
  TFormula h("PLANILHA|FOLHA1!ABCDEFGHIJKLMNOP", host.get());
  EXPECT_FALSE(h.Interpreta());
  EXPECT_EQ(h.MensagemInterpretacao(), "Var DDE ilegal:PLANILHA|FOLHA1!ABCDEFGHIJKLMN");
}

// Evaluation folds constants and quotes into the operation that takes them;
// each form reads as the plain postfix program does, gone assets included.
TEST_F(FormulaTest, FoldedOperandsEvaluateAsThePlainProgram) {
  // The comparisons are exact, so the folded forms must reproduce plain evaluation bit for bit.
  // ZERO3 holds a quote of 0, which marks its term as zero, and TemTermoZerado reports it.
  auto& a = quote("ABCD4", 10.3);
  quote("WXYZ3", 0.7);
  auto& zero = quote("ZERO3", 1);
  zero.NovoValor(0);
  const double x = 10.3, y = 0.7;
  const struct {
    std::string text;
    double want;
    bool zeroTerm;
  } values[] = {
      {"1+ABCD4.ULT", 1 + x, false},
      {"ABCD4.ULT*2-1", x * 2 - 1, false},
      {"ABCD4.ULT-WXYZ3.ULT", x - y, false},
      {"WXYZ3.ULT/ABCD4.ULT", y / x, false},
      // By a power of two through its reciprocal, by anything else by division.
      {"ABCD4.ULT/4", x / 4, false},
      {"ABCD4.ULT/0.125", x / 0.125, false},
      {"ABCD4.ULT/49", x / 49, false},
      {"WXYZ3.ULT/0.1", y / 0.1, false},
      {"WXYZ3.ULT/0.0009765625", y / 0.0009765625, false},
      {"(ABCD4.ULT+1)/-8", (x + 1) / -8, false},
      {"@IF(ABCD4.ULT>WXYZ3.ULT,ABCD4.ULT,0)", x, false},
      {"@IF(ABCD4.ULT<WXYZ3.ULT,ABCD4.ULT,0)", 0, false},
      {"@IF(ZERO3.ULT,1,2)", 2, true},
      {"ZERO3.ULT*3+ABCD4.ULT", x, true},
  };
  for (const auto& c : values) {
    SCOPED_TRACE(c.text);
    TFormula f(c.text, host.get());
    ASSERT_TRUE(f.InterpretaECalcula()) << f.MensagemInterpretacao() << " / " << f.MensagemCalculo();
    EXPECT_EQ(f.Valor(), c.want);
    EXPECT_EQ(f.TemTermoZerado(), c.zeroTerm);
  }

  // Overflow and division checks still see both operands.
  const struct {
    std::string text;
    std::int32_t error;
  } errors[] = {
      {"ABCD4.ULT/0", 1},
      {"ABCD4.ULT/(WXYZ3.ULT-WXYZ3.ULT)", 1},
      {"ABCD4.ULT/0." + std::string(40, '0') + "1", 2},
      {"ABCD4.ULT*1E300", 2},
      {"(0-ABCD4.ULT)^0.5", 5},
  };
  for (const auto& c : errors) {
    SCOPED_TRACE(c.text);
    TFormula f(c.text, host.get());
    ASSERT_TRUE(f.Interpreta()) << f.MensagemInterpretacao();
    EXPECT_FALSE(f.Calcula());
    EXPECT_EQ(f.ErroCalculo(), c.error);
  }

  // A full stack takes no tenth value, yet the term is read for its zero mark.
  TFormula full(repeat("1+(", 9) + "ZERO3.ULT" + repeat(")", 9), host.get());
  EXPECT_FALSE(full.InterpretaECalcula());
  EXPECT_EQ(full.ErroCalculo(), 4);
  EXPECT_TRUE(full.TemTermoZerado());

  // Once ABCD4 is gone, every form that reads it answers error 7.
  std::vector<std::unique_ptr<TFormula>> formulas;
  for (const char* text : {"ABCD4.ULT", "1+ABCD4.ULT", "ABCD4.ULT*2", "WXYZ3.ULT-ABCD4.ULT", "ABCD4.ULT-WXYZ3.ULT",
                           "@IF(ABCD4.ULT>1,2,0)"}) {
    formulas.push_back(std::make_unique<TFormula>(text, host.get()));
    ASSERT_TRUE(formulas.back()->InterpretaECalcula()) << text;
  }
  // Removing the asset turns every formula that reads it into error 7, with the term marked zero,
  // whatever form its evaluation took.
  host->remove(&a);
  for (const auto& f : formulas) {
    SCOPED_TRACE(f->PegaTexto());
    EXPECT_FALSE(f->Calcula());
    EXPECT_EQ(f->ErroCalculo(), 7);
    EXPECT_TRUE(f->TemTermoZerado());
  }
}

// Store always writes 101 bytes, a length byte and up to 100 characters; longer text is cut to
// 100. Loading uppercases nothing by itself; the text comes back as stored, plus a "~" marker and
// with ErroCalculo at -1.
TEST_F(FormulaTest, StreamKeepsTheTextOnly) {
  const struct {
    std::string text;
    std::string back;
  } cases[] = {
      {"abcd4.ult*2", "ABCD4.ULT*2~"},
      {repeat("1", 100), repeat("1", 100) + "~"},  // the marker comes back on loading
      {repeat("2", 120), repeat("2", 100) + "~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TFormula f(c.text, host.get());
    store::MemoryStream s;
    f.Store(s);
    EXPECT_EQ(s.bytes().size(), 101u);
    s.seek(0);
    TFormula back(s, host.get());
    EXPECT_EQ(back.PegaTexto(), c.back);
    EXPECT_EQ(back.ErroCalculo(), -1);
  }
  std::string bytes(101, '1');
  // A length byte of 101 exceeds the 100-character limit, so reading throws EStoreError.
  bytes[0] = 101;
  store::MemoryStream tooLong(bytes);
  EXPECT_THROW(TFormula(tooLong, host.get()), store::EStoreError);
}

// CriaFormula returns 0 for text that does not compile and a nonzero id otherwise.
TEST_F(FormulaTest, CollectionRecomputesAndAnnouncesEachChangeOnce) {
  auto& a = quote("ABCD4", 10);
  auto& formulas = host->formulas();
  EXPECT_EQ(formulas.CriaFormula("@XYZ(1)"), 0);
  EXPECT_EQ(formulas.CriaFormula("1+("), 0);
  const std::uint16_t n = formulas.CriaFormula("abcd4.ult*2");
  ASSERT_NE(n, 0);
  const std::uint16_t clock = formulas.CriaFormula("@MINUTO");
  drain();

  std::int32_t code = 0;
  EXPECT_EQ(formulas.FormulaValue(n, code), 20);
  EXPECT_EQ(code, 0);
  // Each quote change must announce FormulaChanged once. Repeating 11 announces nothing, because
  // the value did not change.
  for (const auto& [v, announcements] : {std::pair{11.0, 1}, {11.0, 0}, {12.0, 1}}) {
    a.NovoValor(v);
    std::vector<std::uint32_t> heard;
    // Keeps draining until the queue is empty, since handling one message can post more, such as
    // FormulaChanged.
    while (store::IMsgQueue().pending() > 0) {
      for (std::uint32_t m : drain()) {
        heard.push_back(m);
        formulas.DistribuiMensagem(m);
      }
    }
    EXPECT_EQ(std::count(heard.begin(), heard.end(), store::makeMessage(imsg::FormulaChanged, n)), announcements) << v;
    EXPECT_EQ(formulas.FormulaValue(n, code), 2 * v);
  }
  // Through the host's pump too.
  a.NovoValor(13);
  host->pump();
  EXPECT_EQ(formulas.FormulaValue(n, code), 26);

  // TrocaFormula keeps the id. "1/0" then yields value 0 with code 1, while an unknown id returns
  // 0 and reports code -2, as does a destroyed one.
  EXPECT_EQ(formulas.TrocaFormula(n, "1/0"), n);
  EXPECT_EQ(formulas.FormulaValue(n, code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(formulas.TrocaFormula(999, "1"), 0);
  EXPECT_EQ(formulas.FormulaValue(999, code), 0);
  EXPECT_EQ(code, -2);
  formulas.DestroiFormula(n);
  formulas.FormulaValue(n, code);
  EXPECT_EQ(code, -2);
  EXPECT_EQ(formulas.FormulaValue(clock, code), 870);
}

// TAtivoFormula has subtype 2, its description is the formula text, and Valor(1) is the formula's
// value. It is unavailable only while a quote term reads zero; the literal 0 in @IF does not
// count.
TEST_F(FormulaTest, FormulaAssetFollowsItsTermsAndTellsZeroTerms) {
  auto& x = quote("ABCD4", 5);
  auto* asset = static_cast<TAtivoFormula*>(
      host->adiciona(std::make_unique<TAtivoFormula>("SPREAD", "@IF(ABCD4.ULT>0,ABCD4.ULT,0)", *host)));
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->subtypeByte(), 2);
  EXPECT_EQ(asset->DescricaoDaBase(), "@IF(ABCD4.ULT>0,ABCD4.ULT,0)");
  EXPECT_EQ(asset->Valor(1), 5);
  EXPECT_FALSE(asset->Indisponivel());  // the literal 0 is no quote

  x.NovoValor(7);
  host->pump();
  EXPECT_EQ(asset->Valor(1), 7);
  x.NovoValor(0);
  host->pump();
  EXPECT_TRUE(asset->Indisponivel());
  x.NovoValor(8);
  host->pump();
  EXPECT_FALSE(asset->Indisponivel());
  EXPECT_EQ(asset->Valor(1), 8);

  // PoeFormula recomputes at once: 8 × 10 = 80 without a pump.
  asset->PoeFormula("ABCD4.ULT*10");
  EXPECT_EQ(asset->Valor(1), 80);

  store::MemoryStream s;
  host->writeAsset(s, *asset);
  s.seek(0);
  const auto back = host->readAsset(s);
  EXPECT_EQ(back->className(), "TAtivoFormula");
  // The stream keeps only the text, which comes back with the "~" marker appended on loading.
  EXPECT_EQ(dynamic_cast<TAtivoFormula&>(*back).Formula().PegaTexto(), "ABCD4.ULT*10~");
  EXPECT_EQ(s.position(), s.bytes().size());
}

}  // namespace
}  // namespace terminal
