#include "store/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "store/process_values.h"
#include "store/store_error.h"

namespace store {
namespace {

constexpr const char* kChaveDeTeste = "Software\\Quorvel\\settings_test";
constexpr const char* kChaveLpbulk = "Software\\Quorvel\\lpbulk";

// Runs against the real registry and profile files of the test's private
// configuration folder, and puts back the process-wide values it changes.
class Configuracoes : public ::testing::Test {
 protected:
  void SetUp() override {
    limpa();
    ChaveDoPrograma = kChaveDeTeste;
  }
  void TearDown() override {
    limpa();
    ChaveDoPrograma = salvos_.chave;
    DiretorioLP = salvos_.diretorio;
    VirgulaDecimal = salvos_.virgula;
    monthLabels = salvos_.rotulos;
    Hoje = salvos_.hoje;
    HojeDiaUtil = salvos_.hojeUtil;
    platform::setClockSource({});
  }

  static void limpa() {
    platform::deleteRegistryKey(kChaveDeTeste);
    platform::deleteRegistryKey(kChaveLpbulk);
    std::filesystem::remove(platform::profilePath(platform::Profile::Windows));
  }
  static void perfil(const char* secao, const char* chave, const char* valor) {
    std::string error;
    ASSERT_TRUE(platform::writeProfileString(platform::Profile::Windows, secao, chave, valor, error)) << error;
  }
  static void diretorioNoRegistroDoLpbulk(const char* valor) {
    auto chave = platform::RegistryKey::create(kChaveLpbulk);
    ASSERT_TRUE(chave);
    ASSERT_TRUE(chave->writeString("DiretorioSeriesLP", valor));
  }

