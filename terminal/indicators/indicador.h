#pragma once
// Incremental technical indicators: each takes the bars of a series one at a
// time (AddBar), may recompute when the latest bar changes (UpdateBar), and
// keeps only the state it needs. Windows are sized at creation; nothing is
// allocated per bar.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/lp_records.h"
#include "terminal/indicators/window_extreme.h"
#include "terminal/indicators/window_sum.h"

namespace store {
class Stream;
}

namespace terminal {

// The value of every state that has none yet.
inline constexpr double kIndefinido = -32000.0;

class TIndicador {
 public:
  virtual ~TIndicador() = default;
  TIndicador(const TIndicador&) = delete;
  TIndicador& operator=(const TIndicador&) = delete;

  virtual std::string OutputName(int index) const = 0;
  virtual void WriteToStream(store::Stream& stream) const;
  virtual void AddBar(const store::TRegistroDia& bar) = 0;
  virtual void Reset() = 0;
  virtual std::string ParamsText() const;
  virtual void UpdateBar(const store::TRegistroDia& bar) = 0;
  // The output's value; `ready` false when it has none yet (the value is then 0
  // beyond the outputs and the last one computed otherwise).
  virtual double GetValue(int index, bool& ready) const = 0;
  // Three queries the terminal fixes only by their answers; the names say what
  // the answers suggest. Whether the indicator is drawn at all:
  virtual bool charted() const { return true; }
  // Whether an output is a signal (the parabolic's position) rather than a line:
  virtual bool signalOutput(int /*index*/) const { return false; }
  // Same class and parameters, fresh state.
  virtual std::unique_ptr<TIndicador> Clone() const = 0;
  // A scale of its own (0: none).
  virtual int fixedScale() const { return 0; }
  // The parameters of another indicator of the same class; windows take the new
  // sizes and the state starts again. Raises EStoreError for another class.
  virtual void Assign(const TIndicador& other);

  std::uint8_t StreamVersion() const { return streamVersion_; }
  int OutputCount() const { return outputCount_; }
  int NumPeriodos() const { return numPeriodos_; }
  const std::string& Nome() const { return nome_; }

  // Our additions, free to change: the class name the registry knows.
  virtual std::string_view className() const = 0;

 protected:
  // Raises EStoreError when the periods are outside minPeriods..20000.
  TIndicador(std::string_view nome, int outputs, int numPeriodos, int minPeriods = 0);
  // The base fields; the same checks as creation, and the class's output count.
  TIndicador(store::Stream& stream, std::string_view nome, int outputs, int minPeriods = 0);
  // Copies the base parameters; the caller checked the class.
  void assignBase(const TIndicador& other);
  void setStreamVersion(std::uint8_t v) const { streamVersion_ = v; }

 private:
  mutable std::uint8_t streamVersion_ = 10;  // a stochastic moves it to 20 when written
  int outputCount_ = 1;
  int numPeriodos_ = 0;
  std::string nome_;
};

class TIFR final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TIFR";
  explicit TIFR(int numPeriodos);
  explicit TIFR(store::Stream& stream);
  std::string OutputName(int index) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = index == 1 && pronto_;
    return index == 1 ? valor_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  std::string_view className() const override { return kClassName; }

 private:
  void compute(double x, double previous, double gain, double loss);
  double fechAnterior_ = kIndefinido, mediaGanho_ = 0, mediaPerda_ = 0, valor_ = 0;
  double salvoFech_ = kIndefinido, salvoGanho_ = 0, salvoPerda_ = 0;
  int barras_ = 0;
  bool pronto_ = false;
};

class TMedMovArit final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TMedMovArit";
  TMedMovArit(int numPeriodos, int indice);
  explicit TMedMovArit(store::Stream& stream);
  std::string OutputName(int index) const override;
  void WriteToStream(store::Stream& stream) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = index == 1 && pronto_;
    return index == 1 ? valor_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  void Assign(const TIndicador& other) override;
  std::string_view className() const override { return kClassName; }
  int Indice() const { return indice_; }

 private:
  void compute();
  int indice_ = 0;
  WindowSum janela_;
  int posicao_ = 1, vistos_ = 0;
  double valor_ = 0;
  bool pronto_ = false;
};

