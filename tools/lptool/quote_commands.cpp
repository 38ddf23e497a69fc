/*
 * Implements two lptool commands. quote-server runs a QuoteSimulator on the local sockets and
 * steps it each time its descriptors wake poll or the quote interval ends. quotes builds a
 * TerminalHost over a LocalDdeTransport and a SimulatedBroadcastLink, registers each argument as
 * an address or a reference, and pumps and ticks the host. When the run ends, quotes prints one
 * tab-separated line per argument. Both loops run until the signal handler sets g_stop, and quotes
 * also stops at its --seconds limit. Bad options end through parse() or usage(); runtime failures
 * return kFailure.
 */
#include "tools/lptool/quote_commands.h"

#include <poll.h>
#include <signal.h>

#include <QCommandLineParser>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <optional>

#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "store/series/imsg_queue.h"
#include "terminal/assets/terminal_codes.h"
#include "terminal/dde/local_dde_transport.h"
#include "terminal/host/terminal_host.h"
#include "terminal/host/wex_imsg_dispatcher.h"
#include "terminal/simulator/quote_simulator.h"
#include "terminal/simulator/simulated_broadcast_link.h"
#include "tools/lptool/command_options.h"

namespace lptool {
namespace {

// Exit status for a run that started but failed, such as an unreadable file, a simulator that
// would not start, or a value left missing.
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// The signal handler is the only writer and both command loops read it, so it is a volatile
// sig_atomic_t.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// SIGINT and SIGTERM end the loops; poll returns early on them.
void catchStopSignals() {
  // The value-initialized struct leaves sa_flags at zero and the mask empty, so only sa_handler is
  // set.
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Nobody answers boxes here: their texts go to standard error.
class StandardErrorDialogs : public platform::Dialogs {
 public:
  void showMessage(platform::MessageKind, const std::string& caption, const std::string& text) override {
    std::cerr << "lptool: " << caption << ": " << text << "\n";
  }
  // Whatever the buttons and the default, the answer is Answer::None, so callers always see that
  // no choice was made.
  platform::Answer ask(platform::MessageKind, const std::string&, const std::string& text,
                       const std::vector<platform::Answer>&, platform::Answer) override {
    std::cerr << "lptool: " << text << "\n";
    return platform::Answer::None;
  }
  void beep() override {}
  // Every file and text prompt behaves as if cancelled: nullopt, or an empty list.
  std::optional<std::string> openFileName(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::vector<std::string> openFileNames(const platform::FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileName(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> directoryName(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<std::string> askText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// Accepts only integers from 1 to 86400000. For example, "1000" gives 1000, while "0", "-5", "abc"
// and 86400001 give nullopt.
std::optional<long> positiveNumber(const QString& text) {
  const auto n = platform::parseInt(text.toStdString());
  if (!n || *n <= 0 || *n > 86400000) return std::nullopt;
  return static_cast<long>(*n);
}

// Reads the file and parses it; false after saying why on standard error.
template <typename Parse>
bool readAndParse(const QString& file, Parse parse) {
  const std::string path = file.toStdString();
  std::string bytes, error;
  // A read failure prints only the error from readWholeFile, while a parse failure below is
  // prefixed with the path.
  if (!platform::readWholeFile(path, bytes, error)) {
    std::cerr << "lptool: " << error << "\n";
    return false;
  }
  if (!parse(bytes, error)) {
    std::cerr << "lptool: " << path << ": " << error << "\n";
    return false;
  }
  return true;
}

using Clock = std::chrono::steady_clock;

// The poll result is ignored, and callers recheck the clock and g_stop after it returns. With no
// descriptors, the call just sleeps for the timeout.
void waitForInput(const std::vector<int>& fds, int milliseconds) {
  std::vector<pollfd> p;
  for (int fd : fds) p.push_back({fd, POLLIN, 0});
  poll(p.data(), p.size(), milliseconds);
}

int quoteServer(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Simula os servidores de cotações dos fornecedores nas conexões locais até receber SIGINT ou SIGTERM.\n"
      "Sem --script, serve todos os serviços e tópicos da tabela de fornecedores e envia novas cotações\n"
      "a cada intervalo. Com --script, serve os serviços do roteiro e envia só os seus pacotes, um por\n"
      "linha: SERVIÇO|TÓPICO|ITEM|FORMATO|DADOS (ITEM \"*\" vale para qualquer item; FORMATO text,\n"
      "xltable ou outra palavra). Cada pacote sai uma vez, na ordem do arquivo, para as conversas que\n"
      "pediram o seu item.");
  const QCommandLineOption dir("dir", "pasta das conexões (padrão: a pasta do usuário)", "PASTA");
  const QCommandLineOption script("script", "roteiro de pacotes", "ARQUIVO");
  const QCommandLineOption interval("interval", "milissegundos entre as cotações (padrão 1000)", "MS", "1000");
  parser.addOptions({dir, script, interval});
  if (const auto done = parse(parser, arguments)) return *done;
  if (!parser.positionalArguments().isEmpty()) return usage("quote-server não recebe argumentos");
  // The interval is checked before the script is read, so a bad --interval fails without touching
  // any file.
  const auto every = positiveNumber(parser.value(interval));
  if (!every) return usage("--interval deve ser um número positivo de milissegundos");

  std::vector<terminal::ScriptPacket> packets;
  // packets stays empty without --script. A parse failure returns before any socket is opened.
  if (parser.isSet(script) && !readAndParse(parser.value(script), [&](const std::string& text, std::string& error) {
        return terminal::parseQuoteScript(text, packets, error);
      }))
    return kFailure;
  const std::filesystem::path folder =
      parser.isSet(dir) ? std::filesystem::path(parser.value(dir).toStdString()) : terminal::defaultSocketFolder();
  // The script flag is passed on its own, so an empty but valid script is still told apart from no
  // script at all.
  terminal::QuoteSimulator simulator(folder, std::move(packets), parser.isSet(script));
  std::string error;
  // The comma operator prints the reason and then returns kFailure.
  if (!simulator.start(error)) return std::cerr << "lptool: " << error << "\n", kFailure;
  std::cerr << "lptool: servindo cotações em " << folder.string() << std::endl;
  catchStopSignals();
  auto due = Clock::now() + std::chrono::milliseconds(*every);
  while (!g_stop) {
    // When the wait overslept, left is negative. For example, a deadline 200 ms ago gives -200,
    // which the clamp below turns into 0, so poll returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
    waitForInput(simulator.descriptors(), static_cast<int>(std::max<long>(left, 0)));
    const bool quotesDue = Clock::now() >= due;
    // The next deadline counts from now, not from the old one, so a late wake gives a single quote
    // step instead of a burst of catch-up steps.
    if (quotesDue) due = Clock::now() + std::chrono::milliseconds(*every);
    std::string log;
    // step runs on every wake, and quotesDue tells it whether to send quotes this time or only to
    // serve pending input.
    simulator.step(quotesDue, log);
    std::cerr << log << std::flush;
  }
  return 0;
}

// What a command-line argument names: an asset's field or a quote-server variable.
struct Watched {
  // The argument as typed, printed back at the start of its result line.
  std::string argument;
  // Set when the argument contains '|'. Only variable is then used.
  bool reference = false;
  // The high 16 bits select the asset and the low 16 bits the field, where 0 means the asset's
  // CampoPadrao. Zero means no asset was found.
  std::uint32_t address = 0;
  // Zero means the reference could not be registered.
  std::uint16_t variable = 0;
};

// Builds "argument<TAB>value<TAB>text", with value "N/D" unless a value was read, and sets
// hasValue. For references, status starts at 1, so a zero variable stays N/D. For addresses,
// 0x00030005 reads field 5 of asset 3. A field of 100 or more takes TextoEspecial first and falls
// back to TextoDoCampo, and the text is filled even when the asset has no data yet.
std::string resultLine(terminal::TerminalHost& host, const Watched& w, bool& hasValue) {
  std::string value = "N/D", text;
  hasValue = false;
  if (w.reference) {
    int status = 1;
    const double x = w.variable ? host.ddeVars().ValorVarDDE(w.variable, status) : 0;
    if (status == 0) value = platform::formatShortest(x), hasValue = true;
  } else if (const terminal::TAtivo* a = host.ativo(static_cast<std::uint16_t>(w.address >> 16)); a && w.address) {
    const int field = (w.address & 0xFFFF) ? static_cast<int>(w.address & 0xFFFF) : a->CampoPadrao();
    if (a->TemDados()) value = platform::formatShortest(a->Valor(field)), hasValue = true;
    text = field >= 100 ? a->TextoEspecial(field) : std::string();
    if (text.empty()) text = a->TextoDoCampo(field);
  }
  return w.argument + "\t" + value + "\t" + text;
}

// For example, "7/b" gives kind 7 and variant 'B'. "9", "1/bc", "1/2" and "1/a/b" are rejected.
// Without a slash, variant keeps its FeedConfig default. split always yields at least one part, so
// parts[0] exists.
bool parseFeed(const QString& text, terminal::FeedConfig& feed) {
  const QStringList parts = text.split('/');
  const auto kind = platform::parseInt(parts[0].toStdString());
  if (!kind || *kind < 0 || *kind > 8 || parts.size() > 2) return false;
  feed.kind = static_cast<int>(*kind);
  if (parts.size() == 2) {
    if (parts[1].size() != 1 || !parts[1][0].isLetter()) return false;
    feed.variant = static_cast<char>(parts[1][0].toUpper().toLatin1());
  }
  return true;
}

int quotes(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Assina cotações e mostra seus valores. Cada ARG é um endereço (\"CÓDIGO\" ou \"CÓDIGO.CAMPO\") ou uma\n"
      "referência \"SERVIDOR|TÓPICO!ITEM\". Ao fim, uma linha por ARG: o ARG, o valor (N/D sem valor) e o\n"
      "texto do campo, separados por tabulações. Código de saída 0 só quando todos têm valor e nenhum servidor\n"
      "deixou uma conversa durante a assinatura (os valores dela ficariam velhos).");
  const QCommandLineOption dir("dir", "pasta das conexões (padrão: a pasta do usuário)", "PASTA");
  const QCommandLineOption dataDir("data-dir", "pasta de VORAlias.DAT e VORTabEnd.txt (padrão: a de configuração)",
                                   "PASTA");
  const QCommandLineOption feed("feed", "tipo de alimentação 0 a 8 e a letra da variante (padrão 1)", "TIPO[/LETRA]",
                                "1");
  const QCommandLineOption packetFile("packets", "tipos 0 e 7: pacotes que respondem aos pedidos", "ARQUIVO");
  const QCommandLineOption seconds("seconds", "segundos de assinatura (padrão: até SIGINT ou SIGTERM)", "S");
  const QCommandLineOption follow("follow", "mostra os valores de cada ativo a cada mudança");
  parser.addOptions({dir, dataDir, feed, packetFile, seconds, follow});
  parser.addPositionalArgument("ARG", "endereço ou referência", "ARG...");
  if (const auto done = parse(parser, arguments)) return *done;
  if (parser.positionalArguments().isEmpty()) return usage("informe ao menos um endereço ou referência");
  terminal::FeedConfig feedConfig;
  if (!parseFeed(parser.value(feed), feedConfig))
    return usage("--feed espera um tipo de 0 a 8 e, após \"/\", uma letra");
  std::optional<long> limit;
  // The assignment inside the condition fills limit only when --seconds is given and valid.
  if (parser.isSet(seconds) && !(limit = positiveNumber(parser.value(seconds))))
    return usage("--seconds deve ser um número positivo");
  if (parser.isSet(packetFile) && feedConfig.kind != 0 && feedConfig.kind != 7)
    return usage("--packets vale só para os tipos 0 e 7");

  terminal::PacketTable broadcastPackets;
  if (parser.isSet(packetFile) &&
      !readAndParse(parser.value(packetFile), [&](const std::string& text, std::string& error) {
        return terminal::parsePacketFile(text, broadcastPackets, error);
      }))
    return kFailure;

  // The dialogs stay installed for the host's lifetime and are removed after the inner block has
  // destroyed the host.
  StandardErrorDialogs dialogs;
  platform::setDialogs(&dialogs);
  const std::filesystem::path folder =
      parser.isSet(dir) ? std::filesystem::path(parser.value(dir).toStdString()) : terminal::defaultSocketFolder();
  const std::filesystem::path data =
      parser.isSet(dataDir) ? std::filesystem::path(parser.value(dataDir).toStdString()) : platform::configDir();
  int status = 0;
  {
    // The host owns the transport and sends its log lines to standard error prefixed with "lptool:
    // ".
    terminal::TerminalHost host(data, std::make_unique<terminal::LocalDdeTransport>(folder),
                                [](const std::string& text) { std::cerr << "lptool: " << text << "\n"; });
    // The feed is set before the broadcast link is attached and before any argument is registered.
    host.feed = feedConfig;
    // A packet file answers alone; without one the link makes up packets.
    host.setBroadcastLink(
        std::make_unique<terminal::SimulatedBroadcastLink>(broadcastPackets, !parser.isSet(packetFile)));
    // Values from a conversation a server left stay as they were: said once, and the run fails.
    bool serverLeft = false;
    // Captures serverLeft and parser by reference, which is valid because both outlive the printer
    // in this block. A lost conversation sets serverLeft and names its service and topic, if a
    // conversation with that number is still listed. Asset changes are printed only with --follow.
    terminal::TWexIMsgDispacher printer(host, nullptr, [&](std::uint32_t message) {
      if (store::messageCode(message) == terminal::imsg::ConversationLost) {
        serverLeft = true;
        for (const auto& c : host.dde().conversations())
          if (c->number() == store::messageId(message))
            std::cerr << "lptool: o servidor " << c->service() << " deixou a conversa " << c->topic()
                      << "; seus valores não serão mais atualizados\n";
        return;
      }
      if (store::messageCode(message) != store::imsg::AssetChanged || !parser.isSet(follow)) return;
      if (const terminal::TAtivo* a = host.ativo(store::messageId(message)))
        std::cout << a->TextoDosValores() << std::endl;
    });
    std::vector<Watched> watched;
    for (const QString& arg : parser.positionalArguments()) {
      Watched w{arg.toStdString()};
      w.reference = w.argument.find('|') != std::string::npos;
      // When registration throws, variable or address stays 0, so the final line shows N/D and the
      // run fails.
      try {
        if (w.reference) {
          w.variable = host.ddeVars().CadastraVarDDE(w.argument);
          if (!w.variable) std::cerr << "lptool: referência inválida: " << w.argument << "\n";
        } else {
          w.address = host.EnderecoDoTexto(w.argument);
          if (!w.address) std::cerr << "lptool: endereço sem ativo: " << w.argument << "\n";
        }
      } catch (const std::exception& e) {
        std::cerr << "lptool: " << w.argument << ": " << e.what() << "\n";
      }
      // Reading once asks the feeds for what the fields need (best offers, book).
      bool hasValue = false;
      resultLine(host, w, hasValue);
      watched.push_back(std::move(w));
    }
    catchStopSignals();
    const auto start = Clock::now();
    // nextTick advances by exactly one second. If a pump lags by more than a second, the following
    // passes tick back to back with a zero wait until the schedule catches up.
    auto nextTick = start + std::chrono::seconds(1);
    while (!g_stop) {
      const auto now = Clock::now();
      // The limit is checked at the start of each pass. For example, --seconds 5 stops at the
      // first pass once 5 s have passed.
      if (limit && now - start >= std::chrono::seconds(*limit)) break;
      host.pump();
      if (now >= nextTick) {
        host.tick();
        nextTick += std::chrono::seconds(1);
      }
      auto until = nextTick;
      // The wait never runs past the limit, so the run ends close to the requested time.
      if (limit) until = std::min(until, start + std::chrono::seconds(*limit));
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      waitForInput(host.transport().descriptors(), static_cast<int>(std::max<long>(left, 0)));
    }
    // One last pump takes in whatever arrived during the final wait before the values are read.
    host.pump();
    for (const Watched& w : watched) {
      bool hasValue = false;
      std::cout << resultLine(host, w, hasValue) << "\n";
      if (!hasValue) status = kFailure;
    }
    // A lost conversation fails the run even when every argument printed a value.
    if (serverLeft) status = kFailure;
    std::cout.flush();
  }
  platform::setDialogs(nullptr);
  return status;
}

}  // namespace

bool isQuoteCommand(const std::string& command) { return command == "quote-server" || command == "quotes"; }

int runQuoteCommand(const std::vector<std::string>& arguments) {
  // at(1) throws when only the program name is given. Any command other than "quote-server" runs
  // quotes, so callers check isQuoteCommand first.
  return arguments.at(1) == "quote-server" ? quoteServer(arguments) : quotes(arguments);
}

}  // namespace lptool
