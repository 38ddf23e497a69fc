#include "store/calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "store/process_values.h"
#include "tests/support/temp_dir.h"

namespace store {
namespace {

namespace chr = std::chrono;

struct Data {
  int dia, mes, ano;
};

chr::year_month_day dataReal(std::uint16_t n) {
  return chr::year_month_day{chr::sys_days{chr::year{1899} / chr::December / 30} + chr::days{n}};
}

// Every day number decodes to a date that encodes back to it, and from
// 1 March 1900 on that date is the real one.
TEST(Calendario, DecodificaEInverteTodosOsDias) {
  for (int n = 1; n <= 65535; ++n) {
    std::uint16_t d, m, a;
    DecodificaData(static_cast<std::uint16_t>(n), d, m, a);
    ASSERT_EQ(CodificaData(d, m, a), n) << d << "/" << m << "/" << a;
    if (n < 61) continue;
    const auto real = dataReal(static_cast<std::uint16_t>(n));
    ASSERT_EQ(d, static_cast<unsigned>(real.day())) << n;
    ASSERT_EQ(m, static_cast<unsigned>(real.month())) << n;
    ASSERT_EQ(a, static_cast<int>(real.year())) << n;
  }
}

TEST(Calendario, DiasDeReferencia) {
  const struct {
    std::uint16_t n;
    Data data;
  } casos[] = {
      {1, {1, 1, 1900}},      {60, {29, 2, 1900}},   {61, {1, 3, 1900}},    {36526, {1, 1, 2000}},
      {36585, {29, 2, 2000}}, {36586, {1, 3, 2000}}, {65535, {4, 6, 2079}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.n);
    std::uint16_t d, m, a;
    DecodificaData(c.n, d, m, a);
    EXPECT_EQ(d, c.data.dia);
    EXPECT_EQ(m, c.data.mes);
    EXPECT_EQ(a, c.data.ano);
    EXPECT_EQ(CodificaData(d, m, a), c.n);
    EXPECT_EQ(MesDoDia(c.n), c.data.mes);
    EXPECT_EQ(DataParaDateTime(c.n), static_cast<double>(c.n));
  }
}

TEST(Calendario, AnosDeDoisDigitos) {
  EXPECT_EQ(CodificaData(1, 1, 0), 36526);
  EXPECT_EQ(CodificaData(1, 1, 0), CodificaData(1, 1, 2000));
  EXPECT_EQ(CodificaData(31, 12, 49), CodificaData(31, 12, 2049));
  EXPECT_EQ(CodificaData(1, 1, 50), CodificaData(1, 1, 1950));
  EXPECT_EQ(CodificaData(5, 3, 99), CodificaData(5, 3, 1999));
}

TEST(Calendario, DiaEMesNaoSaoValidados) {
  EXPECT_EQ(CodificaData(31, 2, 2001), CodificaData(3, 3, 2001));
  EXPECT_EQ(CodificaData(0, 3, 2000), CodificaData(29, 2, 2000));
}

TEST(Calendario, DiaDaSemanaSegueOCalendarioReal) {
  EXPECT_EQ(DiaDaSemana(36526), 5);  // 1 January 2000, a Saturday
  EXPECT_EQ(DiaDaSemana(0), 5);      // 30 December 1899, a Saturday
  EXPECT_EQ(DiaDaSemana(1), 6);
  EXPECT_EQ(DiaDaSemana(2), 0);
  for (int n = 0; n <= 65535; ++n) {
    const auto dia = static_cast<std::uint16_t>(n);
    const chr::weekday real{chr::sys_days{chr::year{1899} / chr::December / 30} + chr::days{n}};
    ASSERT_EQ(DiaDaSemana(dia), static_cast<int>(real.iso_encoding()) - 1) << n;
    ASSERT_EQ(DiaUtil(dia), DiaDaSemana(dia) < 5) << n;
  }
}

TEST(Calendario, SemanasEMeses) {
  const auto dia = [](int d, int m, int a) {
    return CodificaData(static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(a));
  };
  // 1 January 2000 is a Saturday; 3 January a Monday; 1 May 2000 a Monday.
  EXPECT_EQ(SegundaDaSemana(dia(1, 1, 2000)), dia(27, 12, 1999));
  EXPECT_EQ(SegundaDaSemana(dia(2, 1, 2000)), dia(27, 12, 1999));
  EXPECT_EQ(SegundaDaSemana(dia(3, 1, 2000)), dia(3, 1, 2000));
  EXPECT_EQ(SegundaDaSemana(dia(7, 1, 2000)), dia(3, 1, 2000));

  EXPECT_EQ(DiaUtilAnterior(dia(1, 1, 2000)), dia(31, 12, 1999));
  EXPECT_EQ(DiaUtilAnterior(dia(2, 1, 2000)), dia(31, 12, 1999));
  EXPECT_EQ(DiaUtilAnterior(dia(5, 1, 2000)), dia(5, 1, 2000));

  EXPECT_EQ(PrimeiroDiaUtilDoMes(dia(15, 1, 2000)), dia(3, 1, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMes(dia(31, 5, 2000)), dia(1, 5, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMesSeguinte(dia(15, 12, 1999)), dia(3, 1, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMesSeguinte(dia(20, 1, 2000)), dia(1, 2, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMesSeguinte(dia(30, 4, 2000)), dia(1, 5, 2000));
}

TEST(Calendario, TextoParaData) {
  const struct {
    const char* texto;
    std::uint16_t esperado;
  } casos[] = {
      {"5/3/99", CodificaData(5, 3, 1999)},
      {"5/3/2009", CodificaData(5, 3, 2009)},
      {"05/03/09", CodificaData(5, 3, 2009)},
      {"31/2/2001", CodificaData(3, 3, 2001)},
      {"4/6/2079", 65535},
      {"", 0},
      {"5/3", 0},
      {"5/3/99/1", 0},
      {"5//99", 0},
      {"a/3/99", 0},
      {"5/3/99 ", 0},
      {"5.3.99", 0},
      {"5/3/1.5", 0},
      {"-1/3/99", 0},
      {"5/3/70000", 0},      // does not fit a 16-bit year
      {"5/6/2079", 0},       // after the last day number
      {"1/1/1800", 0},       // before the first
      {"0005/003/2009", 0},  // longer than 12 characters
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(TextoParaData(c.texto), c.esperado);
  }
}

TEST(Calendario, HoraMinutoAtualVemDoRelogio) {
  platform::setClockSource([] { return platform::LocalDateTime{2001, 2, 3, 14, 5, 59}; });
  EXPECT_EQ(HoraMinutoAtual(), 1405);
  platform::setClockSource({});
}

TEST(Calendario, InicializacaoDefineHojeERotulos) {
  const auto rotulosOriginais = monthLabels;
  platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 3, 10, 0}; });
  initCalendar(true);
  EXPECT_EQ(Hoje, 36528);
  EXPECT_TRUE(HojeDiaUtil);
  const std::array<std::string, 12> letras = {"F", "G", "H", "J", "K", "M", "N", "Q", "U", "V", "X", "Z"};
  EXPECT_EQ(monthLabels, letras);

  platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 1, 10, 0}; });
  initCalendar(false);
  EXPECT_EQ(Hoje, 36526);
  EXPECT_FALSE(HojeDiaUtil);
  EXPECT_EQ(monthLabels[0], "Ja");
  EXPECT_EQ(monthLabels[11], "Dz");

