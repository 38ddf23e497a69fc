#pragma once
// The report as a PDF document: two items a page, a header with the logo and
// the title, a footer with the moment it was made, and an outline that leads
// to every page and item.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/assetreport/asset_report_db.h"
#include "platform/clock.h"

namespace assetreport {

inline constexpr const char* kPdfAuthor = "Quorvel Zivodovo";

// What one PDF may hold: libharu keeps the whole document in memory until it
// is written, every chart decoded (three bytes a pixel), embedded once per cell.
inline constexpr std::size_t kMaxPdfItems = 2000;
inline constexpr std::uint64_t kMaxPdfPictureBytes = std::uint64_t{512} << 20;

// Receives "criando pagina " + k for each item and "gravando documento.." before
// the file is written.
using PdfStatus = std::function<void(const std::string& text)>;

// Writes the PDF, `title` (UTF-8) as its document title, through a temporary
// file and a rename, so a failure keeps the old file. Raises EReportError naming the file and, for the first error met,
// what was being drawn. An empty report is refused, and so is one past the
// bounds above or with a text longer than a PDF string holds, before anything
// is built.
void writeReportPdf(const TAssetReportDB& report, const std::filesystem::path& file, const std::string& title,
                    const PdfStatus& status = {});

// The comment's lines as they fit a width: split at line ends, then by words,
// and a word wider than the line by characters. `text` holds one byte a
// character (as toWinAnsi gives it); `width` measures a piece of it.
std::vector<std::string> wrapText(const std::string& text, double maxWidth,
                                  const std::function<double(const std::string&)>& width);

// UTF-8 to the bytes of the PDF's standard fonts; a character they lack becomes "?".
std::string toWinAnsi(const std::string& utf8);

}  // namespace assetreport
