/*
 * Runs one technical indicator, or the whole indicator asset, over every valid day of an LP file
 * and prints one tab-separated line per day. runIndicatorCommand reads CLASSE, ARQUIVO and the
 * options, then turns --params into a Params object that create or assetParameters read by
 * position. checkAllUsed then rejects leftover parameters before any day is read. eachDay loads
 * the series and hands each valid day to a lambda, which adds the bar (with --intraday, adds the
 * opening and then updates it) and prints the date and each output.
 */
#include "tools/lptool/indicator_command.h"

#include <QCommandLineParser>
#include <QStringList>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/number_text.h"
#include "platform/usage_error.h"
#include "store/day_number_text.h"
#include "store/lp_records.h"
#include "store/series/serie_lp.h"
#include "store/store_error.h"
#include "terminal/dde/no_dde_transport.h"
#include "terminal/host/terminal_host.h"
#include "terminal/indicators/ativo_indicadores.h"
#include "terminal/indicators/indicador.h"
#include "tools/lptool/command_options.h"
#include "tools/lptool/fixed_clock.h"

namespace lptool {
namespace {

// The parameters as given; missing ones take the indicator asset's start values.
class Params {
 public:
  // `texts` are the comma pieces of --params, already trimmed; the vector is empty when the option
  // was empty or absent.
  explicit Params(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  // Returns parameter i, or `start` when fewer were given, and either way records that i+1
  // positions are consumed so checkAllUsed can compare. For example, texts {"14"} with integer(1,
  // 3) returns 3 and raises used_ to 2. Text that does not parse, or lies outside int's range, is
  // a UsageError.
  int integer(std::size_t i, int start) {
    used_ = std::max(used_, i + 1);
    if (i >= texts_.size()) return start;
    const auto n = platform::parseInt(texts_[i]);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) throw platform::UsageError("parâmetro inteiro inválido: " + texts_[i]);
    return static_cast<int>(*n);
  }
  // Same rule as integer for decimal parameters: the default when absent, a UsageError when the
  // text does not parse, and no range limit.
  double real(std::size_t i, double start) {
    used_ = std::max(used_, i + 1);
    if (i >= texts_.size()) return start;
    const auto x = platform::parseDouble(texts_[i]);
    if (!x) throw platform::UsageError("parâmetro numérico inválido: " + texts_[i]);
    return *x;
  }
  // Texts beyond the highest position any reader asked for are an error. TVolume reads none, so
  // any --params value given with it fails here.
  void checkAllUsed() const {
    if (texts_.size() > used_)
      throw platform::UsageError("parâmetros demais: " + std::to_string(texts_.size()) + " para " +
                                 std::to_string(used_));
  }

