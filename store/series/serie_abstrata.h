#pragma once
// A price series as the charts, exporters and indicators see it: items read by
// 1-based position, acquired with Carrega and released with Libera. The root
// answers for a series without data; the text outputs work for every series.
#include <cstdint>
#include <string>

#include "store/lp_records.h"
#include "store/series/w_object.h"

namespace store {

// An item's Hora counts minutes; its date-time is Data + Hora / kMinutesPerDay.
inline constexpr int kMinutesPerDay = 1440;

class TSerieAbstrata : public TWObject {
 public:
  using TWObject::TWObject;

  // Count of Carrega calls not yet matched by Libera; loaded while above zero.
  int Referencias() const { return references_; }
  std::uint8_t Temporaria() const { return temporary_; }
  // Average Fechamento of the valid items; 0 when none.
  virtual double Media() const;
  virtual void MarcaTemporaria(std::uint8_t flag) { temporary_ = flag; }
  // True when the series holds its data afterwards.
  virtual bool Carrega() { return false; }
  // True when the series was acquired.
  virtual bool Libera() { return false; }
  virtual int NumItens() const { return 0; }
  // nullptr outside 1..NumItens.
  virtual const TRegistroDia* Item(int /*i*/) const { return nullptr; }
  virtual const TRegistroDia* UltimoItem() const { return Item(UltimoIndice()); }
  virtual std::string NomeDaPeriodicidade() const { return {}; }
  virtual std::string Descricao() const { return Nome(); }
  virtual int UltimoIndice() const { return 0; }
  virtual int IndiceReal(int i) const { return i; }
  virtual double ValorDeBase() const { return 100; }
  // Replaces item i; with `write`, also the prices of its LP record. False when
  // nothing (or not everything asked) was done; errorText says why.
  virtual bool AlteraDia(int /*i*/, const TRegistroDia& /*record*/, bool /*write*/) { return false; }
  // The root raises "Função não implementada".
  virtual void RemoveItens(int a, int b);
  virtual void RemoveDias(std::uint16_t firstDay, std::uint16_t lastDay);
  virtual bool MultiplicaPeriodo(int a, int b, double factor);
  virtual double FatorDoIndexador(double /*dateTime*/) const { return 1; }
  // The 1-based index of the first valid item; false (and the root's 0) when none.
  virtual bool PrimeiroValido(int& first) const;
  virtual bool Pronta() const { return false; }

  // The last 751 items with a quote as tab-separated text (date, high, low, close,
  // open); acquires the series when it is not. Empty when it passes 62999 characters.
  virtual std::string TextoDaSerie();
  // TextoDaSerie on the clipboard; a message when there is no text.
  virtual void CopiaParaAreaDeTransferencia();
  virtual int BarrasPorDia() const { return 1; }
  virtual void IniciaRotulos() {}
  // The next labelled item's position and its label; false when none is left.
  virtual bool ProximoRotulo(int& /*position*/, std::string& /*label*/) { return false; }
  virtual std::string CodigoDaPeriodicidade() const = 0;
  virtual int MinutosPorBarra() const = 0;
  // One line per valid item; false, with the reason, when the file was not written.
  virtual bool SalvaComoTexto(const std::string& path);
  virtual std::string NomeDoAtivo() const = 0;
  virtual std::string NomeDeExibicao() const = 0;
  virtual std::uint16_t IdDoAtivo() const = 0;
  virtual int EstadoDoAtivo() const = 0;

  // Our addition, free to change: why the last Carrega, AlteraDia,
  // MultiplicaPeriodo or SalvaComoTexto failed, naming the file.
  const std::string& errorText() const { return error_; }

 protected:
  void setReferences(int references) { references_ = references; }
  bool fail(std::string reason);
  void clearError() { error_.clear(); }

 private:
  int references_ = 0;
  std::uint8_t temporary_ = 0;
  std::string error_;
};

}  // namespace store