class TMedMovExp final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TMedMovExp";
  TMedMovExp(int numPeriodos, int indice);
  explicit TMedMovExp(store::Stream& stream);
  std::string OutputName(int index) const override;
  void WriteToStream(store::Stream& stream) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = index == 1 && pronto_;
    return index == 1 ? valor_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  void Assign(const TIndicador& other) override;
  std::string_view className() const override { return kClassName; }
  int Indice() const { return indice_; }

 private:
  int indice_ = 0;
  double k_ = 0, media_ = kIndefinido, salvo_ = kIndefinido, valor_ = 0;
  bool pronto_ = false;
};

class TStochastic final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TStochastic";
  static constexpr int kMaxSuavizacao = 100;
  // K and D are 1 to 100.
  explicit TStochastic(int numPeriodos, int nPerSK = 3, int nPerSD = 3);
  explicit TStochastic(store::Stream& stream);
  std::string OutputName(int index) const override;
  void WriteToStream(store::Stream& stream) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = (index == 1 || index == 2) && pronto_;
    return index == 1 ? k_ : index == 2 ? d_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  void Assign(const TIndicador& other) override;
  std::string_view className() const override { return kClassName; }
  int NPerSK() const { return nPerSK_; }
  int NPerSD() const { return nPerSD_; }

 private:
  void allocate();
  void compute();
  int nPerSK_ = 3, nPerSD_ = 3;
  // The high and low windows, with their best value at hand.
  WindowExtreme<true> maximos_;
  WindowExtreme<false> minimos_;
  std::vector<double> kBruto_, kSuave_;
  int brutosIndefinidos_ = 0, suavesIndefinidos_ = 0;  // slots of each still undefined
  int posK_ = 1, posD_ = 1, barras_ = 0;
  double fechamento_ = kIndefinido, fechAnterior_ = kIndefinido;
  double k_ = 0, d_ = 0;
  bool pronto_ = false;
};

class TMACD final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TMACD";
  // Each period is 1 to 20000.
  TMACD(int periodosMed1, int periodosMed2);
  explicit TMACD(store::Stream& stream);
  std::string OutputName(int index) const override;
  void WriteToStream(store::Stream& stream) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  std::string ParamsText() const override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = (index == 1 || index == 2) && pronto_;
    return index == 1 ? macd_ : index == 2 ? sinal_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  void Assign(const TIndicador& other) override;
  std::string_view className() const override { return kClassName; }
  int PeriodosMed1() const { return med1_; }
  int PeriodosMed2() const { return med2_; }

 private:
  void compute(double x);
  int med1_ = 0, med2_ = 0;
  double k1_ = 0, k2_ = 0;
  double rapida_ = kIndefinido, lenta_ = kIndefinido, macd_ = 0, sinal_ = kIndefinido;
  double salvaRapida_ = kIndefinido, salvaLenta_ = kIndefinido, salvoSinal_ = kIndefinido;
  bool pronto_ = false;
};

class TDMI final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TDMI";
  explicit TDMI(int numPeriodos);
  explicit TDMI(store::Stream& stream);
  std::string OutputName(int index) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    switch (index) {
      case 1: ready = prontoDI_; return diMais_;
      case 2: ready = prontoDI_; return diMenos_;
      case 3: ready = prontoADX_; return saidaAdx_;
      default: ready = false; return 0;
    }
  }
  std::unique_ptr<TIndicador> Clone() const override;
  std::string_view className() const override { return kClassName; }

 private:
  void compute();
  double r_ = 0;
  double max_ = kIndefinido, min_ = kIndefinido, fech_ = kIndefinido;
  double maxAnt_ = kIndefinido, minAnt_ = kIndefinido, fechAnt_ = kIndefinido;
  double dmMais_ = kIndefinido, dmMenos_ = kIndefinido, tr_ = kIndefinido, adx_ = kIndefinido;
  double sDmMais_ = kIndefinido, sDmMenos_ = kIndefinido, sTr_ = kIndefinido, sAdx_ = kIndefinido;
  double diMais_ = 0, diMenos_ = 0, saidaAdx_ = 0;
  int barras_ = 0;
  bool prontoDI_ = false, prontoADX_ = false;
};

