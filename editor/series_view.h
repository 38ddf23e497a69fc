#pragma once
// What the editor shows of an open LP file: the cell texts of the grid, which
// the exports and the block copy share. Records are read in blocks through the
// store's span read and kept until the next change; nothing is kept per row of
// the whole file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/arquivo_de_serie.h"

namespace store::editor {

inline constexpr int kColumnCount = 10;
inline constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
    "#", "Data", "Fech", "Max", "Min", "Abe", "Med", "Num Negs", "Volume", "Fator"};
// Widths FormataPreco is given by each use.
inline constexpr int kGridWidth = 8;
inline constexpr int kExportWidth = 13;
inline constexpr int kDayEditorWidth = 12;
inline constexpr int kEventDialogWidth = 9;

class SeriesView {
 public:
  explicit SeriesView(TArquivoDeSerie& file) : file_(file) {}

  TArquivoDeSerie& file() { return file_; }
  // Records of the open file; 0 while none is open.
  int rowCount() const { return file_.Aberto ? file_.NumRegistros : 0; }

  bool nominal() const { return nominal_; }
  void setNominal(bool on) { nominal_ = on; }
  // Forgets the records and factors read: every change to the file calls it.
  void invalidate();

  // Record i (1-based); nullptr when it cannot be read, errorText() telling why.
  const TRegistroLP* record(int i);
  // The product of the factors of the events on or after record i's day; 1
  // when the record cannot be read.
  double eventFactor(int i);
  // eventFactor while nominal values are shown, else 1: what the prices are
  // multiplied by.
  double nominalFactor(int i) { return nominal_ ? eventFactor(i) : 1.0; }

  // The text of one grid cell: row 0 the titles, rows 1..rowCount() the
  // records, anything else empty. An unreadable record shows only its number.
  std::string CellText(int column, int row, int width);
  void appendCell(std::string& out, int column, int row, int width);

  const std::string& errorText() const { return error_; }

 private:
  struct Block {
    int first = 0;
    std::vector<TRegistroLP> records;
    std::vector<double> factors;  // NaN until asked
  };
  Block* blockOf(int i);
  double factorOfDay(std::uint16_t day);

  TArquivoDeSerie& file_;
  bool nominal_ = false;
  std::vector<Block> blocks_;  // most recently used last
  // Event days ascending without repeats, and the factor of each span between them.
  std::vector<std::uint16_t> eventDays_;
  std::vector<double> spanFactors_;
  bool eventsIndexed_ = false;
  std::string error_;
};

}  // namespace store::editor
