/*
 * Tests a portfolio asset whose holdings, cash and quota count give its value per quota. The
 * fixture fixes the clock and points the log folder at a temporary directory. Helpers add
 * portfolios and quoted computed assets to the host's collection, and drainQueue runs the
 * recalculations those changes queue. Table-driven cases trace buys, sales, cash moves, dividends
 * and quotes into the stored totals. Later tests cover field addresses, holding lookups, copying,
 * self-holding cycles, the holding cap, the byte form, and the operations log with its write
 * failures.
 */
#include "terminal/portfolio/ativo_carteira.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/assets/ativo_calculado.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

class PortfolioTest : public FixedDayTest {
 protected:
  void SetUp() override {
    FixedDayTest::SetUp();
    host->dirMisc = (logs / "dados/misc/").string();  // parents made at the first entry
  }
  void TearDown() override {
    // File faults are set through static calls, so they are cleared before the host goes down and
    // cannot carry into the next test.
    platform::FileFaults::clear();
    FixedDayTest::TearDown();
  }
  // A portfolio in the collection whose quotas and cash are set directly.
  TAtivoCarteira& carteira(const std::string& code, double ncotas, double cash) {
    // adiciona takes ownership and hands back the stored asset. The quota and cash fields are set
    // directly, Recalcula then derives the totals from them, and draining runs whatever that
    // queued.
    auto* c = static_cast<TAtivoCarteira*>(host->adiciona(std::make_unique<TAtivoCarteira>(code, *host)));
    c->NCOTAS = ncotas;
    c->CASH = cash;
    c->Recalcula();
    host->drainQueue();
    return *c;
  }
  // Reads the whole file the portfolio names as its own log.
  std::string log(const TAtivoCarteira& p) const { return lptest::TempDir::read(p.ArquivoDeLogDaCarteira()); }

  // Temporary folder under which the log folder of each test is placed.
  lptest::TempDir logs{"logs"};
};

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Op {
  // Kind picks which call the driver loops make; Quote sets a computed asset's price instead of
  // acting on the portfolio.
  enum Kind { Buy, Sell, Cash, Dividend, Quote } kind;
  std::string code;
  double a = 0, b = 0, c = 0;  // price, quantity, brokerage; amount; quote
  // Marks an operation that must return false and leave an error text.
  bool refused = false;
};

// A holding reduced to what the cases compare, with defaulted equality so whole vectors compare at
// once.
struct Holding {
  std::string code;
  double quantidade, custoMedio, cotacao;
  bool operator==(const Holding&) const = default;
};

// Lets gtest print a mismatched holding readably.
std::ostream& operator<<(std::ostream& out, const Holding& h) {
  return out << h.code << " " << h.quantidade << " at " << h.custoMedio << " quoted " << h.cotacao;
}