  struct {
    std::string chave = ChaveDoPrograma, diretorio = DiretorioLP;
    bool virgula = VirgulaDecimal;
    std::array<std::string, 12> rotulos = monthLabels;
    std::uint16_t hoje = Hoje;
    bool hojeUtil = HojeDiaUtil;
  } salvos_;
};

TEST(ChaveDoPrograma, NomeDoExecutavelAteOPrimeiroPonto) {
  const struct {
    const char* executavel;
    const char* chave;
  } casos[] = {
      {"/usr/bin/lpbulk", "Software\\Quorvel\\lpbulk"},
      {"./lpforge", "Software\\Quorvel\\lpforge"},
      {"lpsheet", "Software\\Quorvel\\lpsheet"},
      {"/opt/q/lp.bulk.exe", "Software\\Quorvel\\lp"},
      {"C:\\PROG\\lpcharts.exe", "Software\\Quorvel\\lpcharts"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.executavel);
    EXPECT_EQ(programKeyFor(c.executavel), c.chave);
  }
}

TEST(ChaveDoPrograma, NomeVazioImpedeOInicio) {
  for (const char* executavel : {"", "/usr/bin/", ".lpbulk"}) {
    SCOPED_TRACE(executavel);
    try {
      programKeyFor(executavel);
      ADD_FAILURE() << "no error";
    } catch (const EStoreError& e) {
      EXPECT_STREQ(e.what(), "DWexRegistry.GetVORKeyPath - AppName vazio!!");
    }
  }
}

TEST_F(Configuracoes, TextosNoRegistro) {
  std::string erro;
  EXPECT_EQ(LeTextoRegistro("Ultimo"), "");  // no key yet
  ASSERT_TRUE(GravaTextoRegistro("Ultimo", "PETR4 ação", erro)) << erro;
  EXPECT_EQ(LeTextoRegistro("Ultimo"), "PETR4 ação");
  EXPECT_EQ(LeTextoRegistro("ultimo"), "PETR4 ação");  // names ignore case
  EXPECT_EQ(LeTextoRegistro("Outro"), "");
  ASSERT_TRUE(GravaRealRegistro("Fator", 2.5, erro)) << erro;
  EXPECT_EQ(LeTextoRegistro("Fator"), "");  // another type reads as missing
}

TEST_F(Configuracoes, ReaisNoRegistroComoOitoBytes) {
  std::string erro;
  EXPECT_EQ(LeRealRegistro("Fator", -1.0), -1.0);  // no key yet
  const double terco = 1.0 / 3.0;
  ASSERT_TRUE(GravaRealRegistro("Fator", terco, erro)) << erro;
  EXPECT_EQ(LeRealRegistro("Fator", 0.0), terco);

  const auto chave = platform::RegistryKey::open(kChaveDeTeste);
  ASSERT_TRUE(chave);
  EXPECT_EQ(chave->valueType("Fator"), platform::RegistryType::Binary);
  EXPECT_EQ(chave->readBinary("Fator")->size(), 8u);

  ASSERT_TRUE(GravaTextoRegistro("Texto", "2.5", erro)) << erro;
  EXPECT_EQ(LeRealRegistro("Texto", 7.0), 7.0);
  auto escrita = platform::RegistryKey::create(kChaveDeTeste);
  ASSERT_TRUE(escrita->writeBinary("Curto", std::string("\x01\x02\x03\x04", 4)));
  EXPECT_EQ(LeRealRegistro("Curto", 7.0), 7.0);
  EXPECT_EQ(LeRealRegistro("Ausente", 7.0), 7.0);
}

TEST_F(Configuracoes, ChaveDoPerfil) {
  const struct {
    const char* valor;  // nullptr: the key is absent
    bool antes, depois;
  } casos[] = {
      {"true", false, true},   {"True", false, true},  {"TRUE", false, true},
      {"1", true, false},      {"TRUE ", true, false}, {"falso", true, false},
      {nullptr, false, false}, {nullptr, true, true},  {"", true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << (c.valor ? c.valor : "(absent)") << " " << c.antes);
    limpa();
    if (c.valor) perfil("ZODE", "LetrasDoMercado", c.valor);
    bool flag = c.antes;
    LeChavePerfil("LetrasDoMercado", flag);
    EXPECT_EQ(flag, c.depois);
  }
  perfil("ZODE", "DiretorioSeriesLP", "/dados/lps");
  EXPECT_EQ(LeTextoPerfil("DiretorioSeriesLP"), "/dados/lps");
  EXPECT_EQ(LeTextoPerfil("Ausente"), "");
}

TEST(CompletaNomeComDiretorio, NomesCaminhosECaminhosAntigos) {
  const std::string longo(120, 'A');
  const struct {
    const char* nome;
    const char* diretorio;
    std::string esperado;
  } casos[] = {
      {"ABCD4", "/lps", "/lps/ABCD4.LP"},
      {"ABCD4", "/lps/", "/lps/ABCD4.LP"},
      {"ABCD4", "", "ABCD4.LP"},
      {"ABCD4.TXT", "/lps", "/lps/ABCD4.TXT"},
      {"D:\\X\\ABCD4", "/lps", "/lps/ABCD4.LP"},
      {"C:\\DADOS.V2\\ABCD4", "/lps", "/lps/ABCD4.LP"},
      {"/home/u/.local/ABCD4", "/lps", "/home/u/.local/ABCD4.LP"},
      {"sub/ABCD4.lp", "/lps", "sub/ABCD4.lp"},
      {longo.c_str(), "/lps", "/lps/" + longo + ".LP"},  // never cut
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(CompletaNomeComDiretorio(c.nome, ".LP", c.diretorio), c.esperado);
  }
}

TEST_F(Configuracoes, DiretorioLPDoRegistro) {
  const std::string pastaDoFabricante = (platform::homeDir() / "quorvel" / "LPs").string() + "/";
  const std::string longo = "/" + std::string(70, 'd');
  const struct {
    const char* valor;
    std::string esperado;
  } casos[] = {
      {"/dados/lps", "/dados/lps/"},
      {"/dados/lps/", "/dados/lps/"},
      {"", ""},
      {"c:\\quorvel\\LPs\\", pastaDoFabricante},
      {longo.c_str(), longo + "/"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    diretorioNoRegistroDoLpbulk(c.valor);
    InicializaPrograma("/usr/bin/lpbulk", LpDirectorySource::Registry);
    EXPECT_EQ(ChaveDoPrograma, kChaveLpbulk);
    EXPECT_EQ(DiretorioLP, c.esperado);
  }
  platform::deleteRegistryKey(kChaveLpbulk);
  InicializaPrograma("/usr/bin/lpbulk", LpDirectorySource::Registry);
  EXPECT_EQ(DiretorioLP, "");
}

TEST_F(Configuracoes, DiretorioLPDoPerfilSemCorte) {
  const std::string longo = "/" + std::string(70, 'd');
  perfil("ZODE", "DiretorioSeriesLP", longo.c_str());
  diretorioNoRegistroDoLpbulk("/outro");
  InicializaPrograma("lpcharts", LpDirectorySource::Profile);
  EXPECT_EQ(DiretorioLP, longo + "/");
}

TEST_F(Configuracoes, VirgulaDecimalDoPerfil) {
  const struct {
    const char* sDecimal;  // nullptr: absent, so the locale of the tests ("C") decides
    bool esperado;
  } casos[] = {{",", true}, {", ", false}, {".", false}, {nullptr, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sDecimal ? c.sDecimal : "(absent)");
    limpa();
    if (c.sDecimal) perfil("intl", "sDecimal", c.sDecimal);
    VirgulaDecimal = !c.esperado;
    InicializaPrograma("lpforge", LpDirectorySource::Registry);
    EXPECT_EQ(VirgulaDecimal, c.esperado);
  }
}

TEST_F(Configuracoes, InicioDefineLetrasEHoje) {
  platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 3, 9, 30}; });
  perfil("ZODE", "LetrasDoMercado", "True");
  InicializaPrograma("lpsheet", LpDirectorySource::Registry);
  EXPECT_EQ(monthLabels[0], "F");
  EXPECT_EQ(monthLabels[11], "Z");
  EXPECT_EQ(Hoje, 36528);
  EXPECT_TRUE(HojeDiaUtil);

