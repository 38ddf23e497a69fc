#include "store/series/serie_abstrata.h"

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "store/day_number_text.h"
#include "store/formatters.h"
#include "store/process_values.h"
#include "store/store_error.h"

namespace store {
namespace {

constexpr int kItensNoTexto = 751;
constexpr std::size_t kMaximoTexto = 62999;

void virgulaSeUsada(std::string& campo) {
  if (!VirgulaDecimal) return;
  const auto ponto = campo.find('.');
  if (ponto != std::string::npos) campo[ponto] = ',';
}

std::string comSeparadorDoPrograma(float valor) {
  std::string texto = platform::formatShortest(valor);
  const auto ponto = texto.find('.');
  if (ponto != std::string::npos) texto[ponto] = programSeparators().decimal;
  return texto;
}

// "dd/mm/yyyy\thh:nn" of the item's day and minute.
std::string dataEHora(const TRegistroDia& item) {
  const int dias = item.Data + item.Hora / kMinutesPerDay;
  const int minutos = item.Hora % kMinutesPerDay;
  return dayNumberText(static_cast<std::uint16_t>(dias)) + "\t" + twoDigits(minutos / 60) + ":" +
         twoDigits(minutos % 60);
}

}  // namespace

bool TSerieAbstrata::fail(std::string motivo) {
  error_ = std::move(motivo);
  return false;
}

double TSerieAbstrata::Media() const {
  double soma = 0;
  int validos = 0;
  for (int i = 1; i <= NumItens(); ++i) {
    const TRegistroDia* item = Item(i);
    if (!item || !item->Valido) continue;
    soma += item->Fechamento;
    ++validos;
  }
  return validos == 0 ? 0 : soma / validos;
}

void TSerieAbstrata::RemoveItens(int, int) { throw EStoreError("Função não implementada"); }

void TSerieAbstrata::RemoveDias(std::uint16_t, std::uint16_t) { throw EStoreError("Função não implementada"); }

bool TSerieAbstrata::MultiplicaPeriodo(int, int, double) { throw EStoreError("Função não implementada"); }

bool TSerieAbstrata::PrimeiroValido(int& indice) const {
  indice = 0;
  return false;
}

std::string TSerieAbstrata::TextoDaSerie() {
  if (referencias_ == 0) Carrega();
  const int ultimo = UltimoIndice();
  const int primeiro = ultimo < kItensNoTexto ? 1 : ultimo - (kItensNoTexto - 1);
  std::string texto;
  for (int i = primeiro; i <= ultimo; ++i) {
    const TRegistroDia* item = Item(i);
    if (!item || !item->Valido || item->Maximo == 0) continue;
    const double dataHora = item->Data + static_cast<double>(item->Hora) / kMinutesPerDay;
    for (std::string campo :
         {platform::formatFixed(dataHora, 6, 15), FormataCientifico(item->Maximo), FormataCientifico(item->Minimo),
          FormataCientifico(item->Fechamento), FormataCientifico(item->Abertura)}) {
      virgulaSeUsada(campo);
      texto += campo;
      texto += '\t';
    }
    texto.back() = '\r';
    texto += '\n';
    if (texto.size() > kMaximoTexto) return {};
  }
  if (!texto.empty()) texto.resize(texto.size() - 2);
  return texto;
}

void TSerieAbstrata::CopiaParaAreaDeTransferencia() {
  if (referencias_ == 0) return;
  const std::string texto = TextoDaSerie();
  if (texto.empty()) {
    platform::dialogs().beep();
    platform::dialogs().showMessage(platform::MessageKind::Error, "WEX", "Série longa demais para ser copiada");
    return;
  }
  platform::clipboard().setText(texto);
}

bool TSerieAbstrata::SalvaComoTexto(const std::string& caminho) {
  if (NumItens() == 0) Carrega();
  std::string texto;
  for (int i = 1; i <= NumItens(); ++i) {
    const TRegistroDia* item = Item(i);
    if (!item || !item->Valido) continue;
    texto += dataEHora(*item);
    for (const float valor : {item->Abertura, item->Maximo, item->Minimo, item->Fechamento, item->Volume})
      texto += "\t" + comSeparadorDoPrograma(valor);
    texto += "\r\n";
  }
  std::string motivo;
  if (!platform::writeFileAtomically(caminho, texto, motivo))
    return fail("Não foi possível gravar a série " + Descricao() + " em " + caminho + ": " + motivo);
  error_.clear();
  return true;
}

}  // namespace store