  platform::setClockSource({});
  monthLabels = rotulosOriginais;
}

// Runs in a folder of its own, so that a FERIADOS.DAT written there is the one found.
class DiasUteis : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior_ = std::filesystem::current_path();
    std::filesystem::current_path(pasta_.path());
    forgetHolidays();
  }
  void TearDown() override {
    std::filesystem::current_path(anterior_);
    std::filesystem::remove(platform::configDir() / "feriados.dat");
    forgetHolidays();
  }

  lptest::TempDir pasta_;
  std::filesystem::path anterior_;
};

// 3 January 2000 is a Monday.
constexpr std::uint16_t kSegunda = 36528;

TEST_F(DiasUteis, SemFeriados) {
  const struct {
    std::uint16_t a, b;
    int esperado;
  } casos[] = {
      {kSegunda, kSegunda + 7, 5},                                         // Monday to the next Monday
      {kSegunda + 4, kSegunda + 7, 1},                                     // Friday to Monday
      {kSegunda + 7, kSegunda, 0},                                         // b before a
      {kSegunda, kSegunda, 0},         {kSegunda + 5, kSegunda + 6, 0},    // Saturday to Sunday
      {kSegunda, kSegunda + 4, 4},     {kSegunda - 1, kSegunda + 14, 11},  // Sunday to the Monday two weeks on
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    EXPECT_EQ(DiasUteisEntre(c.a, c.b), c.esperado);
  }
  EXPECT_TRUE(holidays().loaded);
  EXPECT_FALSE(holidays().fileFound);
}

