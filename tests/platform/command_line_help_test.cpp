// The command-line frame's answers and exit paths, as every program gets them.
#include <gtest/gtest.h>
#include <QCommandLineParser>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"

namespace {

// One call of runCommandLine: the arguments and sub-command given, the run body, whether output
// fails, and the expected status, output prefix and exact message text.
struct Case {
  const char* name;
  QStringList arguments;  // after the program's name
  QString command;
  // Receives the stream the frame writes its answers to, so a case writes as the program itself
  // would.
  std::function<int(std::ostream& out)> run;
  bool outFails;  // standard output closed or full from the start
  int status;
  std::string out;       // its start
  std::string messages;  // all of it
};

// The ordinary run body, which reports success, so that only a failing output can change the
// status.
int writesAnswer(std::ostream& out) {
  out << "resposta\n";
  return 0;
}

TEST(CommandLineFrame, AnswersAndExitPaths) {
  // The message expected when standard output cannot be written after a help, a version or a run's
  // answer; like every message, it starts with the program name.
  const std::string notWritten = "prog: Erro na gravação da saída padrão\n";
  // The status rules: 0 for a written answer; 1 for unwritable output or a thrown exception other
  // than UsageError; 2 for UsageError; any other run status passed through. A run that already
  // returned 1 gets no message about the unwritable output.
  const Case cases[] = {
      {"the run's answer", {"--flag"}, {}, writesAnswer, false, 0, "resposta\n", ""},
      {"the version", {"--version"}, {}, writesAnswer, false, 0, "prog " LP_VERSION "\n", ""},
      {"a version that cannot be written", {"--version"}, {}, writesAnswer, true, 1, "", notWritten},
      {"a help that cannot be written", {"--help"}, {}, writesAnswer, true, 1, "", notWritten},
      {"an answer that cannot be written", {}, {}, writesAnswer, true, 1, "", notWritten},
      {"a failure whose answer cannot be written", {}, {}, [](std::ostream&) { return 1; }, true, 1, "", ""},
      {"a usage error of the run",
       {},
       {},
       [](std::ostream&) -> int { throw platform::UsageError("falta --x"); },
       false,
       2,
       "",
       "prog: falta --x\n"},
      {"a failed run",
       {},
       {},
       [](std::ostream&) -> int { throw std::runtime_error("Arquivo x inexistente"); },
       false,
       1,
       "",
       "prog: Arquivo x inexistente\n"},
      {"the run's own status", {}, {}, [](std::ostream&) { return 3; }, false, 3, "", ""},
      {"a sub-command's option", {"cmd", "--flag"}, "cmd", writesAnswer, false, 0, "resposta\n", ""},
      {"a sub-command's version", {"cmd", "--version"}, "cmd", writesAnswer, false, 0, "prog " LP_VERSION "\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({"flag", "uma opção"});
    std::ostringstream out, messages;
    // Setting badbit before any write makes each later write to out fail, as the outFails field
    // asks.
    if (c.outFails) out.setstate(std::ios::badbit);
    // The sub-command is in the argument list, yet it must not reach the parser's positional
    // arguments.
    const int status =
        platform::runCommandLine(parser, QStringList{"prog"} + c.arguments, {"prog", out, messages, c.command}, [&] {
          // No case has positional arguments: a sub-command is dropped.
          EXPECT_TRUE(parser.positionalArguments().isEmpty());
          return c.run(out);
        });
    EXPECT_EQ(status, c.status);
    // Only a prefix is compared, so a case expecting no output accepts any; messages are compared
    // whole.
    EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
    EXPECT_EQ(messages.str(), c.messages);
  }
}

// answerCommandLine deals with what the parser settles by itself (parse errors, help and help-all)
// and returns a status. When nothing needs an answer, it returns no value and leaves the run to
// the caller.
TEST(CommandLineFrame, ParseErrorsAndHelpBeforeAnyRun) {
  const struct {
    QStringList arguments;
    QString command;
    int status;
    std::string out;       // found in it
    std::string messages;  // its start
  } cases[] = {
      {{"--bogus"}, {}, 2, "", "prog: "},
      {{"cmd", "--bogus"}, "cmd", 2, "", "prog: "},
      {{"--help"}, {}, 0, "--flag", ""},
      {{"--help-all"}, {}, 0, "--flag", ""},
      // The usage line names the command after the program.
      {{"cmd", "--help"}, "cmd", 0, " cmd [", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({"flag", "uma opção"});
    std::ostringstream out, messages;
    const auto done =
        platform::answerCommandLine(parser, QStringList{"prog"} + c.arguments, {"prog", out, messages, c.command});
    // Every case here is answered by the parser alone, so a status must come back.
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(*done, c.status);
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_TRUE(messages.str().starts_with(c.messages)) << messages.str();
    // Status 2 marks a parse error, whose message closes by pointing at --help.
    if (c.status == 2) {
      EXPECT_TRUE(messages.str().ends_with(" (veja --help)\n")) << messages.str();
    }
  }
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  std::ostringstream out, messages;
  // Given the program name alone, no option asks for an answer, so the optional stays empty.
  EXPECT_FALSE(platform::answerCommandLine(parser, {"prog"}, {"prog", out, messages}).has_value());
}

}  // namespace
