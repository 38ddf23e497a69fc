/*
 * Implements `lptool formula`. Options fix the clock, the day and a repeat count; then a terminal
 * host without a DDE transport is built and given the quoted assets, and the expression is
 * interpreted, computed and printed in its shortest form. A usage error from any option becomes
 * the usage exit before the formula runs, while interpretation and computation errors go to
 * standard error with the failure status. The FixedClock is declared before the host and the
 * formula, so it is destroyed after them and stays in force throughout the computation.
 */
#include "tools/lptool/formula_command.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "net/program_options.h"
#include "platform/number_text.h"
#include "platform/usage_error.h"
#include "store/full_date.h"
#include "store/process_values.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/dde/no_dde_transport.h"
#include "terminal/formulas/formula.h"
#include "terminal/host/terminal_host.h"
#include "tools/lptool/command_options.h"
#include "tools/lptool/fixed_clock.h"

namespace lptool {
namespace {

// CODE=VALUE: the computed asset of that code (made at its first quote) takes the value.
void giveQuote(terminal::TerminalHost& host, const std::string& text) {
  // "ABCD4=12.5" gives the code ABCD4 and the value 12.5. Without '=', the value is nullopt and
  // the code is the whole text, so the quote is refused, as is "ABCD4=x".
  const auto equals = text.find('=');
  const auto value = equals == std::string::npos ? std::nullopt : platform::parseDouble(text.substr(equals + 1));
  const std::string code = text.substr(0, equals);
  if (!value || !terminal::TerminalHost::validCode(code))
    throw platform::UsageError("--quote precisa de CÓDIGO=VALOR: " + text);
  // An existing computed asset takes each further value, so a repeated --quote for one code gives
  // it successive quotes.
  auto* asset = dynamic_cast<terminal::TAtivoCalculado*>(host.findAsset(code));
  if (!asset) {
    // An asset found under the code that is not a computed asset is refused, not replaced.
    if (host.findAsset(code)) throw platform::UsageError("--quote: código repetido com outra grafia: " + text);
    asset = static_cast<terminal::TAtivoCalculado*>(host.adiciona(std::make_unique<terminal::TAtivoCalculado>(code)));
  }
  asset->NovoValor(*value);
}

}  // namespace

int runFormulaCommand(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Interpreta e calcula uma fórmula; mostra o valor, ou a mensagem de erro com código de saída 1.\n"
      "Uma expressão que começa com \"-\" vem depois de \"--\".\n\n"
      "Exemplos (ATIVO.CAMPO: o campo ULT é a última cotação):\n"
      "  lptool formula --quote ABCD4=12.5 'ABCD4.ULT*2'\n"
      "  lptool formula --quote ABCD4=12.5 --quote WXYZ3=10 'ABCD4.ULT-WXYZ3.ULT'   (a diferença entre os dois)");
  parser.addPositionalArgument("EXPRESSAO", "a fórmula");
  const QCommandLineOption dir("dir", "diretório dos arquivos LP das referências (DirLPs)", "DIR");
  const QCommandLineOption today("today", "fixa o dia de hoje", "DD/MM/AAAA");
  const QCommandLineOption time("time", "fixa o relógio", "HH:MM");
  const QCommandLineOption quote("quote", "cotação de um ativo; repetida, a variação", "CODIGO=VALOR");
  const QCommandLineOption repeat("repeat", "calcula a fórmula interpretada N vezes", "N");
  parser.addOptions({dir, today, time, quote, repeat});
  if (const auto done = parse(parser, arguments)) return *done;
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) return usage("formula precisa de uma EXPRESSAO");
  // The formula keeps only its first 100 characters: a longer text would run as another formula.
  const std::string text = positional[0].toStdString();
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx); "ção" is 5 bytes but 3
  // characters.
  const auto characters = std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
  if (characters > static_cast<std::ptrdiff_t>(terminal::TFormula::kMaxTexto))
    return usage("a f\u00f3rmula tem " + std::to_string(characters) + " caracteres; o m\u00e1ximo \u00e9 " +
                 std::to_string(terminal::TFormula::kMaxTexto));

  std::optional<FixedClock> clock;
  std::unique_ptr<terminal::TerminalHost> host;
  long times = 1;
  try {
    if (parser.isSet(time)) clock.emplace(parser.value(time).toStdString());
    if (parser.isSet(today)) {
      const std::string text = parser.value(today).toStdString();
      const auto day = store::parseFullDate(text);
      if (!day) throw platform::UsageError("--today precisa de DD/MM/AAAA: " + text);
      // store::Hoje takes the day number and stays set for the rest of the run.
      store::Hoje = day->dayNumber;
    }
    if (parser.isSet(repeat)) {
      const auto n = platform::parseInt(parser.value(repeat).toStdString());
      // Accepts 1 to 1,000,000,000.
      if (!n || *n < 1 || *n > 1000000000) throw platform::UsageError("--repeat precisa de um número positivo");
      times = static_cast<long>(*n);
    }
    host = std::make_unique<terminal::TerminalHost>("", std::make_unique<terminal::NoDdeTransport>());
    host->dirLPs =
        parser.isSet(dir) ? parser.value(dir).toStdString() : net::TNqProgramOptions::instance().Value("DirLPs");
    // Inside the try, so a bad --quote also ends with the usage status.
    for (const QString& q : parser.values(quote)) giveQuote(*host, q.toStdString());
  } catch (const platform::UsageError& e) {
    return usage(e.what());
  }

  terminal::TFormula formula(text, host.get());
  // Interpretation already computes once. The message comes from whichever stage failed.
  if (!formula.InterpretaECalcula()) {
    std::cerr << "lptool: " << (formula.Interpretada() ? formula.MensagemCalculo() : formula.MensagemInterpretacao())
              << "\n";
    return kCommandFailure;
  }
  // With --repeat 3, the call above computes once and this loop twice more; only the last value is
  // read.
  for (long i = 1; i < times; ++i) formula.Calcula();
  double value = 0;
  // A non-zero result from PegaValor means there is no value, and the calculation message explains
  // why.
  if (formula.PegaValor(value) != 0) {
    std::cerr << "lptool: " << formula.MensagemCalculo() << "\n";
    return kCommandFailure;
  }
  std::cout << platform::formatShortest(value) << "\n";
  return 0;
}

}  // namespace lptool
