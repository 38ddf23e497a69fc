// vornet: try libvornet32 from a shell. Calls only the library's five exports,
// as the terminal does.
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "libs/vornet32/vornet32.h"

namespace {

// Exit codes as the help lists them: 1 for a failed run, 2 for bad arguments, with 0 returned
// directly on success.
constexpr int kFailure = 1;
constexpr int kUsage = 2;
// Size of listen's receive buffer, the same 800 bytes the help gives as the largest datagram.
constexpr std::size_t kBufferSize = 800;

constexpr char kHelp[] =
    "Uso: vornet send NOME [ARQUIVO]\n"
    "  ou: vornet listen NOME [--count N] [--timeout SEGUNDOS]\n"
    "Envia e recebe datagramas do grupo NOME pela biblioteca libvornet32, a todos os\n"
    "processos do grupo neste computador e na rede local.\n"
    "\n"
    "Comandos:\n"
    "  send NOME [ARQUIVO]   envia os bytes de ARQUIVO (a entrada padrão quando ausente ou\n"
    "                        \"-\") como um datagrama de 1 a 800 bytes\n"
    "  listen NOME           escreve uma linha na saída de erros quando o nome está\n"
    "                        registrado, e depois cada datagrama recebido como uma\n"
    "                        linha em hexadecimal\n"
    "\n"
    "Opções:\n"
    "  --count N             listen: termina após N datagramas\n"
    "  --timeout SEGUNDOS    listen: termina após SEGUNDOS; com --count, código 1 se\n"
    "                        chegaram menos de N\n"
    "  --help                mostra esta ajuda\n"
    "  --version             mostra a versão\n"
    "\n"
    "Códigos de saída: 0 sucesso, 1 falha, 2 argumentos inválidos. listen termina com\n"
    "0 ao receber SIGINT ou SIGTERM.\n";

// Set only by requestStop and read at the top of listen's loop; volatile sig_atomic_t so a signal
// handler may write it.
volatile sig_atomic_t g_stop = 0;

// Argument errors point the user to --help and end with code 2; fail below prints the bare message
// and ends with 1.
int usage(const std::string& text) {
  std::cerr << "vornet: " << text << " (veja --help)\n";
  return kUsage;
}

int fail(const std::string& text) {
  std::cerr << "vornet: " << text << "\n";
  return kFailure;
}

// The library takes the name as a length byte followed by the bytes.
std::vector<unsigned char> lengthPrefixed(const std::string& name) {
  // The length must fit one byte, so a name longer than 255 bytes is cut to 255; "abc" becomes the
  // bytes 3, 'a', 'b', 'c'.
  const std::size_t length = std::min<std::size_t>(name.size(), 255);
  std::vector<unsigned char> bytes(length + 1);
  bytes[0] = static_cast<unsigned char>(length);
  std::memcpy(bytes.data() + 1, name.data(), length);
  return bytes;
}

// Shows a library result as hex with at least two digits, so 10 gives "0x0a"; results here are
// uint8_t, so the text fits the 8-byte buffer.
std::string code(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", value);
  return text;
}

// Reads the whole input as binary, refuses it when empty, and only then registers the name, sends
// one datagram and unregisters.
int send(const std::string& name, const std::string& file) {
  std::string bytes;
  if (file == "-") {
    // "-" means standard input; reaching end of input is the normal end, and only bad() counts as
    // a read failure.
    bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) return fail("erro na leitura da entrada padrão: " + std::string(std::strerror(errno)));
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("erro na abertura do arquivo " + file + ": " + std::strerror(errno));
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return fail("erro na leitura do arquivo " + file + ": " + std::strerror(errno));
  }
  // The other end reads a datagram of 0 bytes as nothing waiting.
  if (bytes.empty()) return fail("entrada vazia: nada a enviar");
  const auto nome = lengthPrefixed(name);
  if (!InicializaVORNet(nome.data())) return fail("não foi possível registrar o nome " + name);
  // Beyond 16 bits the library would see only the low bits: the largest length it refuses.
  const auto length = static_cast<int32_t>(std::min<std::size_t>(bytes.size(), 0xFFFF));
  const uint8_t result = MandaDatagramaVORNet(bytes.data(), length);
  // Unregisters before the result is checked, so the name is released after a failed send as well.
  TerminaVORNet();
  if (result != 0) return fail("o envio falhou com o código " + code(result) + " da biblioteca");
  return 0;
}

