/*
 * Writes a sheet as an XLSX workbook through libxlsxwriter, built inside a private temporary
 * folder. The constructor creates the folder, a constant-memory workbook with one sheet named
 * Plan1, and the date format derived from the caller's short date pattern. label, date and number
 * write cells and record how wide each column must be. saveToFile sets those widths, closes the
 * workbook inside the folder and copies the result to the target through the atomic writer.
 * release frees any open workbook and removes the folder.
 */
#include "xls/xlsx_file.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/file.h"

namespace xls {
namespace {

constexpr std::string_view kWorkbookName = "planilha.xlsx";
constexpr int kMaxDecimals = 30;
// Characters a column shows without widening.
constexpr std::size_t kDefaultWidth = 8;

// Counts the bytes that are not UTF-8 continuation bytes, so "ção" (5 bytes) counts as 3.
std::size_t codePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Characters of a number as its notation shows it.
std::size_t shownWidth(double value, platform::Notation notation) {
  const std::size_t decimals = static_cast<std::size_t>(std::clamp(notation.decimals, 0, kMaxDecimals));
  const std::size_t fraction = decimals > 0 ? decimals + 1 : 0;
  const std::size_t sign = value < 0 ? 1 : 0;
  if (notation.scientific) return sign + 1 + fraction + 4;
  const double magnitude = std::fabs(value);
  const std::size_t digits = magnitude >= 10 && std::isfinite(magnitude)
                                 ? static_cast<std::size_t>(std::min(std::floor(std::log10(magnitude)), 308.0)) + 1
                                 : 1;
  return sign + digits + fraction;
}

bool isPlainSign(char c) { return c == '/' || c == '-' || c == '.' || c == ':' || c == ',' || c == ' '; }

// A backslash shows the next character as it is; the bytes that continue a
// UTF-8 character belong to the one escaped before them.
void appendLiteral(std::string& code, char c) {
  const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
  // Any byte other than the plain signs is escaped, so 'h' becomes "\h", while a continuation byte
  // follows its lead byte unescaped.
  if (!isPlainSign(c) && !continuation) code += '\\';
  code += c;
}

// mkdtemp replaces the X's and creates a new directory. If the temp path lookup fails, its error
// code is reported; otherwise errno from mkdtemp is.
std::filesystem::path makePrivateFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "lpxlsx-XXXXXX").string();
  if (!error && mkdtemp(pattern.data()) != nullptr) return pattern;
  throw EXlsError("Não foi possível criar a pasta temporária da planilha XLSX: " +
                  platform::systemReason(error ? error.value() : errno));
}

// Copies the finished workbook to its target through the atomic writer.
void copyThroughWriter(const std::filesystem::path& from, const std::filesystem::path& to) {
  platform::File source;
  if (!source.open(from, platform::OpenMode::Read)) throw EXlsError(source.errorText());
  platform::AtomicFileWriter writer(to);
  if (!writer.open()) throw EXlsError(writer.errorText());
  // Copies in 64 KiB chunks; a negative read throws before commit, and commit runs only after
  // every byte is written.
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const std::int64_t n = source.read(buffer.data(), buffer.size());
    if (n < 0) throw EXlsError(source.errorText());
    if (n == 0) break;
    if (!writer.write(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
      throw EXlsError(writer.errorText());
  }
  if (!writer.commit()) throw EXlsError(writer.errorText());
}

}  // namespace

// The folder name is kept in the member tmpdir_, so the char pointer handed to the library points
// at storage the object owns.
XlsxFile::XlsxFile(std::string_view shortDate) : folder_(makePrivateFolder()), tmpdir_(folder_.string()) {
  try {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to the temporary folder, not to memory
    options.tmpdir = tmpdir_.data();
    workbook_ = workbook_new_opt((folder_ / kWorkbookName).c_str(), &options);
    if (workbook_ != nullptr) sheet_ = workbook_add_worksheet(workbook_, "Plan1");
    if (sheet_ == nullptr) throw EXlsError("Não foi possível criar a planilha XLSX (memória insuficiente)");
    dateFormat_ = format(dateFormatCode(shortDate));
    // Month names ("MMMM") are the widest fields a short date holds.
    dateWidth_ = codePoints(shortDate) + (shortDate.find("MMMM") != std::string_view::npos ? 5 : 0);
  } catch (...) {
    release();
    throw;
  }
}

XlsxFile::~XlsxFile() { release(); }

// May run again after saveToFile has nulled workbook_; it then only removes the folder, and a
// missing folder's error is ignored.
void XlsxFile::release() {
  if (workbook_ != nullptr) lxw_workbook_free(workbook_);
  workbook_ = nullptr;
  sheet_ = nullptr;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void XlsxFile::label(int row, int col, std::string_view text) {
  // Copied to get a NUL-terminated string for the C call.
  const std::string value(text);
  check(
      worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value.c_str(), nullptr),
      row, col);
  fit(col, codePoints(text));
}