  perfil("ZODE", "LetrasDoMercado", "1");
  InicializaPrograma("lpsheet", LpDirectorySource::Registry);
  EXPECT_EQ(monthLabels[0], "Ja");
}

TEST_F(Configuracoes, DefineDiretorioLPGuardaNoRegistro) {
  std::string erro;
  ChaveDoPrograma = kChaveLpbulk;
  EXPECT_TRUE(setLpDirectory("/novo/lps", erro)) << erro;
  EXPECT_EQ(DiretorioLP, "/novo/lps/");
  EXPECT_EQ(LeTextoRegistro("DiretorioSeriesLP"), "/novo/lps/");
  InicializaPrograma("lpbulk", LpDirectorySource::Registry);
  EXPECT_EQ(DiretorioLP, "/novo/lps/");

  EXPECT_TRUE(setLpDirectory("", erro)) << erro;
  EXPECT_EQ(DiretorioLP, "");
  EXPECT_EQ(LeTextoRegistro("DiretorioSeriesLP"), "");
}

TEST_F(Configuracoes, EscritasQueFalhamRespondemFalso) {
  std::string erro;
  ChaveDoPrograma = kChaveLpbulk;
  ASSERT_TRUE(setLpDirectory("/antigo", erro)) << erro;
  platform::FileFaults::failRenames(platform::registryFilePath().filename().string());
  EXPECT_FALSE(GravaTextoRegistro("Ultimo", "x", erro));
  EXPECT_FALSE(GravaRealRegistro("Fator", 1.0, erro));
  EXPECT_FALSE(setLpDirectory("/novo", erro));
  EXPECT_NE(erro.find(platform::registryFilePath().filename().string()), std::string::npos) << erro;
  platform::FileFaults::clear();
  EXPECT_EQ(DiretorioLP, "/novo/");  // this run uses it even so
  EXPECT_EQ(LeTextoRegistro("DiretorioSeriesLP"), "/antigo/");
  EXPECT_EQ(LeTextoRegistro("Ultimo"), "");
}

}  // namespace
}  // namespace store
