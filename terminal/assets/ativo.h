#pragma once
// The live quote of one instrument: a row of values whose meaning the layout
// fixes. Feed classes derive from it and fill the values.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/lp_records.h"
#include "store/series/w_object.h"

namespace terminal {

// Subtype bytes of the asset classes.
namespace subtype {
inline constexpr std::uint8_t Base = 0, Broadcast = 1, Momento = 6, Meca = 8, Reuters = 9, Cma = 11, TibLink = 12,
                              Kapiti = 13, Bc2 = 14, ComStock = 15, FutureSource = 16;
}

inline constexpr int kCampoEspecialTexto = 200;  // "ESPEC"

class TAtivo : public store::TWObject {
 public:
  TAtivo(std::string_view code, int numValores, int layout);
  // The stream form: name, value count, layout and the extra text. Raises
  // EStoreError for a layout outside 1-8 or a text past the stream's end.
  explicit TAtivo(store::Stream& stream);

  void Store(store::Stream& stream) const override;

  virtual std::string TextoDosValores() const;
  virtual std::string TextoSemDados() const;
  virtual void Copia(const TAtivo& other);
  virtual double Valor(int field) const;
  virtual std::string TextoDoPreco(double x) const;
  virtual std::string TextoDoCampo(int field) const;
  virtual int FormatoDoCampo(int logicalField) const;
  virtual bool VerificaCampo(int /*field*/) const { return false; }
  virtual bool Inativo() const { return false; }
  virtual std::string DescricaoDaBase() const { return {}; }
  virtual double VolumeDoDia() const { return 0; }
  virtual double NegociosDoDia() const { return 0; }
  virtual int CampoPadrao() const { return 1; }
  virtual bool RegistroDoDia(store::TRegistroLP& record) const;
  virtual bool TemDados() const { return temDadosFlag_; }
  virtual void Assina() {}
  virtual int Tendencia() const { return tendencia_; }
  virtual std::string NomeDaFonte() const { return {}; }
  virtual int CampoEspecial(std::string_view name) const;
  virtual double ValorEspecial(int /*field*/) const { return 0; }
  virtual std::string TextoEspecial(int field) const;
  virtual bool EhAcao() const { return false; }
  virtual int EstadoDaFonte() const { return 2; }

  int CampoDefault() const { return campoDefault_; }
  bool Fracionario() const { return fracionario_; }
  int Layout() const { return layout_; }
  std::uint8_t subtypeByte() const { return subtype_; }
  int NumValores() const { return static_cast<int>(valores_.size()); }
  const std::string& TextoExtra() const { return textoExtra_; }
  bool EmUso() const { return emUso_; }
  const std::string& TextoEspecialAtivo() const { return textoEspecialAtivo_; }
  std::uint32_t Atualizacoes() const { return atualizacoes_; }

  void setFracionario(bool on) { fracionario_ = on; }
  void setTextoExtra(std::string text) { textoExtra_ = std::move(text); }
  void setTextoEspecialAtivo(std::string text) { textoEspecialAtivo_ = std::move(text); }
  void marcaEmUso() { emUso_ = true; }

  // Our additions, free to change: the class's stream name, raw access for
  // the feeds and tests.
  virtual std::string_view className() const { return "TAtivo"; }
  // Notification codes the host hands to TrataIMsg while the asset is in its collection.
  virtual std::vector<std::uint16_t> listensTo() const { return {}; }
  // The stored value i (1-based), without any class's scaling; 0 outside.
  double storedValue(int i) const {
    return i >= 1 && i <= NumValores() ? valores_[static_cast<std::size_t>(i - 1)] : 0.0;
  }
  void setStoredValue(int i, double x) {
    if (i >= 1 && i <= NumValores()) valores_[static_cast<std::size_t>(i - 1)] = x;
  }
  // Valor, without a virtual call for a stored value of a class that reads
  // them as they are: formulas read quotes on every evaluation.
  double valorRapido(int field) const {
    return valorCalculado_ || field < 1 || field >= 100 || field > NumValores() ? Valor(field) : storedValue(field);
  }

 protected:
  void setLayout(int layout);
  void setSubtype(std::uint8_t value) { subtype_ = value; }
  // For a class whose Valor does more than read the stored value.
  void setValorCalculado() { valorCalculado_ = true; }
  void resizeValues(int count) { valores_.resize(static_cast<std::size_t>(count), 0.0); }
  // The stored values, to write many at once.
  std::span<double> storedValues() { return valores_; }
  void setTemDados(bool on) { temDadosFlag_ = on; }
  void setTendencia(int value) { tendencia_ = value; }
  void contaAtualizacao() { ++atualizacoes_; }
  void setEmUso(bool on) { emUso_ = on; }
  // The code, then a tab and `valueText` of each value, with the separator and
  // sign rules of the quote texts.
  std::string joinValues(const std::vector<std::string>& texts) const;

 private:
  int campoDefault_ = 0;
  bool fracionario_ = false;
  int layout_ = 0;
  std::uint8_t subtype_ = subtype::Base;
  std::vector<double> valores_;
  bool valorCalculado_ = false;
  std::string textoExtra_;
  bool emUso_ = true;
  bool temDadosFlag_ = false;
  int tendencia_ = 0;
  std::string textoEspecialAtivo_;
  std::uint32_t atualizacoes_ = 0;
};

// A value written for the quote texts: "," for "." when the user's decimal
// separator is a comma, "+" for a leading blank.
std::string quoteNumberText(std::string text);

double ValorLogico(const TAtivo& asset, int k);
std::string TextoLogico(const TAtivo& asset, int k);
double PrecoDeReferencia(const TAtivo& asset);

}  // namespace terminal
