/*
 * Collects one worksheet in memory and writes it as a BIFF2 byte stream. The constructor registers
 * the 27 built-in format texts, so their positions match format indexes 0 to 26; later FormatIndex
 * calls reuse a text or append it. Each Write call checks the row and column, builds a cell record
 * and appends it while widening the tracked bounds; labels are first converted to Windows-1252.
 * SaveToStream writes BOF, DIMENSIONS, the format count, every FORMAT, every cell in call order
 * and EOF. SaveToFile hands those bytes to an atomic file writer.
 */
#include "xls/xls_file.h"

#include <array>

#include "xls/xl_cell_rec.h"
#include "xls/xl_rec.h"

#include "platform/file.h"
#include "platform/text_codec.h"

namespace xls {

namespace {

// Marks FirstRow and FirstCol as having no cell yet. Every accepted index is at most 65534, so the
// first cell through extend replaces it.
constexpr std::uint16_t kNone = 0xFFFF;

// Their positions are the format indexes 0 to 26.
constexpr std::array<std::string_view, 27> kBuiltInFormats = {
    R"(General)",
    R"(0)",
    R"(0.00)",
    R"(#,##0)",
    R"(#,##0.00)",
    R"("R$"#,##0_);\("R$"#,##0\))",
    R"("R$"#,##0_);[Red]\("R$"#,##0\))",
    R"("R$"#,##0.00_);\("R$"#,##0.00\))",
    R"("R$"#,##0.00_);[Red]\("R$"#,##0.00\))",
    R"(0%)",
    R"(0.00%)",
    R"(0.00E+00)",
    R"(dd/mm/yy)",
    R"(dd/mmm/yy)",
    R"(dd/mmm)",
    R"(mmm/yy)",
    R"(h:mm\ AM/PM)",
    R"(h:mm:ss\ AM/PM)",
    R"(hh:mm)",
    R"(hh:mm:ss)",
    R"(dd/mm/yy\ hh:mm)",
    R"(dd\-mmm\-yy)",
    R"("R$"#,##0.00;[Red]"R$"#,##0.00)",
    R"(#,##0.00;[Red]#,##0.00)",
    R"(##0.0E+0)",
    R"(mm:ss)",
    R"(@)",
};

std::string hexByte(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// Accepts 0 to 65534 only. At 65535, DIMENSIONS' last index + 1 would wrap to 0 in 16 bits. The
// throw comes before any record is built, so the workbook stays unchanged.
std::uint16_t checkedIndex(int index, const char* what) {
  if (index < 0 || index > TXlsFile::kMaxIndex)
    throw EXlsError(std::string(what) + " " + std::to_string(index) + " fora do intervalo de 0 a " +
                    std::to_string(TXlsFile::kMaxIndex) + " da planilha");
  return static_cast<std::uint16_t>(index);
}

std::string toCp1252(std::string_view text) {
  std::string offending;
  auto bytes = platform::utf8ToCp1252(text, &offending);
  // offending is read only after a failed conversion.
  if (bytes) return std::move(*bytes);
  // A single byte that is not ASCII means the text is not UTF-8 at all, and
  // quoting it would put the bad byte into the message too.
  if (offending.size() == 1 && static_cast<unsigned char>(offending[0]) >= 0x80)
    throw EXlsError("O texto contém o byte " + hexByte(static_cast<unsigned char>(offending[0])) +
                    ", que não é UTF-8 válido");
  throw EXlsError("O texto \"" + std::string(text) + "\" contém o caractere \"" + offending +
                  "\", que não existe no código Windows-1252 da planilha");
}

// Widens first and last to include index; for cells at rows 2 and 5, FirstRow is 2 and LastRow is
// 5.
void extend(std::uint16_t index, std::uint16_t& first, std::uint16_t& last) {
  if (index > last) last = index;
  if (index < first) first = index;
}

}  // namespace

TXlsFile::TXlsFile() {
  for (const auto text : kBuiltInFormats) FormatIndex(text);
}

TXlsFile::~TXlsFile() = default;

void TXlsFile::Clear() {
  Cells.clear();
  LastRow = 0;
  FirstRow = kNone;
  LastCol = 0;
  FirstCol = kNone;
}

int TXlsFile::FormatIndex(std::string_view text) {
  // Compared as stored, so a text cut to its first 255 bytes finds itself again.
  const std::string bytes = toCp1252(text).substr(0, TxlRec::kMaxTextBytes);
  for (std::size_t i = 0; i < Formats.size(); ++i)
    if (Formats[i]->text() == bytes) return static_cast<int>(i);
  Formats.push_back(std::make_unique<TxlFormat>(bytes));
  return static_cast<int>(Formats.size() - 1);
}

void TXlsFile::WriteDate(int row, int col, std::uint16_t serial) {
  const auto r = checkedIndex(row, "Linha");
  const auto c = checkedIndex(col, "Coluna");
  // "d/m/a" is not among the built-ins, so the first date appends it (at index 27 if no other
  // format was added). The number format "#,##0.00" is built-in index 4.
  addCell(std::make_unique<TxlINTEGER>(r, c, FormatIndex(kDateFormat), serial));
}

void TXlsFile::WriteLabel(int row, int col, std::string_view text) {
  const auto r = checkedIndex(row, "Linha");
  const auto c = checkedIndex(col, "Coluna");
  // The text is converted before the record is built, so a text Windows-1252 cannot hold throws
  // and no cell is added.
  addCell(std::make_unique<TxlLabel>(r, c, toCp1252(text)));
}

void TXlsFile::WriteNumber(int row, int col, double value) {
  const auto r = checkedIndex(row, "Linha");
  const auto c = checkedIndex(col, "Coluna");
  addCell(std::make_unique<TxlNUMBER>(r, c, FormatIndex(kNumberFormat), value));
}

void TXlsFile::addCell(std::unique_ptr<TxlCellRec> cell) {
  extend(cell->row(), FirstRow, LastRow);
  extend(cell->col(), FirstCol, LastCol);
  Cells.push_back(std::move(cell));
}

void TXlsFile::SaveToStream(std::string& stream) const {
  // Numbers and dates take 15 and 13 bytes; labels more, but they are few.
  stream.reserve(stream.size() + 1024 + 20 * Cells.size());
  TxlBOF().WriteTo(stream);
  // With no cells, the first indexes write as 0 and the last as 0 + 1, giving 0, 1, 0, 1; cells in
  // rows 2 to 5 give first row 2 and last-plus-one 6.
  TxlDIMENSIONS(FirstRow == kNone ? 0 : FirstRow, static_cast<std::uint16_t>(LastRow + 1),
                FirstCol == kNone ? 0 : FirstCol, static_cast<std::uint16_t>(LastCol + 1))
      .WriteTo(stream);
  // Two below the number of FORMAT records: the count this writer has always
  // put in its files.
  TxlFormatCount(static_cast<std::uint16_t>(Formats.size() - 2)).WriteTo(stream);
  for (const auto& format : Formats) format->WriteTo(stream);
  // Cells go out in the order they were written, not sorted by position.
  for (const auto& cell : Cells) cell->WriteTo(stream);
  TxlEOF().WriteTo(stream);
}

void TXlsFile::SaveToFile(const std::filesystem::path& file) const {
  std::string bytes;
  SaveToStream(bytes);
  std::string reason;  // names the file
  // The failure reason comes from the writer and becomes the exception's message.
  if (!platform::writeFileAtomically(file, bytes, reason)) throw EXlsError(reason);
}

bool TXlsFile::isWritableText(std::string_view text) { return platform::fitsCp1252(text); }

// Counts rather than indexes: 16384 rows and 256 columns pass, while 16385 rows fail.
bool TXlsFile::fitsReaders(int rows, int cols) { return rows <= kReaderMaxRows && cols <= kReaderMaxCols; }

bool TXlsFile::fitsReaders() const {
  if (Cells.empty()) return true;
  // Uses the last index + 1, so a sheet whose first used row is 100 still counts rows from 0.
  return fitsReaders(LastRow + 1, LastCol + 1);
}

}  // namespace xls