TEST_F(DiasUteis, ConcordaComAContagemDiaADia) {
  for (std::uint16_t a = kSegunda; a < kSegunda + 7; ++a) {
    int conta = 0;
    for (std::uint16_t b = a; b < a + 40; ++b) {
      if (b > a && DiaUtil(b)) ++conta;
      ASSERT_EQ(DiasUteisEntre(a, b), conta) << a << ".." << b;
    }
  }
  EXPECT_EQ(DiasUteisEntre(65530, 65535), 3);
}

TEST_F(DiasUteis, FeriadosDoArquivoDescontam) {
  // Holidays on Monday 3 and Wednesday 5 January 2000, a Saturday holiday, a
  // repeat, Windows line ends and lines that are not numbers.
  pasta_.write("FERIADOS.DAT", "36528\r\nNatal\r\n36526\r\n36528\r\n 36530 \r\n70000\r\n\r\n");
  EXPECT_EQ(DiasUteisEntre(kSegunda - 3, kSegunda + 4), 3);
  EXPECT_EQ(DiasUteisEntre(kSegunda, kSegunda + 1), 1);      // a holiday on a is not in the span
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 0);      // on b it is
  EXPECT_EQ(DiasUteisEntre(kSegunda - 2, kSegunda - 1), 0);  // a Saturday holiday takes nothing
  EXPECT_TRUE(holidays().fileFound);
  EXPECT_EQ(holidays().days, (std::vector<std::uint16_t>{36526, 36528, 36530}));
}

TEST_F(DiasUteis, ListaLidaUmaSoVez) {
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 1);
  pasta_.write("FERIADOS.DAT", "36528\n");
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 1);
  forgetHolidays();
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 0);
}

TEST_F(DiasUteis, SoOsCemPrimeirosFeriados) {
  std::string linhas;
  for (int i = 0; i < 100; ++i) linhas += "1\n";
  pasta_.write("FERIADOS.DAT", linhas + "36528\n");
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 1);
  EXPECT_EQ(holidays().days, (std::vector<std::uint16_t>{1}));
}

TEST_F(DiasUteis, ArquivoNaPastaDeConfiguracaoEmQualquerCaixa) {
  std::string erro;
  ASSERT_TRUE(platform::writeFileAtomically(platform::configDir() / "feriados.dat", "36528\n", erro)) << erro;
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 0);

  // The current folder's file comes first.
  forgetHolidays();
  pasta_.write("Feriados.Dat", "36529\n");
  EXPECT_EQ(DiasUteisEntre(kSegunda - 1, kSegunda), 1);
  EXPECT_EQ(DiasUteisEntre(kSegunda, kSegunda + 1), 0);
}

}  // namespace
}  // namespace store