 private:
  std::vector<std::string> texts_;
  // One past the highest position read so far, not a count of reads.
  std::size_t used_ = 0;
};

// Each branch compares the name and reads its parameters in constructor order. At most one branch
// matches, so an unknown name leaves `made` null for the caller to report. Defaults come from a
// default-built ParametrosIndicadores, except fixed ones: 1 for the moving averages' second value
// and 3, 3 for TStochastic. Because used_ keeps a maximum, the unspecified evaluation order of
// constructor arguments does not change the check.
std::unique_ptr<terminal::TIndicador> create(const std::string& name, Params& p) {
  const terminal::ParametrosIndicadores start;
  std::unique_ptr<terminal::TIndicador> made;
  if (name == terminal::TIFR::kClassName) made = std::make_unique<terminal::TIFR>(p.integer(0, start.periodosIFR));
  if (name == terminal::TMedMovArit::kClassName)
    made = std::make_unique<terminal::TMedMovArit>(p.integer(0, start.periodosMedias[0]), p.integer(1, 1));
  if (name == terminal::TMedMovExp::kClassName)
    made = std::make_unique<terminal::TMedMovExp>(p.integer(0, start.periodosMedias[0]), p.integer(1, 1));
  if (name == terminal::TStochastic::kClassName)
    made = std::make_unique<terminal::TStochastic>(p.integer(0, start.periodosEstocastico), p.integer(1, 3),
                                                   p.integer(2, 3));
  if (name == terminal::TMACD::kClassName)
    made = std::make_unique<terminal::TMACD>(p.integer(0, start.periodosMACDRapida),
                                             p.integer(1, start.periodosMACDLenta));
  if (name == terminal::TDMI::kClassName) made = std::make_unique<terminal::TDMI>(p.integer(0, start.periodosDMI));
  if (name == terminal::TParabolico::kClassName)
    made = std::make_unique<terminal::TParabolico>(p.real(0, start.AFInicial), p.real(1, start.AFMaximo),
                                                   p.real(2, start.AFIncrement));
  if (name == terminal::TVolume::kClassName) made = std::make_unique<terminal::TVolume>();
  if (name == terminal::TBollingerBands::kClassName)
    made = std::make_unique<terminal::TBollingerBands>(p.integer(0, start.periodosBollinger), p.real(1, start.NumDPs));
  return made;
}

// Reads all fourteen fields at fixed positions 0 to 13, each defaulting to what a default-built
// record holds, so a short list overrides only the leading fields. For example, "9,5" changes
// periodosIFR and periodosEstocastico only, and since every position is read, up to fourteen texts
// are accepted.
terminal::ParametrosIndicadores assetParameters(Params& p) {
  terminal::ParametrosIndicadores r;
  r.periodosIFR = p.integer(0, r.periodosIFR);
  r.periodosEstocastico = p.integer(1, r.periodosEstocastico);
  r.periodosDMI = p.integer(2, r.periodosDMI);
  r.periodosMACDRapida = p.integer(3, r.periodosMACDRapida);
  r.periodosMACDLenta = p.integer(4, r.periodosMACDLenta);
  // Positions 5, 6 and 7 are the three moving-average periods.
  for (std::size_t i = 0; i < 3; ++i) r.periodosMedias[i] = p.integer(5 + i, r.periodosMedias[i]);
  // The record holds singles.
  r.AFInicial = static_cast<float>(p.real(8, r.AFInicial));
  r.AFMaximo = static_cast<float>(p.real(9, r.AFMaximo));
  r.AFIncrement = static_cast<float>(p.real(10, r.AFIncrement));
  r.tipoMedia = p.integer(11, r.tipoMedia);
  r.periodosBollinger = p.integer(12, r.periodosBollinger);
  r.NumDPs = static_cast<float>(p.real(13, r.NumDPs));
  return r;
}

// An empty option gives no parameters rather than one empty text. Otherwise each comma piece is
// trimmed, so "14, 3" gives {"14", "3"}.
std::vector<std::string> split(const QString& text) {
  std::vector<std::string> out;
  if (text.isEmpty()) return out;
  for (const QString& part : text.split(',')) out.push_back(part.trimmed().toStdString());
  return out;
}

// Each valid day of the whole file, in date order.
template <typename Step>
bool eachDay(const std::string& file, Step step, std::string& error) {
  store::ParametrosDaSerie p;
  p.Arquivo = file;
  // Asks for up to kMaxRecords days so the whole file is loaded.
  p.NumDias = store::kMaxRecords;
  store::TSerieLP serie("", p);
  const bool loaded = serie.Carrega();
  // Uses a message naming the file when the series gives no error text of its own.
  if (!loaded) error = serie.errorText().empty() ? file + ": série não carregou" : serie.errorText();
  // Items are numbered from 1; the `loaded` test skips the loop entirely after a failed load.
  for (int i = 1; loaded && i <= serie.NumItens(); ++i)
    if (serie.Item(i)->Valido) step(*serie.Item(i));
  // Runs on both the success and the failure path before the result is returned.
  serie.Libera();
  return loaded;
}

}  // namespace

int runIndicatorCommand(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Calcula um indicador sobre todos os dias válidos de um arquivo LP: uma linha por dia,\n"
      "a data e cada saída separadas por tabulação (vazia quando ainda não está pronta).\n"
      "CLASSE: TIFR, TMedMovArit, TMedMovExp, TStochastic, TMACD, TDMI, TParabolico, TVolume,\n"
      "TBollingerBands ou TAtivoIndicadores (os 16 valores do ativo, 0 quando não prontos).");
  parser.addPositionalArgument("CLASSE", "classe do indicador");
  parser.addPositionalArgument("ARQUIVO", "arquivo LP");
  const QCommandLineOption params("params", "parâmetros na ordem de criação, separados por vírgula", "P,...");
  const QCommandLineOption intraday("intraday", "cada dia entra com a abertura e depois é atualizado");
  const QCommandLineOption time("time", "fixa o relógio", "HH:MM");
  parser.addOptions({params, intraday, time});
  // A value from parse ends the command with that status.
  if (const auto done = parse(parser, arguments)) return *done;
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 2) return usage("indicator precisa de CLASSE e ARQUIVO");
  const std::string name = positional[0].toStdString();
  const std::string file = positional[1].toStdString();

  std::unique_ptr<terminal::TerminalHost> host;
  std::unique_ptr<terminal::TAtivoIndicadores> asset;
  std::unique_ptr<terminal::TIndicador> indicator;
  std::optional<FixedClock> clock;
  try {
    // The FixedClock stays in `clock` until the function returns, so it is in place for every bar
    // added.
    if (parser.isSet(time)) clock.emplace(parser.value(time).toStdString());
    Params p(split(parser.value(params)));
    // The asset's parameters are checked before the host exists. `host` is declared before
    // `asset`, which holds a reference to *host, so the asset is destroyed first.
    if (name == terminal::TAtivoIndicadores::kClassName) {
      const auto parameters = assetParameters(p);
      p.checkAllUsed();
      host = std::make_unique<terminal::TerminalHost>("", std::make_unique<terminal::NoDdeTransport>());
      asset = std::make_unique<terminal::TAtivoIndicadores>("INDICADORES", "", parameters, *host);
    } else {
      indicator = create(name, p);
      if (!indicator) return usage("classe de indicador desconhecida: " + name);
      p.checkAllUsed();
    }
  } catch (const platform::UsageError& e) {
    return usage(e.what());
  } catch (const store::EStoreError& e) {
    std::cerr << "lptool: " << e.what() << "\n";
    return kCommandUsage;
  }

  // Exactly one of `asset` and `indicator` is set from here on, and the lambda picks by testing
  // `asset`.
  const bool asOpening = parser.isSet(intraday);
  const auto step = [&](const store::TRegistroDia& day) {
    if (asOpening) {
      // With --intraday each day first enters as a bar whose high, low and close equal the opening
      // and whose volume is zero, then the full day updates it. For example, a day opening at 10
      // and closing at 12 enters as 10/10/10/10 and is then updated to its real values.
      store::TRegistroDia opening = day;
      opening.Maximo = opening.Minimo = opening.Fechamento = day.Abertura;
      opening.Volume = 0;
      asset ? asset->AddBar(opening) : indicator->AddBar(opening);
      asset ? asset->UpdateBar(day) : indicator->UpdateBar(day);
    } else {
      asset ? asset->AddBar(day) : indicator->AddBar(day);
    }
    std::string line = store::dayNumberText(day.Data);
    if (asset) {
      // The asset prints all kValores stored values with no readiness test, numbered from 1.
      for (int i = 1; i <= terminal::TAtivoIndicadores::kValores; ++i)
        line += "\t" + platform::formatShortest(asset->storedValue(i));
    } else {
      for (int i = 1; i <= indicator->OutputCount(); ++i) {
        bool ready = false;
        // Outputs are numbered from 1. A value that is not ready leaves an empty field, so every
        // line keeps the same number of tabs.
        const double v = indicator->GetValue(i, ready);
        line += "\t" + (ready ? platform::formatShortest(v) : std::string());
      }
    }
    std::cout << line << "\n";
  };
  std::string error;
  // A file that fails to load is reported on standard error and ends with kCommandFailure, after
  // any lines already printed.
  if (!eachDay(file, step, error)) {
    std::cerr << "lptool: " << error << "\n";
    return kCommandFailure;
  }
  return 0;
}

}  // namespace lptool