// Only sets the flag; listen notices it at its next loop check, at most one 5 ms pause later.
void requestStop(int) { g_stop = 1; }

// Two lowercase digits per byte, high nibble first, so the bytes 0x1F 0xA0 print as "1fa0"; each
// line is flushed so a reader on a pipe sees every datagram as it arrives.
void printHex(const unsigned char* bytes, int32_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line;
  for (int32_t i = 0; i < length; ++i) {
    line += kDigits[bytes[i] >> 4];
    line += kDigits[bytes[i] & 0xF];
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

int listen(const std::string& name, std::optional<long> count, std::optional<double> seconds) {
  // Installed before the name is registered, so a signal from then on ends the loop and reaches
  // TerminaVORNet instead of killing the process with the name still registered.
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const auto nome = lengthPrefixed(name);
  if (!InicializaVORNet(nome.data())) return fail("não foi possível registrar o nome " + name);
  // std::endl flushes, so this line is out before any datagram line is printed.
  std::cerr << "vornet: registrado como " << name << ", aguardando datagramas" << std::endl;

  using Clock = std::chrono::steady_clock;
  // Without --timeout the deadline is time_point::max and never passes; --timeout 1.5 gives now
  // plus 1.5 s in steady-clock ticks.
  const auto deadline =
      seconds ? Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds))
              : Clock::time_point::max();
  long received = 0;
  unsigned char buffer[kBufferSize];
  int status = 0;
  while (!g_stop && (!count || received < *count)) {
    int32_t length = 0;
    LeDatagramaVORNet(buffer, &length);
    // A length of 0 means nothing is waiting. A datagram loops straight back without the deadline
    // check, so a steady stream is drained even past the deadline.
    if (length > 0) {
      printHex(buffer, length);
      ++received;
      continue;
    }
    if (Clock::now() >= deadline) {
      // A timeout with --count means fewer than N arrived, which is a failure; without --count,
      // the timeout is the normal end.
      status = count ? kFailure : 0;
      break;
    }
    // The library never waits: it is asked again shortly.
    const timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
  TerminaVORNet();
  // status is nonzero only on the branch where count is set, so *count is valid here.
  if (status != 0) std::cerr << "vornet: tempo esgotado após " << received << " de " << *count << " datagramas\n";
  return status;
}

// The whole text must parse, with no range error, and the value must be above zero. "3x", "0" and
// "-1" all give nullopt, and for doubles NaN fails the > 0 test as well.
template <typename Number>
std::optional<Number> parsePositive(const char* text) {
  char* end = nullptr;
  errno = 0;
  const auto value = std::is_integral_v<Number> ? static_cast<Number>(std::strtol(text, &end, 10))
                                                : static_cast<Number>(std::strtod(text, &end));
  if (errno != 0 || end == text || *end != '\0' || !(value > 0)) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // --help and then --version win wherever they appear, even after an invalid command.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    std::cout << kHelp;
    return 0;
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    std::cout << "vornet " LP_VERSION "\n";
    return 0;
  }
  if (args.empty()) return usage("informe um comando: send ou listen");
  const std::string& command = args[0];
  if (command == "send") {
    if (args.size() < 2 || args.size() > 3) return usage("send: informe NOME e, se quiser, ARQUIVO");
    // send takes no options, so a leading "--" is refused rather than registered as a name.
    if (args[1].starts_with("--")) return usage("send: opção desconhecida " + args[1]);
    return send(args[1], args.size() == 3 ? args[2] : "-");
  }
  if (command != "listen") return usage("comando desconhecido: " + command);
  std::optional<std::string> name;
  std::optional<long> count;
  std::optional<double> seconds;
  // Options may come before or after NAME; ++i consumes each value, and a repeated option keeps
  // its last value.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--count" || arg == "--timeout") {
      if (i + 1 == args.size()) return usage(arg + ": falta o valor");
      const char* value = args[++i].c_str();
      if (arg == "--count" && !(count = parsePositive<long>(value))) return usage("--count: número inválido");
      if (arg == "--timeout" && !(seconds = parsePositive<double>(value))) return usage("--timeout: número inválido");
    } else if (arg.starts_with("--")) {
      return usage("opção desconhecida " + arg);
    } else if (name) {
      return usage("listen: um só NOME");
    } else {
      name = arg;
    }
  }
  if (!name) return usage("listen: informe NOME");
  return listen(*name, count, seconds);
}
