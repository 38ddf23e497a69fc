/*
 * Parses XlTable data into a flat list of cells, checking every length against the data before
 * reading it. Callers can walk the cells or convert one to a number. The constructor reads an
 * 8-byte header: its first word must be the table type, and the words at offsets 4 and 6 multiply
 * to the cell count. It then reads records, each a 2-byte type and a 2-byte size, until that many
 * cells exist. A malformed record throws EXlTableError, after any message text is sent to screen
 * wrapped in > and <.
 */
#include "terminal/dde/xl_table_parser.h"

#include <bit>
#include <cstring>

#include "platform/number_text.h"
#include "store/little_endian.h"

namespace terminal {
namespace {

constexpr std::uint16_t kTable = 16;

// Bytes per cell of the fixed-width types; every other type gives 0.
std::size_t valueSize(std::uint16_t type) {
  switch (type) {
    case TxlTableParser::Float: return 8;
    case TxlTableParser::Boolean:
    case TxlTableParser::Error:
    case TxlTableParser::Integer: return 2;
    default: return 0;
  }
}

}  // namespace

TxlTableParser::TxlTableParser(std::string_view data, const std::function<void(const std::string&)>& screen) {
  const auto say = [&](const std::string& text) {
    if (screen) screen(">" + text + "<");
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto fail = [&](const char* text) {
    if (text) say(text);
    throw EXlTableError();
  };
  if (data.size() < 8) fail(nullptr);
  if (store::readLe16(bytes) != kTable) fail("tdt invalido");
  // For example, 5 rows by 8 columns give 40 cells, the most kMaxCells allows, while 0 rows give 0
  // cells and fail.
  const long cells = long{store::readLe16(bytes + 4)} * store::readLe16(bytes + 6);
  if (cells < 1 || cells > kMaxCells) fail("NCells=0?");
  std::size_t at = 8;
  while (static_cast<int>(cells_.size()) < cells) {
    // at never passes data.size(), so data.size() - at is the number of bytes left.
    if (data.size() - at < 4) fail(nullptr);
    const std::uint16_t type = store::readLe16(bytes + at);
    const std::size_t size = store::readLe16(bytes + at + 2);
    at += 4;
    if (data.size() - at < size) fail(nullptr);
    const std::string_view record = data.substr(at, size);
    at += size;
    // room is how many cells the header still allows; no record may fill more than that.
    const auto room = static_cast<std::size_t>(cells) - cells_.size();
    if (type == Blank || type == Skip) {
      if (size != 2) fail(nullptr);
      // Blank and Skip carry only a 2-byte count of consecutive cells, each stored with an empty
      // value.
      const std::size_t count = store::readLe16(bytes + at - 2);
      if (count > room) fail(nullptr);
      cells_.insert(cells_.end(), count, Cell{type, {}});
    } else if (type == String) {
      // A String record packs several strings, each a length byte followed by that many bytes.
      // Every string becomes one cell.
      for (std::size_t p = 0; p < record.size();) {
        const std::size_t length = static_cast<unsigned char>(record[p]);
        // This fails when a string runs past the record, or when the table already holds all its
        // cells.
        if (record.size() - p - 1 < length || cells_.size() == static_cast<std::size_t>(cells)) fail(nullptr);
        if (length > kMaxCellBytes) say("Big String!");
        // Longer strings are cut to kMaxCellBytes, but p still skips their full length.
        cells_.push_back({type, std::string(record.substr(p + 1, std::min(length, kMaxCellBytes)))});
        p += 1 + length;
      }
    } else if (const std::size_t width = valueSize(type); width != 0) {
      // A Float record of 24 bytes gives 3 cells; one of 20 bytes, not a multiple of 8, fails.
      if (size % width != 0 || size / width > room) fail(nullptr);
      for (std::size_t p = 0; p < size; p += width) cells_.push_back({type, std::string(record.substr(p, width))});
    } else {
      fail("xltable fail:Tipo desc. ");
    }
  }
}

// Rewinds the cursor shared with Proxima; together they walk the cells in order.
const TxlTableParser::Cell* TxlTableParser::Primeira() {
  cursor_ = 0;
  return Proxima();
}

const TxlTableParser::Cell* TxlTableParser::Proxima() {
  if (cursor_ >= cells_.size()) return nullptr;
  return &cells_[cursor_++];
}

double TxlTableParser::numero(const Cell& cell) {
  const auto* b = reinterpret_cast<const unsigned char*>(cell.value.data());
  switch (cell.type) {
    case Float: {
      std::uint64_t raw = 0;
      // The eight bytes are little-endian. The last byte is shifted in first, so it ends up most
      // significant.
      for (int k = 7; k >= 0; --k) raw = (raw << 8) | b[k];
      return std::bit_cast<double>(raw);
    }
    case String: {
      std::string kept;
      // Keeps up to 20 number characters and drops all others; text that does not read gives 0.
      for (char c : cell.value)
        if (kept.size() < 20 && (c == '+' || c == '-' || c == '.' || c == 'E' || (c >= '0' && c <= '9'))) kept += c;
      return platform::parseDouble(kept).value_or(0.0);
    }
    // Boolean reads its first byte only.
    case Boolean: return b[0];
    // Integer is a signed 16-bit little-endian value, so bytes FF FF give -1.
    case Integer: return static_cast<std::int16_t>(store::readLe16(b));
    // Error, Blank, Skip and any other type count as 0.
    default: return 0;
  }
}

}  // namespace terminal