TEST_F(PortfolioTest, OperationsKeepTheQuotaArithmetic) {
  // First case worked through: 1000 quotas and 1000 cash; buying 100 at 10 with brokerage 5 leaves
  // cash 1000 - 1000 - 5 = -5. The holding is valued at 100 × 10 = 1000 with cost 1000, so the
  // total is 995 and the quota is 995 / 1000 = 0.995.
  struct Case {
    const char* name;
    double ncotas, cash;
    std::vector<Op> ops;
    // Codes match without regard to case, and the holding keeps its first spelling. 100 at 10 plus
    // 100 at 12 makes 200 at an average of 11, valued at the quote 10, so cash of -1200 plus 2000
    // gives a total of 800.
    std::vector<Holding> papeis;
    // Second case: the sale of 50 at 12 adds 600 cash and a gain of 50 × 2 = 100, which comes off
    // the remaining cost of 500, leaving an average cost of 8. Cash moves buy or return quotas at
    // the current quota value, so 500 at 1.25 adds 400 quotas and -250 removes 200.
    double NCOTAS, CASH, VALPAP, CUSPAP, VALTOT, cota;
    // Set when a holding has no quoted asset, as for a short sale of a code not in the collection,
    // whose quote stays 0.
    bool indisponivel;
  } cases[] = {
      {"a new portfolio buys with brokerage",
       1000,
       1000,
       {{Op::Quote, "ABCD4", 10}, {Op::Buy, "ABCD4", 10, 100, 5}},
       {{"ABCD4", 100, 10, 10}},
       1000,
       -5,
       1000,
       1000,
       995,
       0.995,
       false},
      {"a sale lowers the average cost by the gain",
       1000,
       1000,
       {{Op::Quote, "ABCD4", 10}, {Op::Buy, "ABCD4", 10, 100}, {Op::Sell, "ABCD4", 12, 50}, {Op::Quote, "ABCD4", 12}},
       {{"ABCD4", 50, 8, 12}},
       1000,
       600,
       600,
       400,
       1200,
       1.2,
       false},
      {"selling the rest removes the holding",
       1000,
       1000,
       {{Op::Quote, "ABCD4", 10},
        {Op::Buy, "ABCD4", 10, 100},
        {Op::Sell, "ABCD4", 12, 50},
        {Op::Sell, "ABCD4", 12, 50}},
       {},
       1000,
       1200,
       0,
       0,
       1200,
       1.2,
       false},
      {"selling what is not held goes short at the price",
       1000,
       1000,
       {{Op::Sell, "XYZW3", 7, 10}},
       {{"XYZW3", -10, 7, 0}},
       1000,
       1070,
       0,
       -70,
       1070,
       1.07,
       true},
      {"cash keeps the quota value", 1000, 1250, {{Op::Cash, "", 500}}, {}, 1400, 1750, 0, 0, 1750, 1.25, false},
      {"cash at a quota value of 0 changes only the cash",
       1000,
       0,
       {{Op::Cash, "", 500}},
       {},
       1000,
       500,
       0,
       0,
       500,
       0.5,
       false},
      {"a withdrawal returns quotas", 1000, 1250, {{Op::Cash, "", -250}}, {}, 800, 1000, 0, 0, 1000, 1.25, false},
      {"a dividend raises the quota value",
       1000,
       1000,
       {{Op::Dividend, "", 100}},
       {},
       1000,
       1100,
       0,
       0,
       1100,
       1.1,
       false},
      {"without quotas the quote is the total", 0, 300, {}, {}, 0, 300, 0, 0, 300, 300, false},
      {"a quote revalues the holdings",
       1000,
       1000,
       {{Op::Quote, "ABCD4", 10}, {Op::Buy, "ABCD4", 10, 100}, {Op::Quote, "ABCD4", 11}},
       {{"ABCD4", 100, 10, 11}},
       1000,
       0,
       1100,
       1000,
       1100,
       1.1,
       false},
      {"codes differing in case are one holding",
       1000,
       1000,
       {{Op::Quote, "ABCD4", 10}, {Op::Buy, "abcd4", 10, 100}, {Op::Buy, "ABCD4", 12, 100}},
       {{"abcd4", 200, 11, 10}},
       1000,
       -1200,
       2000,
       2200,
       800,
       0.8,
       false},
      {"results that are not finite change nothing",
       1000,
       1000,
       {{Op::Quote, "ABCD4", 10},
        {Op::Buy, "ABCD4", 10, 100},
        {Op::Buy, "ABCD4", 1e308, 1e308, 0, true},
        {Op::Sell, "XYZW3", kInf, 1, 0, true},
        {Op::Cash, "", kInf, 0, 0, true},
        {Op::Dividend, "", std::nan(""), 0, 0, true}},
       {{"ABCD4", 100, 10, 10}},
       1000,
       0,
       1000,
       1000,
       1000,
       1,
       false},
  };
  // Each case gets its own portfolio name, since the collection and its quoted assets persist
  // across the cases of this test.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& p = carteira("CART" + std::to_string(++n), c.ncotas, c.cash);
    for (const auto& op : c.ops) {
      bool done = true;
      switch (op.kind) {
        case Op::Buy: done = p.Opera(0, op.code, op.a, op.b, op.c); break;
        case Op::Sell: done = p.Opera(1, op.code, op.a, op.b, op.c); break;
        case Op::Cash: done = p.MovimentaCaixa(op.a); break;
        case Op::Dividend: done = p.RegistraDividendo(op.code, op.a); break;
        case Op::Quote:
          // A quote changes a computed asset, and draining lets a portfolio that holds it pick up
          // the new price.
          quote(op.code, op.a);
          host->drainQueue();
          break;
      }
      // Accepted operations return true with an empty error text. Refused ones return false and
      // leave their reason, while the totals checked below stay as before.
      EXPECT_EQ(done, !op.refused) << op.code << " " << op.a;
      EXPECT_EQ(p.errorText().empty(), !op.refused) << p.errorText();
    }
    // Drains once more so any recalculation still queued has run before the totals are read.
    host->drainQueue();
    std::vector<Holding> papeis;
    for (const auto& h : p.Papeis) papeis.push_back({h.Codigo, h.Quantidade, h.CustoMedio, h.Cotacao});
    EXPECT_EQ(papeis, c.papeis);
    EXPECT_EQ(p.NCOTAS, c.NCOTAS);
    EXPECT_EQ(p.CASH, c.CASH);
    EXPECT_EQ(p.VALPAP, c.VALPAP);
    EXPECT_EQ(p.CUSPAP, c.CUSPAP);
    EXPECT_EQ(p.VALTOT, c.VALTOT);
    // With no quotas, ValorDaCota gives the total itself, as the case with 0 quotas and 300 cash
    // shows; otherwise it matches VALTOT / NCOTAS in these cases.
    EXPECT_EQ(p.ValorDaCota(), c.cota);
    EXPECT_EQ(p.Indisponivel(), c.indisponivel);
    // TemDados is the opposite of Indisponivel in every case here.
    EXPECT_EQ(p.TemDados(), !c.indisponivel);
  }
}

