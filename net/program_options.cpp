/*
 * Builds the program's option table from fixed defaults and then fills in each value. Macros of
 * the form <%Name%> are replaced from other options, DirLPs may come from the LP folder the user
 * chose, and stored registry strings override everything. instance makes one shared table at its
 * first call, and forgetInstance drops it so the next lookup reads again. SetValue writes to the
 * registry before it changes the value in memory. lpServerAddress checks the LP server address
 * that downloads use.
 */
#include "net/program_options.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/case_fold.h"
#include "platform/registry.h"
#include "store/settings.h"

namespace net {
namespace {

constexpr const char* kConfigurationError =
    "Erro na configura\u00e7\u00e3o VOR\\DirLPs.\nO programa n\u00e3o est\u00e1 corretamente instalado";

// Order matters. The constructor sets DirIni through options_.front(), and Values are expanded in
// table order. A macro can therefore only use an option listed above it; a reference to a later
// option gets that option's still empty Value.
std::vector<TNqProgramOption> definedOptions() {
  const std::string home = "<%Home%>";
  const std::string agency = home + "/ruduzovovuzirod/";
  return {
      {"Diretorios", "DirIni", "", true, "Diret\u00f3rio incial do programa", ""},
      {"Diretorios", "DirLPs", "<%DirIni%>LPs/", false, "Diret\u00f3rio default de s\u00e9ries LP (de longo prazo)",
       ""},
      {"Diretorios", "DirSIDs", "<%DirIni%>SIDs/", false,
       "Diret\u00f3rio default de s\u00e9ries SID  (Intraday, mantidas pelo usu\u00e1rio)", ""},
      {"Diretorios", "DirTempSIDs", "<%DirIni%>TempSIDs/", false, "Diret\u00f3rio de SIDs tempor\u00e1rias", ""},
      {"Diretorios", "DirHtml", "<%DirIni%>html/", false, "Diret\u00f3rio default de arquivos para internet", ""},
      {"Diretorios", "DirMisc", "<%DirIni%>misc/", false, "Diret\u00f3rio parea outros arquivos do Wex", ""},
      {"Ferramentas", "LPForge", "<%DirIni%>lpforge", false, "Ferramenta de edi\u00e7\u00e3o de s\u00e9ries LP", ""},
      {"URLs", "Home", kMakerWebServer, true, "Servidor web da Quorvel", ""},
      {"URLs", "vor.end", home + "/download/vor.end", false, "Local da Tabela de Endere\u00e7os (para download)", ""},
      {"URLs", "VOR\\LPs", home + "/lp/?plain", false, "Diret\u00f3rio web de s\u00e9ries LP (para download)", ""},
      {"URLs", "VOR\\SIDs", home + "/sids/?plain", false, "Diret\u00f3rio web de s\u00e9ries SID  (para download)", ""},
      {"URLs", "VOR\\SIDSrv", kIntradayServer, false, "Servidor de SIDs compactadas", ""},
      {"URLs", "VOR\\DirLPs", home + "/lp/", false, "Host/dir/ de s\u00e9ries LP", ""},
      {"URLs", "DetalhesAtivo", agency + "bolsa.asp?", false, "Local para detalhes de ativo ", ""},
      {"URLs", "CodeFinder", home + "/scripts/cadativo.isa/code?", false, "Busca c\u00f3digos de ativos por palavra",
       ""},
      {"URLs", "LivroCompleto", agency + "livrodeofertas/livrodeofertas_prg.asp?", false,
       "Link p/ pag. do livro de ofertas (snapshot)", ""},
      {"URLs", "Variacoes", agency + "variacoes/variacoes_prg.asp?", false, "Link p/ p\u00e1g. de varia\u00e7\u00f5es",
       ""},
      {"URLs", "Cadeia", agency + "opcoes/opcoes_prg.asp?", false, "Link p/ pag. de cadeia de ofertas ou contratos",
       ""},
      {"URLs", "Info", agency + "fundamental_prg.asp?", false,
       "Link p/ pag com Informa\u00e7\u00f5es fundamentais e outras", ""},
      {"URLs", "TimesTrades", agency + "timestrades/fr_times_prg.asp?", false, "Link p/ pag. de times and trades", ""},
      {"URLs", "Maiores", home + "/bovespa/maiores.asp", false,
       "Link p/maiores altas, maiores baixas e mais negociadas", ""},
      {"URLs", "MaisNegociadas", home + "/bovespa/negociadas.asp", false, "Papeis mais negociados", ""},
      {"URLs", "Composicao", agency + "composicao.asp?", false, "Composi\u00e7\u00e3o do Indice", ""},
  };
}

}  // namespace

TNqProgramOptions::TNqProgramOptions() : options_(definedOptions()) {
  const auto key = platform::RegistryKey::open(kProgramOptionsKey);
  if (key) {
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    if (!cwd.empty() && cwd.back() != '/') cwd += '/';
    // DirIni is the current folder with a final '/', and only when the program's key exists. If
    // current_path fails, cwd is "" and the default stays empty.
    options_.front().Default = cwd;
  }
  // For example, with DirIni "/opt/app/", the DirLPs default "<%DirIni%>LPs/" expands to
  // "/opt/app/LPs/".
  for (auto& option : options_) option.Value = expanded(option.Default);
  // Unless DirLPs is set, the LP files are where the user keeps them, not below the current folder.
  if (const std::string chosen = store::chosenLpDirectory(); !chosen.empty())
    for (auto& option : options_)
      if (option.Name == "DirLPs") option.Value = chosen;
  // Without the key there are no overrides. With it, any non-empty stored string replaces the
  // computed value as it is, with no macro expansion.
  if (!key) return;
  for (auto& option : options_)
    if (const auto stored = key->readString(option.Name); stored && !stored->empty()) option.Value = *stored;
}

namespace {
std::unique_ptr<TNqProgramOptions> g_options;
}

TNqProgramOptions& TNqProgramOptions::instance() {
  // Created at the first call and kept until forgetInstance.
  if (!g_options) g_options = std::make_unique<TNqProgramOptions>();
  return *g_options;
}

void TNqProgramOptions::forgetInstance() { g_options.reset(); }

// The name is compared without regard to letter case, in a linear scan where the first match wins.
const TNqProgramOption* TNqProgramOptions::find(std::string_view name) const {
  for (const auto& option : options_)
    if (platform::equalsIgnoreCase(option.Name, name)) return &option;
  return nullptr;
}

// Each pass replaces the first "<%Name%>" with the named option's Value. Example: "<%DirIni%>LPs/"
// has start 0 and end 8, so 10 characters become "/opt/app/". Expansion stops and leaves the rest
// as it is in three cases: no "<%" remains, the "%>" is missing, or the name is not an option.
std::string TNqProgramOptions::expanded(std::string value) const {
  for (std::size_t from = 0;;) {
    const auto start = value.find("<%", from);
    if (start == std::string::npos) return value;
    const auto end = value.find("%>", start + 2);
    if (end == std::string::npos) return value;
    const TNqProgramOption* named = find(std::string_view(value).substr(start + 2, end - start - 2));
    if (!named) return value;
    // An option naming itself would never end: its own text stays.
    if (named->Value.find("<%" + named->Name + "%>") != std::string::npos) return value;
    value.replace(start, end + 2 - start, named->Value);
    // The scan restarts from the beginning, so a macro inside a substituted value is expanded too.
    from = 0;
  }
}

std::string TNqProgramOptions::Value(std::string_view name) const {
  if (const TNqProgramOption* option = find(name)) return option->Value;
  // This line is reached only when the table has no option by this name.
  if (platform::equalsIgnoreCase(name, "VOR\\DirLPs")) return std::string(kMakerWebServer) + "/lp/";
  return {};
}

// A read-only or unknown name fails before the registry is touched. The stored write comes first,
// and the in-memory Value changes only after it succeeds, so a failed write leaves the option as
// it was.
bool TNqProgramOptions::SetValue(std::string_view name, std::string_view value, std::string& error) {
  auto it = std::find_if(options_.begin(), options_.end(),
                         [&](const TNqProgramOption& o) { return platform::equalsIgnoreCase(o.Name, name); });
  if (it == options_.end() || it->ReadOnly) {
    error = "Op\u00e7\u00e3o " + std::string(name) + " n\u00e3o pode ser alterada";
    return false;
  }
  auto key = platform::RegistryKey::create(kProgramOptionsKey, error);
  if (!key) return false;
  if (!key->writeString(it->Name, value)) {
    error = key->errorText();
    return false;
  }
  it->Value = value;
  return true;
}

std::string lpServerAddress(const std::string& configured, std::string& error) {
  std::string lower = configured.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool http = lower.rfind("http://", 0) == 0;
  const bool https = lower.rfind("https://", 0) == 0;
  if (!http && !https) {
    error = kConfigurationError;
    return {};
  }
  const std::size_t authority = http ? 7 : 8;
  const auto pathStart = configured.find('/', authority);
  const std::string host =
      configured.substr(authority, pathStart == std::string::npos ? std::string::npos : pathStart - authority);
  // An empty host, or one holding a blank, a line break or a backslash, gets the configuration
  // error and "".
  if (host.empty() || host.find_first_of(" \t\r\n\\") != std::string::npos) {
    error = kConfigurationError;
    return {};
  }
  std::string address = configured;
  if (const auto at = host.rfind('@'); at != std::string::npos) address.erase(authority, at + 1);
  if (pathStart == std::string::npos || address.back() != '/') address += '/';
  return address;
}

}  // namespace net
