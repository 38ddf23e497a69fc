/*
 * Converts between a stored LP record and the day editor's seven field texts, and turns typed
 * fields into a new record. It also checks that a day keeps the records in strictly ascending date
 * order, and identifies a file by device and inode. readDayFields relies on dayFieldTexts: a field
 * whose trimmed text still equals what dayFieldTexts shows is skipped. An untouched real therefore
 * keeps its exact stored value rather than the rounded value of its text.
 */
#include "editor/day_edit.h"

#include <sys/stat.h>

#include "editor/price_text.h"
#include "editor/series_view.h"
#include "platform/number_text.h"

namespace store::editor {
namespace {

// Index in the editor's field order; every k above 4 maps to Volume, so only 0..5 are meaningful.
float* realField(TRegistroLP& r, int k) {
  switch (k) {
    case 0: return &r.Fechamento;
    case 1: return &r.Maximo;
    case 2: return &r.Minimo;
    case 3: return &r.Abertura;
    case 4: return &r.Medio;
    default: return &r.Volume;
  }
}

}  // namespace

DayFieldTexts dayFieldTexts(const TRegistroLP& record) {
  DayFieldTexts texts;
  // realField takes a non-const record, hence the local copy.
  TRegistroLP r = record;
  for (int k = 0; k < 6; ++k) texts[k] = std::string(trimmed(FormataPreco(kDayEditorWidth, *realField(r, k))));
  texts[6] = std::to_string(record.NumNeg);
  return texts;
}

DayFieldsResult readDayFields(const TRegistroLP& shown, std::uint16_t day, const DayFieldTexts& typed) {
  // Day 0 is refused with badField -2, the date's index.
  if (day == 0) return {std::nullopt, -2, "Data inválida"};
  const DayFieldTexts asShown = dayFieldTexts(shown);
  TRegistroLP r = shown;
  r.Data = day;
  for (int k = 0; k < 6; ++k) {
    if (trimmed(typed[k]) == asShown[k]) continue;
    // Only changed fields are parsed; the first bad one returns with its index and no later field
    // is checked.
    const auto value = parseUserReal(typed[k]);
    if (!value)
      return {std::nullopt, k,
              std::string(kDayFieldNames[k]) + ": \"" + typed[k] +
                  "\" não é um número que caiba num registro LP (até " + FormataPreco(0, kLargestShortReal) + ")"};
    *realField(r, k) = *value;
  }
  if (trimmed(typed[6]) != asShown[6]) {
    const auto trades = platform::parseInt(trimmed(typed[6]));
    // The range is checked before narrowing to 16 bits, so 70000 is refused rather than wrapped.
    if (!trades || *trades < 0 || *trades > 65535)
      return {std::nullopt, 6, "Neg: \"" + typed[6] + "\" não é um número de negócios de 0 a 65535"};
    r.NumNeg = static_cast<std::uint16_t>(*trades);
  }
  return {r, -1, {}};
}

bool dayFitsAt(TArquivoDeSerie& file, int position, bool replacing, std::uint16_t day, std::string& error) {
  error.clear();
  // Records are numbered from 1. Inserting at 5 compares against records 4 and 5, because the old
  // record 5 becomes the next one; replacing 5 compares against records 4 and 6.
  const int before = position - 1;
  const int after = replacing ? position + 1 : position;
  TRegistroLP r;
  if (before >= 1) {
    if (!file.SeekRegistro(before) || !file.LeRegistroCompleto(r)) {
      error = file.errorText();
      return false;
    }
    if (r.Data >= day) {
      error = "A data " + TextoDoDia(day) + " deve ser posterior à do registro " + std::to_string(before) + " (" +
              TextoDoDia(r.Data) + ")";
      return false;
    }
  }
  // A neighbour past the last record does not exist and imposes no limit.
  if (after <= file.NumRegistros) {
    if (!file.SeekRegistro(after) || !file.LeRegistroCompleto(r)) {
      error = file.errorText();
      return false;
    }
    if (r.Data <= day) {
      error = "A data " + TextoDoDia(day) + " deve ser anterior à do registro " + std::to_string(after) + " (" +
              TextoDoDia(r.Data) + ")";
      return false;
    }
  }
  return true;
}

// A path that stat cannot reach gives no identity.
std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace store::editor
