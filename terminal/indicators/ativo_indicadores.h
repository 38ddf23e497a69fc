#pragma once
// An asset whose 16 values are the latest outputs of a full set of indicators
// over a base asset's series of the host's series collection.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "terminal/assets/ativo.h"
#include "terminal/indicators/indicador.h"

namespace terminal {

class IndicatorHost;

namespace subtype {
inline constexpr std::uint8_t Indicadores = 5;
}

// The parameter record, with the values every new indicator asset starts from.
struct ParametrosIndicadores {
  std::int32_t periodosIFR = 14;
  std::int32_t periodosEstocastico = 20;
  std::int32_t periodosDMI = 20;
  std::int32_t periodosMACDRapida = 10;
  std::int32_t periodosMACDLenta = 20;
  std::array<std::int32_t, 3> periodosMedias{10, 20, 30};
  float AFInicial = 0.02f;
  float AFMaximo = 0.2f;
  float AFIncrement = 0.02f;
  std::int32_t tipoMedia = 1;  // 1 exponential, 2 arithmetic
  std::int32_t periodosBollinger = 10;
  float NumDPs = 1.0f;
};

class TAtivoIndicadores : public TAtivo {
 public:
  static constexpr std::string_view kClassName = "TAtivoIndicadores";
  static constexpr int kValores = 16;

  // Raises EStoreError for parameters that an indicator refuses, or a kind of
  // moving average other than 1 or 2.
  TAtivoIndicadores(std::string_view code, std::string_view baseName, const ParametrosIndicadores& parametros,
                    IndicatorHost& host);
  // The TAtivo form, the base name, the kind, the indicators, a final 1.
  TAtivoIndicadores(store::Stream& stream, IndicatorHost& host);

  void Store(store::Stream& stream) const override;
  // Replays the base series when it is in the host's collection.
  void Setup() override;
  // 2: the last bar changed; 3: a new bar; 21: the series loaded anew.
  void TrataIMsg(std::uint32_t message) override;

  std::string_view className() const override { return kClassName; }
  std::vector<std::uint16_t> listensTo() const override;

  // The indicators' steps, each followed by the table and notification 1.
  void AddBar(const store::TRegistroDia& bar);
  void UpdateBar(const store::TRegistroDia& bar);
  // Reset, then AddBar of every valid day of the base series.
  void Replay();

  const std::string& baseName() const { return baseName_; }
  ParametrosIndicadores Parametros() const;

 private:
  void build(const ParametrosIndicadores& p);
  void publish();
  // Moving average i (0 to 2), of the kind chosen.
  const TIndicador& media(std::size_t i) const;
  // `f` on every indicator, in the order of the stream, each as its own class
  // so the calls go straight to it.
  template <typename F>
  void cadaIndicador(F f) {
    f(*ifr_);
    if (tipoMedia_ == 1)
      for (auto& m : exponenciais_) f(*m);
    else
      for (auto& m : aritmeticas_) f(*m);
    f(*estocastico_);
    f(*macd_);
    f(*dmi_);
    f(*parabolico_);
    f(*bandas_);
  }

  IndicatorHost& host_;
  std::string baseName_;
  std::int32_t tipoMedia_ = 1;
  std::unique_ptr<TIFR> ifr_;
  // The three moving averages, of the kind chosen (the other three are empty).
  std::array<std::unique_ptr<TMedMovExp>, 3> exponenciais_;
  std::array<std::unique_ptr<TMedMovArit>, 3> aritmeticas_;
  std::unique_ptr<TStochastic> estocastico_;
  std::unique_ptr<TMACD> macd_;
  std::unique_ptr<TDMI> dmi_;
  std::unique_ptr<TParabolico> parabolico_;
  std::unique_ptr<TBollingerBands> bandas_;
};

}  // namespace terminal