TEST_F(PortfolioTest, SpecialFieldsAnswerTheirNamesInAnyCase) {
  auto& p = carteira("CART1", 1000, 250);
  // A short sale of 10 at 5 with no quote adds 50 cash and a cost of -50, so the 1000 quotas see
  // VALTOT 300 and VALPAP 0.
  p.Opera(1, "XYZW3", 5, 10, 0);
  // An address puts the portfolio's id in the high 16 bits and the field number in the low bits;
  // NCOTAS answers 203 whatever the case of its name.
  const std::uint32_t id = std::uint32_t{p.Id()} << 16;
  EXPECT_EQ(host->EnderecoDoTexto("CART1.ncotas"), id | 203);
  EXPECT_EQ(host->EnderecoDoTexto("CART1.NCOTAS"), id | 203);
  // An unknown field name gives address 0.
  EXPECT_EQ(host->EnderecoDoTexto("CART1.ESPEC"), 0u);
  // A name must match as a whole: trailing characters, even after spaces, name no field.
  EXPECT_EQ(p.CampoEspecial("valtotXXXXXXXXXXX"), 0);
  EXPECT_EQ(p.CampoEspecial("VALTOT         X"), 0);
  const struct {
    const char* name;
    double value;
  } fields[] = {{"VALTOT", 300}, {"CUSPAP", -50}, {"NCOTAS", 1000}, {"VALPAP", 0}, {"cash", 300}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    // Status starts at -1 so the check shows that ValorDoEndereco set it to 0.
    int status = -1;
    EXPECT_EQ(host->ValorDoEndereco(host->EnderecoDoTexto(std::string("CART1.") + f.name), status), f.value);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(p.ValorEspecial(200), 0);
  EXPECT_EQ(p.ValorEspecial(206), 0);
  EXPECT_EQ(p.NomeDaFonte(), "Ativo Carteira");
  EXPECT_EQ(p.subtypeByte(), 7);
}

TEST_F(PortfolioTest, HoldingsAreFoundByCodeAndId) {
  quote("ABCD4", 10);
  quote("EFGH3", 20);
  auto& p = carteira("CART1", 1000, 1000);
  // One unit of each, so the holdings sit in buy order and EFGH3 is the second.
  p.Opera(0, "ABCD4", 10, 1, 0);
  p.Opera(0, "EFGH3", 20, 1, 0);
  const std::uint16_t efgh = host->findAsset("EFGH3")->Id();
  ASSERT_NE(p.PapelDoCodigo("EFGH3"), nullptr);
  EXPECT_EQ(p.PapelDoCodigo("EFGH3"), &p.Papeis[1]);
  EXPECT_EQ(p.PapelDoCodigo("efgh3"), nullptr);  // exact, as the window's lookups
  // Holdings carry the id of the asset their code resolved to; id 0 matches none here.
  EXPECT_EQ(p.PapelDoId(efgh), &p.Papeis[1]);
  EXPECT_EQ(p.PapelDoId(0), nullptr);
}

TEST_F(PortfolioTest, CopiaResolvesTheHoldingsAnew) {
  quote("ABCD4", 10);
  auto& from = carteira("CART1", 500, 200);
  // The source buys 30 ABCD4 at 8 with brokerage 2, then goes short 5 XYZW3, which has no asset.
  from.Opera(0, "ABCD4", 8, 30, 2);
  from.Opera(1, "XYZW3", 4, 5, 0);
  from.setTextoEspecialAtivo("Minha carteira");
  TAtivoCarteira copy("", *host);
  // Copying from a portfolio takes the name, special text, totals and holdings, then resolves each
  // holding's id against the collection. ABCD4 gets the computed asset's id and its quote 10,
  // while XYZW3 stays at id 0.
  copy.Copia(from);
  EXPECT_EQ(copy.Nome(), "CART1");
  EXPECT_EQ(copy.TextoEspecialAtivo(), "Minha carteira");
  ASSERT_EQ(copy.Papeis.size(), 2u);
  EXPECT_EQ(copy.Papeis[0].IdAtivo, host->findAsset("ABCD4")->Id());
  EXPECT_EQ(copy.Papeis[0].Cotacao, 10);
  EXPECT_EQ(copy.Papeis[0].CustoMedio, 8);
  EXPECT_EQ(copy.Papeis[1].Quantidade, -5);
  EXPECT_EQ(copy.Papeis[1].IdAtivo, 0);
  // Member pointers check the five stored totals in one loop.
  for (auto field : {&TAtivoCarteira::NCOTAS, &TAtivoCarteira::CASH, &TAtivoCarteira::VALTOT, &TAtivoCarteira::VALPAP,
                     &TAtivoCarteira::CUSPAP})
    EXPECT_EQ(copy.*field, from.*field);
  EXPECT_EQ(copy.ValorDaCota(), from.ValorDaCota());

  // Any other asset gives only the asset part.
  TAtivoCalculado other("FORM1");
  other.NovoValor(3);
  // From any other asset only the common asset part is copied. The name changes and ValorDaCota
  // reads back the copied value 3, while the holdings and quotas stay.
  copy.Copia(other);
  EXPECT_EQ(copy.Nome(), "FORM1");
  EXPECT_EQ(copy.ValorDaCota(), 3);
  EXPECT_EQ(copy.Papeis.size(), 2u);
  EXPECT_EQ(copy.NCOTAS, 500);
}

TEST_F(PortfolioTest, APortfolioCannotHoldItself) {
  auto& a = carteira("CARTA", 100, 100);
  auto& b = carteira("CARTB", 100, 100);
  auto& c = carteira("CARTC", 100, 100);
  EXPECT_FALSE(a.Opera(0, "CARTA", 1, 1, 0));
  EXPECT_EQ(a.errorText(), "Carteira não pode conter a si mesma");
  // Buying 10 units at 1 leaves cash 90 in both CARTA and CARTB.
  ASSERT_TRUE(a.Opera(0, "CARTB", 1, 10, 0));
  ASSERT_TRUE(b.Opera(0, "CARTC", 1, 10, 0));
  // CARTA holds CARTB, which holds CARTC, so CARTC buying CARTA in any case would close a cycle;
  // it is refused and CARTC's cash and holdings stay unchanged.
  EXPECT_FALSE(c.Opera(0, "carta", 1, 1, 0));
  EXPECT_TRUE(c.Papeis.empty());
  EXPECT_EQ(c.CASH, 100);

  // A quote at the bottom climbs to the top and the queue ends.
  c.MovimentaCaixa(0);
  // CARTC's total becomes 100 + 100 = 200 over 100 quotas, a quota of 2. CARTB values its 10 units
  // at 2, giving 90 + 20 = 110 and a quota of 1.1, which becomes CARTA's quote for CARTB. The
  // small drain count shows the updates stop at the top.
  c.RegistraDividendo("", 100);
  EXPECT_LT(host->drainQueue(), 10);
  EXPECT_EQ(b.Papeis[0].Cotacao, 2);
  EXPECT_EQ(b.VALTOT, 110);
  EXPECT_EQ(a.Papeis[0].Cotacao, 1.1);

  // A cycle met when resolving streamed holdings leaves the holding unresolved.
  auto streamed = [this](const std::string& code, const std::string& holds) {
    TAtivoCarteira p(code, *host);
    p.Papeis.push_back({0, holds, 1, 1, 0});
    store::MemoryStream s;
    p.Store(s);
    s.seek(0);
    return static_cast<TAtivoCarteira*>(host->adiciona(std::make_unique<TAtivoCarteira>(s, *host)));
  };
  auto* self = streamed("CARTD", "CARTD");
  ASSERT_NE(self, nullptr);
  // CARTD holds itself, so it keeps the holding unresolved and reports no data.
  EXPECT_EQ(self->Papeis[0].IdAtivo, 0);
  EXPECT_TRUE(self->Indisponivel());
  auto* f = streamed("CARTF", "CARTG");  // no such asset yet
  auto* g = streamed("CARTG", "CARTF");
  ASSERT_NE(g, nullptr);
  // CARTG finds CARTF, which exists by then; CARTF resolved nothing at its own read because CARTG
  // did not yet exist.
  EXPECT_EQ(g->Papeis[0].IdAtivo, f->Id());
  // Setup resolves CARTF's holdings again; CARTG now exists but holds CARTF, so that holding stays
  // at id 0.
  f->Setup();
  EXPECT_EQ(f->Papeis[0].IdAtivo, 0);
  EXPECT_TRUE(f->Indisponivel());
  EXPECT_LT(host->drainQueue(), 20);
}

TEST_F(PortfolioTest, TheThousandthHoldingIsTheLast) {
  auto& p = carteira("CART1", 1000, 1000);
  // Each buy of a new code adds one holding, up to kMaxPapeis.
  for (int i = 0; i < TAtivoCarteira::kMaxPapeis; ++i) ASSERT_TRUE(p.Opera(0, "C" + std::to_string(i), 1, 1, 0));
  // One more code is refused, and the count appears in the error text.
  EXPECT_FALSE(p.Opera(0, "C1000", 1, 1, 0));
  EXPECT_EQ(p.errorText(), "Carteira com 1000 ativos");
  EXPECT_TRUE(p.Opera(1, "C999", 1, 1, 0));  // a holding sold out makes room
  EXPECT_TRUE(p.Opera(0, "C1000", 1, 1, 0));
  // The full portfolio goes through the host's writer and reader, so a stream with exactly the
  // maximum count is accepted.
  store::MemoryStream s;
  host->writeAsset(s, p);
  s.seek(0);
  const auto back = host->readAsset(s);
  EXPECT_EQ(static_cast<TAtivoCarteira&>(*back).Papeis.size(), 1000u);
}

// The calculated asset's part of a fresh "CART1": name field, 15 values of
// layout 2 and no text, day 0, every value 0.
std::string calculatedPart() {
  return std::string(
             "\x05"
             "CART1") +
         std::string(10, '\0') + std::string("\x0f\x02\x00\x00", 4) + std::string(2 + 15 * 8, '\0');
}

std::string goldenPortfolio() {
  using namespace std::string_literals;
  return calculatedPart() + "\x02\x00\x00\x00"s +                                    // two holdings
         "\x05\x00\x00\x00"s + "ABCD4" + "\x00\x00\x00\x00\x00\x00\x59\x40"s +       // 100
         "\x00\x00\x00\x00\x00\x00\x25\x40"s +                                       // 10.5
         "\x00\x00\x00\x00"s + "\x00\x00\x00\x00\x00\x00\x08\xc0"s +                 // empty, -3
         "\x00\x00\x00\x00\x00\x00\xd0\x3f"s +                                       // 0.25
         "\x00\x00\x00\x00\x00\x40\x8f\x40"s + "\x00\x00\x00\x00\x00\x00\x14\xc0"s;  // 1000, -5
}

TEST_F(PortfolioTest, StreamFormRoundTrips) {
  TAtivoCarteira p("CART1", *host);
  p.Papeis.push_back({0, "ABCD4", 100, 10.5, 0});
  p.Papeis.push_back({0, "", -3, 0.25, 0});
  p.NCOTAS = 1000;
  p.CASH = -5;
  store::MemoryStream written;
  // Store writes the exact expected bytes, including the holding with an empty code.
  p.Store(written);
  EXPECT_EQ(written.bytes(), goldenPortfolio());

  store::MemoryStream golden(goldenPortfolio());
  TAtivoCarteira read(golden, *host);
  // The reader consumes the whole stream, leaving nothing behind for a following record.
  EXPECT_EQ(golden.position(), golden.bytes().size());
  EXPECT_EQ(read.Nome(), "CART1");
  EXPECT_EQ(read.subtypeByte(), 7);
  ASSERT_EQ(read.Papeis.size(), 2u);
  EXPECT_EQ(read.Papeis[0].Codigo, "ABCD4");
  EXPECT_EQ(read.Papeis[0].Quantidade, 100);
  EXPECT_EQ(read.Papeis[0].CustoMedio, 10.5);
  EXPECT_EQ(read.Papeis[1].Codigo, "");
  EXPECT_EQ(read.Papeis[1].CustoMedio, 0.25);
  EXPECT_EQ(read.NCOTAS, 1000);
  EXPECT_EQ(read.CASH, -5);
  // VALTOT is not read from the stream; it stays 0 until the portfolio is recalculated.
  EXPECT_EQ(read.VALTOT, 0);

  // Through the host's registry by class name, then into the collection.
  store::MemoryStream named;
  host->writeAsset(named, read);
  named.seek(0);
  auto* added = static_cast<TAtivoCarteira*>(host->adiciona(host->readAsset(named)));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->className(), "TAtivoCarteira");
  // Once in the collection, the totals are recomputed: cost is 100 × 10.5 plus -3 × 0.25 = 1050 -
  // 0.75. Neither code has a quoted asset, so the portfolio has no data.
  EXPECT_EQ(added->CUSPAP, 1050 - 0.75);
  EXPECT_TRUE(added->Indisponivel());
}

