#pragma once
// The XlTable clipboard format: a table record giving rows and columns, then
// typed records filling the cells in order.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

class TxlTableParser {
 public:
  enum CellType : std::uint32_t { Float = 1, String = 2, Boolean = 3, Error = 4, Blank = 5, Integer = 6, Skip = 7 };
  struct Cell {
    std::uint32_t type = 0;
    std::string value;  // at most 30 bytes
  };
  static constexpr int kMaxCells = 40;
  static constexpr std::size_t kMaxCellBytes = 30;

  // Raises EXlTableError ("erro em xlTable parser") when the data does not
  // form a table; the texts the parse meets go to `screen`.
  TxlTableParser(std::string_view data, const std::function<void(const std::string&)>& screen);

  // Cell 1, then the next one; nothing after the last.
  const Cell* Primeira();
  const Cell* Proxima();
  int cellCount() const { return static_cast<int>(cells_.size()); }
  const Cell& cell(int i) const { return cells_[static_cast<std::size_t>(i)]; }

  // The numeric value of a cell.
  static double numero(const Cell& cell);

 private:
  std::vector<Cell> cells_;
  std::size_t cursor_ = 0;
};

class EXlTableError : public std::runtime_error {
 public:
  EXlTableError() : std::runtime_error("erro em xlTable parser") {}
};

}  // namespace terminal
