/*
 * Holds one instrument's quote as a row of doubles whose positions the layout maps to logical
 * fields, and turns them into display texts, a daily LP record and the stream form. The stream
 * constructor and Store use the same four-byte head (value count, layout, text length) after
 * TWObject's part, and convert the extra text between CP-1252 and UTF-8. ValorLogico and the other
 * free functions go from a logical field through the layout to a stored index, and give 0 or an
 * empty text when the layout lacks that field.
 */
#include "terminal/assets/ativo.h"

#include <array>
#include <cmath>

#include "platform/number_text.h"
#include "platform/text_codec.h"
#include "store/calendar.h"
#include "store/formatters.h"
#include "store/little_endian.h"
#include "store/process_values.h"
#include "store/series/stream.h"
#include "store/short_text.h"
#include "store/store_error.h"
#include "terminal/assets/layouts.h"

namespace terminal {
namespace {

constexpr std::size_t kMaxFieldText = 15;

std::string timeText(double x) {
  if (x == 0) return {};
  // A zero time shows blank. Otherwise the first two digits are hours and the next two minutes, so
  // "1415" reads "14:15"; a text shorter than four digits is shown as it is.
  const std::string digits = platform::formatFixed(x, 0, 4);
  if (digits.size() < 4) return digits;
  return digits.substr(0, 2) + ":" + digits.substr(2, 2);
}

}  // namespace

std::string quoteNumberText(std::string text) {
  if (store::VirgulaDecimal)
    for (char& c : text)
      if (c == '.') c = ',';
  // " 1.5" reads "+1.5", or "+1,5" when the user's decimal separator is a comma.
  if (!text.empty() && text[0] == ' ') text[0] = '+';
  return text;
}

TAtivo::TAtivo(std::string_view code, int numValores, int layout) : TWObject(code) {
  resizeValues(numValores);
  setLayout(layout);
}

TAtivo::TAtivo(store::Stream& stream) : TWObject(stream) {
  std::array<unsigned char, 4> head{};
  stream.readOrThrow(head.data(), head.size(), "ativo " + Nome());
  // The layout is checked before it is used, so a bad stream raises before any values are sized.
  if (!validLayout(head[1]))
    throw store::EStoreError("Ativo " + Nome() + " com layout inválido: " + std::to_string(head[1]));
  resizeValues(head[0]);
  setLayout(head[1]);
  // The text length is the little-endian word in head bytes 2 and 3, so it is at most 65535 bytes.
  std::string bytes(store::readLe16(head.data() + 2), '\0');
  stream.readOrThrow(bytes.data(), bytes.size(), "texto do ativo " + Nome());
  textoExtra_ = platform::cp1252ToUtf8(bytes);
  // A loaded asset starts as not in use, unlike a constructed one, whose emUso_ defaults to true.
  emUso_ = false;
}

void TAtivo::Store(store::Stream& stream) const {
  TWObject::Store(stream);
  std::string offending;
  const auto text = platform::utf8ToCp1252(textoExtra_, &offending);
  // A text with characters outside CP-1252, or one longer than the 16-bit length, raises instead
  // of writing a damaged record.
  if (!text || text->size() > 0xFFFF) throw store::EStoreError("O texto do ativo " + Nome() + " não pode ser gravado");
  std::array<unsigned char, 4> head{static_cast<unsigned char>(valores_.size()), static_cast<unsigned char>(layout_)};
  store::writeLe16(static_cast<std::uint16_t>(text->size()), head.data() + 2);
  stream.writeOrThrow(head.data(), head.size(), "ativo " + Nome());
  stream.writeOrThrow(text->data(), text->size(), "texto do ativo " + Nome());
}

void TAtivo::setLayout(int layout) {
  layout_ = layout;
  // The default field follows the layout, so every layout change goes through here to keep
  // campoDefault_ in step.
  campoDefault_ = logicalFieldIndex(layout, logical::Ultimo);
}

std::string TAtivo::joinValues(const std::vector<std::string>& texts) const {
  std::string out = Nome();
  for (const auto& t : texts) out += "\t" + quoteNumberText(t);
  return out;
}

std::string TAtivo::TextoDosValores() const {
  std::vector<std::string> texts;
  for (double v : valores_) texts.push_back(store::FormataCientifico(v));
  return joinValues(texts);
}

std::string TAtivo::TextoSemDados() const { return Nome() + "\tN/D"; }

void TAtivo::Copia(const TAtivo& other) {
  setNome(other.Nome());
  fracionario_ = other.fracionario_;
  subtype_ = other.subtype_;
  valores_ = other.valores_;
  setLayout(other.layout_);
  textoExtra_ = other.textoExtra_;
  emUso_ = other.emUso_;
  temDadosFlag_ = other.temDadosFlag_;
  tendencia_ = other.tendencia_;
  textoEspecialAtivo_ = other.textoEspecialAtivo_;
  atualizacoes_ = other.atualizacoes_;
}

double TAtivo::Valor(int field) const {
  if (field >= 100) return ValorEspecial(field);
  return storedValue(field);
}

std::string TAtivo::TextoDoPreco(double x) const {
  return fracionario_ ? store::FormataFracao(x) : store::FormataValor(x);
}

std::string TAtivo::TextoDoCampo(int field) const {
  const double x = Valor(field);
  const LayoutField f = layoutField(layout_, field);
  std::string text;
  // Fields past 23, and fields the layout leaves unnamed, are shown as plain values.
  if (field > 23 || f.name.empty()) {
    text = store::FormataValor(x);
  } else {
    switch (f.format) {
      case NotAvailable: text = "NA"; break;
      case Price: text = TextoDoPreco(x); break;
      case Time: text = timeText(x); break;
      case SignedChange: text = store::FormataComSinal(x); break;
      case Abbreviated: text = store::FormataAbreviado(x); break;
      default: break;
    }
  }
  return store::firstCharacters(text, kMaxFieldText);
}

int TAtivo::FormatoDoCampo(int logicalField) const {
  const int i = logicalFieldIndex(layout_, logicalField);
  const LayoutField f = layoutField(layout_, i);
  // Index 0 means the layout lacks the logical field; that case and unnamed fields are formatted
  // as prices.
  return i == 0 || f.name.empty() ? Price : f.format;
}

bool TAtivo::RegistroDoDia(store::TRegistroLP& r) const {
  r = {};
  r.Data = store::Hoje;
  r.Maximo = static_cast<float>(ValorLogico(*this, logical::Maximo));
  r.Minimo = static_cast<float>(ValorLogico(*this, logical::Minimo));
  r.Fechamento = static_cast<float>(ValorLogico(*this, logical::Ultimo));
  r.Abertura = static_cast<float>(ValorLogico(*this, logical::Abertura));
  float a = 0;
  // The first non-zero of close, low, high and open stands in for the missing ones: with close 0,
  // low 9.5 and high 10, close and open become 9.5.
  for (float v : {r.Fechamento, r.Minimo, r.Maximo, r.Abertura})
    if (v != 0) {
      a = v;
      break;
    }
  for (float* v : {&r.Maximo, &r.Minimo, &r.Fechamento, &r.Abertura})
    if (*v == 0) *v = a;
  r.Medio = static_cast<float>(ValorLogico(*this, logical::Medio));
  if (r.Medio == 0) r.Medio = a;
  r.Volume = static_cast<float>(ValorLogico(*this, logical::Volume));
  const double trades = ValorLogico(*this, logical::Negocios);
  // Trade counts outside 1..65535 do not fit the 16-bit field and are stored as 0.
  r.NumNeg = trades > 0 && trades <= 65535 ? static_cast<std::uint16_t>(std::lround(trades)) : 0;
  return a != 0;
}

int TAtivo::CampoEspecial(std::string_view name) const { return name == "ESPEC" ? kCampoEspecialTexto : 0; }

std::string TAtivo::TextoEspecial(int field) const {
  return field == kCampoEspecialTexto ? textoEspecialAtivo_ : std::string();
}

double ValorLogico(const TAtivo& asset, int k) {
  const int i = logicalFieldIndex(asset.Layout(), k);
  return i >= 1 && i <= kMaxFields ? asset.Valor(i) : 0.0;
}

std::string TextoLogico(const TAtivo& asset, int k) {
  const int i = logicalFieldIndex(asset.Layout(), k);
  return i >= 1 && i <= kMaxFields ? asset.TextoDoCampo(i) : std::string();
}

double PrecoDeReferencia(const TAtivo& asset) {
  const double last = ValorLogico(asset, logical::Ultimo);
  // A zero last price falls back to the previous close.
  return last != 0 ? last : ValorLogico(asset, logical::FechamentoAnterior);
}

}  // namespace terminal