TEST_F(PortfolioTest, BrokenStreamsAreRefused) {
  using namespace std::string_literals;
  const std::string head = calculatedPart();
  // Sixteen trailing zero bytes keep the stream long enough that each refusal comes from the
  // damaged field rather than from the stream ending.
  const std::string tail(16, '\0');
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"negative count", head + "\xff\xff\xff\xff"s + tail},
      {"1001 holdings", head + "\xe9\x03\x00\x00"s + tail},
      {"code past the end", head + "\x01\x00\x00\x00"s + "\xff\xff\xff\x7f"s + "ABCD4" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store::MemoryStream s(c.bytes);
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception
    // type.
    EXPECT_THROW(
        {
          try {
            TAtivoCarteira p(s, *host);
          } catch (const store::EStoreError& e) {
            EXPECT_STREQ(e.what(), "Carteira inválida.");
            throw;
          }
        },
        store::EStoreError);
  }
  // Cut anywhere after the calculated asset's part.
  const std::string golden = goldenPortfolio();
  // Every prefix from the end of the calculated part to one byte short of the whole must fail with
  // the same message, so a stream cut inside any field is refused rather than read short.
  for (std::size_t size = head.size(); size < golden.size(); ++size) {
    store::MemoryStream s(golden.substr(0, size));
    try {
      TAtivoCarteira p(s, *host);
      ADD_FAILURE() << "read " << size << " bytes";
    } catch (const store::EStoreError& e) {
      EXPECT_STREQ(e.what(), "Carteira inválida.") << size;
    }
  }
  // A negative code length is an empty code.
  store::MemoryStream negative(head + "\x01\x00\x00\x00"s + "\xfb\xff\xff\xff"s + std::string(32, '\0'));
  // The 32 zero bytes give that holding its two numbers, then the quotas and the cash.
  EXPECT_EQ(TAtivoCarteira(negative, *host).Papeis.at(0).Codigo, "");
}