void XlsxFile::date(int row, int col, std::uint16_t serial) {
  check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), serial, dateFormat_),
        row, col);
  fit(col, dateWidth_);
}

void XlsxFile::number(int row, int col, double value, platform::Notation notation) {
  check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                               format(numberFormatCode(notation))),
        row, col);
  fit(col, shownWidth(value, notation));
}

void XlsxFile::saveToFile(const std::filesystem::path& file) {
  // A second save throws, because workbook_close has already freed the workbook.
  if (workbook_ == nullptr) throw EXlsError("A planilha XLSX já foi gravada");
  // The columns go out with the workbook's end, whenever they are set.
  for (const auto& [col, characters] : widths_)
    worksheet_set_column(sheet_, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                         static_cast<double>(characters) + 1, nullptr);
  const lxw_error error = workbook_close(workbook_);  // frees the workbook in any case
  workbook_ = nullptr;
  sheet_ = nullptr;
  // The message names the target file, though the failed close happened in the temporary folder.
  if (error != LXW_NO_ERROR) throw EXlsError("Erro ao gravar a planilha " + file.string() + ": " + lxw_strerror(error));
  copyThroughWriter(folder_ / kWorkbookName, file);
}

// "dd/MM/yyyy" becomes "dd/mm/yyyy", and "d 'de' MMMM" becomes "d \d\e mmmm". Any letter other
// than d, y and M is escaped as a literal.
std::string XlsxFile::dateFormatCode(std::string_view shortDate) {
  std::string code;
  for (std::size_t i = 0; i < shortDate.size(); ++i) {
    const char c = shortDate[i];
    if (c == 'd' || c == 'y') {
      code += c;
    } else if (c == 'M') {
      code += 'm';
    } else if (c == '\'') {
      // Quoted text; two quotes stand for one.
      const auto end = shortDate.find('\'', i + 1);
      if (end == i + 1) {
        appendLiteral(code, '\'');
      } else {
        for (const char q : shortDate.substr(i + 1, end - i - 1)) appendLiteral(code, q);
      }
      // An unclosed quote takes the rest of the pattern as literal text and ends the loop.
      i = end == std::string_view::npos ? shortDate.size() : end;
    } else {
      appendLiteral(code, c);
    }
  }
  return code;
}

// 2 decimals give "0.00", or "0.00E+00" when scientific; a negative count gives "0", and counts
// above 30 are cut to 30.
std::string XlsxFile::numberFormatCode(platform::Notation notation) {
  std::string code = "0";
  const int decimals = std::clamp(notation.decimals, 0, kMaxDecimals);
  if (decimals > 0) code += '.' + std::string(static_cast<std::size_t>(decimals), '0');
  if (notation.scientific) code += "E+00";
  return code;
}

// Cached by code, so each distinct code adds one library format. After saving, a cached code is
// still returned, while a new code throws.
lxw_format* XlsxFile::format(const std::string& code) {
  if (const auto found = formats_.find(code); found != formats_.end()) return found->second;
  if (workbook_ == nullptr) throw EXlsError("A planilha XLSX já foi gravada");
  lxw_format* added = workbook_add_format(workbook_);
  if (added == nullptr) throw EXlsError("Não foi possível criar a planilha XLSX (memória insuficiente)");
  format_set_num_format(added, code.c_str());
  return formats_[code] = added;
}

// Widths up to 8 characters are not recorded; others are capped at 255, and each column keeps its
// widest entry. saveToFile adds 1 when it sets the width.
void XlsxFile::fit(int col, std::size_t characters) {
  if (characters <= kDefaultWidth) return;
  std::size_t& width = widths_[col];
  width = std::max(width, std::min<std::size_t>(characters, 255));
}

void XlsxFile::check(int error, int row, int col) const {
  if (error == LXW_NO_ERROR) return;
  std::string why = lxw_strerror(static_cast<lxw_error>(error));
  // In constant-memory mode, a row written after a later one is also out of range, hence "linhas
  // em ordem" in the message.
  if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
    why = "fora da planilha (até " + std::to_string(kMaxRows) + " linhas e " + std::to_string(kMaxCols) +
          " colunas, linhas em ordem)";
  // Row and column are shown counting from 1.
  throw EXlsError("Planilha XLSX: a célula da linha " + std::to_string(row + 1) + ", coluna " +
                  std::to_string(col + 1) + " não pode ser gravada: " + why);
}

}  // namespace xls