class TParabolico final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TParabolico";
  TParabolico(double afInicial, double afMaximo, double afIncrement);
  explicit TParabolico(store::Stream& stream);
  std::string OutputName(int index) const override;
  void WriteToStream(store::Stream& stream) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  std::string ParamsText() const override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = (index == 1 || index == 2) && pronto_;
    return index == 1 ? sar_ : index == 2 ? posicao_ : 0;
  }
  bool signalOutput(int index) const override { return index == 2; }
  std::unique_ptr<TIndicador> Clone() const override;
  void Assign(const TIndicador& other) override;
  std::string_view className() const override { return kClassName; }
  double AFInicial() const { return afInicial_; }
  double AFMaximo() const { return afMaximo_; }
  double AFIncrement() const { return afIncrement_; }

 private:
  void acelera();
  // Steps of the direction at the start of the bar; the signal: +1, -1 or 0.
  int segueOuReverte(bool moveSar);
  double afInicial_ = 0, afMaximo_ = 0, afIncrement_ = 0;
  double max_ = 0, min_ = 0, fator_ = 0, extremo_ = kIndefinido, sarAnterior_ = 0, sar_ = 0;
  char direcao_ = 'L';
  bool acelerado_ = false;
  double min1_ = 0, min2_ = 0, max1_ = 0, max2_ = 0;
  int posicao_ = 0, barras_ = 0;
  bool pronto_ = false;
};

class TVolume final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TVolume";
  TVolume();
  explicit TVolume(store::Stream& stream);
  std::string OutputName(int index) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  std::string ParamsText() const override { return {}; }
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = index == 1 && volume_ != kIndefinido;
    return index == 1 ? volume_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  std::string_view className() const override { return kClassName; }

 private:
  double volume_ = kIndefinido;
};

class TBollingerBands final : public TIndicador {
 public:
  static constexpr std::string_view kClassName = "TBollingerBands";
  TBollingerBands(int numPeriodos, double numDPs);
  explicit TBollingerBands(store::Stream& stream);
  std::string OutputName(int index) const override;
  void WriteToStream(store::Stream& stream) const override;
  void AddBar(const store::TRegistroDia& bar) override;
  void Reset() override;
  std::string ParamsText() const override;
  void UpdateBar(const store::TRegistroDia& bar) override;
  double GetValue(int index, bool& ready) const override {
    ready = (index == 1 || index == 2) && pronto_;
    return index == 1 ? superior_ : index == 2 ? inferior_ : 0;
  }
  std::unique_ptr<TIndicador> Clone() const override;
  void Assign(const TIndicador& other) override;
  std::string_view className() const override { return kClassName; }
  double NumDPs() const { return numDPs_; }

 private:
  void compute();
  void poe(int slot, double x);
  double numDPs_ = 0;
  WindowSum janela_;
  int zeros_ = 0;  // slots holding 0
  int posicao_ = 0;
  double superior_ = 0, inferior_ = 0;
  bool pronto_ = false;
};

// The registry by class name: the indicator read from its stream form, or
// nullptr for a name that is no indicator class. Raises EStoreError for a
// stream that does not read or that creation would refuse.
std::unique_ptr<TIndicador> LeIndicador(std::string_view className, store::Stream& stream);
// The nine class names, in the order above.
const std::vector<std::string_view>& classesDeIndicador();

}  // namespace terminal