using namespace std::string_literals;

// The fixed clock in the user's short date, as each entry starts.
constexpr const char* kStamp = "07/01/2024 14:30:00";

TEST_F(PortfolioTest, EachOperationAppendsItsLogLine) {
  quote("ABCD4", 10);
  auto& p = carteira("CART1", 1000, 1000);
  const struct {
    Op op;
    std::string line;  // Windows-1252
  } cases[] = {
      {{Op::Buy, "ABCD4", 25.5, 100, 10}, "Compra;ABCD4; 100; 25.5; 10"},
      {{Op::Sell, "abcd4", 12, 50, 0.1}, "Venda;abcd4; -50; 12; 0.1"},
      {{Op::Sell, "XYZW3", 1e-7, 3}, "Venda;XYZW3; -3; 1e-07; 0"},
      {{Op::Cash, "", 500}, "Adi\xe7\xe3o no caixa;500"},
      {{Op::Cash, "", 0}, "Adi\xe7\xe3o no caixa;0"},
      {{Op::Cash, "", -0.25}, "Retirada de caixa;-0.25"},
      {{Op::Dividend, "ABCD4", 1.0 / 3}, "Dividendo;ABCD4;0.333333333333333"},
      {{Op::Dividend, "", 7}, "Dividendo;;7"},
  };
  // The log opens with a header naming the portfolio and the stamp, written when the file is made.
  // Each operation then adds the stamp, a colon and its line, all ending in CR LF.
  std::string expected =
      "Log de opera\xe7\xf5"
      "es - Carteira CART1 - iniciado em "s +
      kStamp + "\r\n";
  // Sales log the quantity as negative and keep the code as typed. Numbers print with up to 15
  // significant digits, so 1/3 gives 0.333333333333333 and 1e-7 gives 1e-07. A cash move of 0
  // counts as an addition.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    bool done = false;
    switch (c.op.kind) {
      case Op::Buy: done = p.Opera(0, c.op.code, c.op.a, c.op.b, c.op.c); break;
      case Op::Sell: done = p.Opera(1, c.op.code, c.op.a, c.op.b, c.op.c); break;
      case Op::Cash: done = p.MovimentaCaixa(c.op.a); break;
      case Op::Dividend: done = p.RegistraDividendo(c.op.code, c.op.a); break;
      case Op::Quote: break;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(p.errorText(), "");
    expected += kStamp + ":"s + c.line + "\r\n";
    EXPECT_EQ(log(p), expected);
  }
  // The file sits in dirMisc, named after the portfolio code with a .LOG suffix.
  EXPECT_EQ(p.ArquivoDeLogDaCarteira(), logs / "dados/misc/CART1.LOG");
  // The folder made for the log is open to its owner only.
  EXPECT_EQ(std::filesystem::status(logs / "dados/misc").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(PortfolioTest, ARefusedOperationLogsNothing) {
  auto& p = carteira("CART1", 1000, 1000);
  ASSERT_TRUE(p.Opera(0, "ABCD4", 10, 10, 0));
  const std::string before = log(p);
  // A line end in a code would forge log lines.
  EXPECT_FALSE(p.Opera(0, "ABCD4\r\n07/01/2024 14:30:00:Compra;X", 1, 1, 0));
  EXPECT_EQ(p.errorText(), "C\u00f3digo inv\u00e1lido");
  // Empty codes and sixteen-character codes are refused as well.
  EXPECT_FALSE(p.Opera(0, "", 1, 1, 0));
  EXPECT_FALSE(p.Opera(0, "ABCDEFGHIJKLMNOP", 1, 1, 0));
  EXPECT_FALSE(p.RegistraDividendo("AB\nCD", 5));
  EXPECT_EQ(p.errorText(), "C\u00f3digo inv\u00e1lido");
  // The self-holding, the non-finite price, cash and dividend are refused too, and no refusal
  // writes to the log.
  EXPECT_FALSE(p.Opera(0, "CART1", 1, 1, 0));
  EXPECT_FALSE(p.Opera(1, "ABCD4", kInf, 1, 0));
  EXPECT_FALSE(p.MovimentaCaixa(kInf));
  EXPECT_FALSE(p.RegistraDividendo("", std::nan("")));
  EXPECT_EQ(log(p), before);
  // Only the first buy, 10 at 10, moved the cash.
  EXPECT_EQ(p.CASH, 900);
}

TEST_F(PortfolioTest, AnExistingLogIsAppendedToWhateverItsCase) {
  auto& p = carteira("CART1", 1000, 1000);
  std::filesystem::create_directories(logs / "dados/misc");
  // The existing file's name differs in case from the one the portfolio would make.
  const auto old = logs.write("dados/misc/cart1.log", "linha antiga\r\n");
  ASSERT_TRUE(p.MovimentaCaixa(100));
  EXPECT_EQ(p.ArquivoDeLogDaCarteira(), old);
  EXPECT_EQ(lptest::TempDir::read(old), "linha antiga\r\n"s + kStamp + ":Adi\xe7\xe3o no caixa;100\r\n");
  // The log is found without regard to case, so no second file appears.
  EXPECT_FALSE(std::filesystem::exists(logs / "dados/misc/CART1.LOG"));
}

TEST_F(PortfolioTest, ALogThatCannotBeWrittenIsReportedAndTheOperationStands) {
  auto& p = carteira("CART1", 1000, 1000);
  const std::string path = (logs / "dados/misc/CART1.LOG").string();
  {
    SCOPED_TRACE("a new log");
    // The first write to the new file fails. The cash still moves, the error text reports the lost
    // log line, and no partial file is left.
    platform::FileFaults::failWritesAfter("CART1.LOG", 0);
    EXPECT_TRUE(p.MovimentaCaixa(100));
    EXPECT_EQ(p.CASH, 1100);
    EXPECT_NE(p.errorText().find("Log de opera\u00e7\u00f5es n\u00e3o gravado"), std::string::npos) << p.errorText();
    EXPECT_FALSE(std::filesystem::exists(path));
    platform::FileFaults::clear();
  }
  // With faults cleared, the next operation makes the log and empties the error text.
  ASSERT_TRUE(p.MovimentaCaixa(100));
  EXPECT_EQ(p.errorText(), "");
  const std::string written = log(p);
  // An existing log fails either at opening or on its first write. The buy still stands, the error
  // names the file, and the log keeps its earlier content.
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "an existing log that does not open" : "an existing log that takes no bytes");
    if (opens)
      platform::FileFaults::failWriteOpens("CART1.LOG");
    else
      platform::FileFaults::failWritesAfter("CART1.LOG", 0);
    EXPECT_TRUE(p.Opera(0, "ABCD4", 1, 1, 0));
    EXPECT_NE(p.errorText().find(path), std::string::npos) << p.errorText();
    platform::FileFaults::clear();
    EXPECT_EQ(log(p), written);
  }
  {
    SCOPED_TRACE("a folder that cannot be made");
    // A plain file named arquivo sits where the path needs a directory, so the folder cannot be
    // made.
    logs.write("arquivo", "");
    host->dirMisc = (logs / "arquivo/misc").string();
    EXPECT_TRUE(p.RegistraDividendo("", 1));
    // Cash so far is 1000 + 100 + 100, less the two buys of 1 at 1, plus the dividend of 1.
    EXPECT_EQ(p.CASH, 1200 - 2 + 1);
    EXPECT_NE(p.errorText().find("arquivo/misc"), std::string::npos) << p.errorText();
  }
}

}  // namespace
}  // namespace terminal
