/*
 * Runs install without its window. Options are parsed by QCommandLineParser, and any bad
 * combination is refused with a UsageError that points to --help. The password is read as the
 * first line of standard input or of a given descriptor. Login and password are then upper-cased,
 * checked for Windows-1252 and length, and written by writeInstallSettings. The lambda's result is
 * the exit status: 0 when everything was written, kExitFailure otherwise.
 */
#include "apps/install/command_line.h"

#include <unistd.h>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/install/install_settings.h"
#include "net/credentials.h"
#include "platform/registry.h"
#include "platform/text_codec.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"

namespace install {
namespace {

// The first line of `fd`, its line end dropped; false with the reason. Input
// that ends before any line (a producer that failed in a pipe) holds no
// password, not an empty one.
bool readFirstLine(int fd, std::string& line, std::string& error) {
  // One byte a read, so nothing past the line end is taken from the descriptor.
  line.clear();
  for (;;) {
    char c;
    const ssize_t got = ::read(fd, &c, 1);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "erro na leitura da senha: " + std::string(std::strerror(errno));
      return false;
    }
    // End of input before any byte is an error, but an empty first line ("\n") gives an empty
    // password and true.
    if (got == 0 && line.empty()) {
      error = "a entrada terminou sem nenhuma linha: nenhuma senha lida, nada foi gravado";
      return false;
    }
    // End of input after some bytes ends the line as if a newline had come.
    if (got == 0 || c == '\n') break;
    line += c;
    // Stops after 4097 bytes and leaves the rest unread; the 30-character check later refuses such
    // a line.
    if (line.size() > 4096) break;
  }
  // Drops the carriage return of a CRLF line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Each refusal points to the help.
[[noreturn]] void refuse(const std::string& text) { throw platform::UsageError(text + " (veja --help)"); }

}  // namespace

int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Guarda o login e a senha do terminal Quorvel e as suas opções iniciais.\n"
      "Sem argumentos, abre a janela. A senha é a primeira linha lida da entrada padrão\n"
      "(--password-stdin) ou do descritor N (--password-fd N); nunca da linha de comando.");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption user("user", "o login (até 30 caracteres)", "LOGIN");
  const QCommandLineOption passwordStdin("password-stdin", "lê a senha da entrada padrão");
  const QCommandLineOption passwordFd("password-fd", "lê a senha do descritor de arquivo N", "N");
  const QCommandLineOption password("password", "recusada: a senha não vai na linha de comando", "SENHA");
  parser.addOptions({user, passwordStdin, passwordFd, password});
  const std::string program = QFileInfo(arguments.value(0, "install")).fileName().toStdString();
  return platform::runCommandLine(parser, arguments, {program.c_str(), out, err}, [&] {
    // --password is declared only so that it is refused with this reason rather than as an unknown
    // option.
    if (parser.isSet(password))
      refuse(
          "--password recusada: outros usuários podem ler a linha de comando; use --password-stdin ou --password-fd");
    if (!parser.positionalArguments().isEmpty())
      refuse("argumento inesperado: " + parser.positionalArguments().front().toStdString());
    if (!parser.isSet(user)) refuse("informe --user LOGIN");
    // Both set or neither set compare equal: exactly one of the two must be given.
    if (parser.isSet(passwordStdin) == parser.isSet(passwordFd))
      refuse("informe --password-stdin ou --password-fd N (um deles)");
    int fd = STDIN_FILENO;
    if (parser.isSet(passwordFd)) {
      bool ok = false;
      // 0 is accepted and means standard input, the same as --password-stdin.
      fd = parser.value(passwordFd).toInt(&ok);
      if (!ok || fd < 0) refuse("--password-fd precisa de um descritor: " + parser.value(passwordFd).toStdString());
    }
    const std::string login = platform::upperCaseCp1252(parser.value(user).toStdString());
    std::string secret;
    std::string error;
    // A failed read is thrown as runtime_error, not as a usage error.
    if (!readFirstLine(fd, secret, error)) throw std::runtime_error(error);
    secret = platform::upperCaseCp1252(secret);
    // Checks the login, then the password, refusing the first that does not convert to
    // Windows-1252 or takes more than 30 bytes there; writeInstallSettings repeats the check.
    for (const auto& [what, text] : {std::pair{"o login", login}, std::pair{"a senha", secret}}) {
      const auto bytes = platform::utf8ToCp1252(text);
      if (!bytes || bytes->size() > 30) refuse(std::string(what) + " deve ter até 30 caracteres de Windows-1252");
    }
    std::vector<std::string> failures;
    // The success message goes to `err`, not `out`.
    if (writeInstallSettings(login, secret, failures)) {
      err << program << ": login " << login << " gravado em " << platform::registryFilePath().string() << " e "
          << net::credentialsFilePath().string() << "\n";
      return 0;
    }
    // One line for each part that was not written.
    for (const std::string& failure : failures) err << program << ": não gravado: " << failure << "\n";
    return kExitFailure;
  });
}

}  // namespace install
