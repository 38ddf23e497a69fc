/*
 * Writes a report as a PDF with libharu. writeReportPdf refuses an empty report, then checkBounds
 * weighs item count, text lengths and decoded picture size before anything is built, and
 * PdfBuilder draws and saves the pages. build sets the metadata, fonts and logo, then calls
 * printPage until every item is placed, two cells per page. printCell advances the shared next_
 * index, which keeps pages and items in step. libharu's error handler stores its first error in
 * error_; call, need and check turn that error into an EReportError naming the step held in
 * doing_. save streams the finished document through an atomic writer, so a failure leaves the old
 * file.
 */
#include "apps/assetreport/report_pdf.h"

#include <hpdf.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "apps/assetreport/page_template.h"
#include "apps/assetreport/rae_file.h"
#include "apps/assetreport/report_artwork.h"
#include "platform/date_time_text.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/text_codec.h"

namespace assetreport {
namespace {

// Helvetica's ascent and descent per point of size.
constexpr double kAscent = 0.718;
// Baselines sit kAscent times the font size, plus one point, below a box's top: for size 10 that
// is 8.18 points down. kDescent is used to keep a line's lowest part inside the comment box.
constexpr double kDescent = 0.207;
constexpr double kCommentSize = 9;
// Distance in points from one comment baseline to the next.
constexpr double kCommentLeading = 14;
// save reads libharu's output 1 MiB at a time.
constexpr std::size_t kReadChunk = 1 << 20;

// Keeps libharu's first error: later ones follow from it.
void onHaruError(HPDF_STATUS error, HPDF_STATUS /*detail*/, void* user) {
  // The user pointer is the builder's error_, passed in through HPDF_New.
  auto* first = static_cast<HPDF_STATUS*>(user);
  if (*first == HPDF_OK) *first = error;
}

// What libharu refused, in the user's words.
std::string haruReason(HPDF_STATUS error) {
  // Codes not listed here fall to the default, which shows the raw code in hex so different
  // failures can still be told apart.
  switch (error) {
    case HPDF_FAILD_TO_ALLOC_MEM: return "mem\u00f3ria insuficiente";
    case HPDF_STRING_OUT_OF_RANGE: return "texto longo demais para a sua caixa";
    case HPDF_ARRAY_COUNT_ERR:
    case HPDF_DICT_COUNT_ERR:
    case HPDF_XREF_COUNT_ERR: return "p\u00e1ginas ou objetos demais para um documento";
    case HPDF_INVALID_IMAGE:
    case HPDF_INVALID_COLOR_SPACE:
    case HPDF_INVALID_BIT_PER_COMPONENT: return "figura que a biblioteca de PDF n\u00e3o aceita";
    case HPDF_PAGE_OUT_OF_RANGE:
    case HPDF_REAL_OUT_OF_RANGE:
    case HPDF_PAGE_INVALID_SIZE: return "medida fora dos limites de uma p\u00e1gina";
    case HPDF_ZLIB_ERROR: return "falha na compress\u00e3o do documento";
    default: {
      char text[80];
      std::snprintf(text, sizeof text, "falha interna da biblioteca de PDF (c\u00f3digo %04X)",
                    static_cast<unsigned>(error));
      return text;
    }
  }
}

// Lets the unique_ptr free the libharu document when the builder is destroyed, including when a
// failure throws.
struct DocDeleter {
  void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};

struct Rgb {
  double r, g, b;
};

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& reason) {
  throw EReportError("Erro na gravação do arquivo " + file.string() + ": " + reason + " (nenhum arquivo foi alterado)");
}

// What a report asks of the PDF, weighed before anything is built.
void checkBounds(const TAssetReportDB& report, const std::filesystem::path& file) {
  // kMaxPdfItems / 2 is the matching page count, since each page holds two items.
  if (report.Count() > kMaxPdfItems)
    refuse(file, "o relatório tem " + std::to_string(report.Count()) + " itens e um PDF leva até " +
                     std::to_string(kMaxPdfItems) + " (" + std::to_string(kMaxPdfItems / 2) + " páginas)");
  constexpr std::pair<std::string TItemAssetReport::*, const char*> kTexts[] = {
      {&TItemAssetReport::CodAtivo, "código do ativo"},
      {&TItemAssetReport::NomeAtivo, "nome do ativo"},
      {&TItemAssetReport::Suporte, "suporte"},
      {&TItemAssetReport::Resistencia, "resistência"},
      {&TItemAssetReport::Comentario, "comentário"}};
  std::uint64_t pictureBytes = 0;
  for (std::size_t i = 0; i < report.Count(); ++i) {
    const TItemAssetReport& item = report.Items(i);
    // Three bytes per pixel matches the RGB888 rows that loadImage hands to libharu: an 800 by 600
    // chart counts 1,440,000 bytes. The sum is kept in 64 bits.
    pictureBytes += std::uint64_t{3} * static_cast<std::uint64_t>(item.Grafico.width()) *
                    static_cast<std::uint64_t>(item.Grafico.height());
    for (const auto& [member, name] : kTexts) {
      // Length is measured after conversion to WinAnsi, which gives the bytes actually drawn, and
      // compared with libharu's string limit.
      const std::size_t length = toWinAnsi(item.*member).size();
      if (length > HPDF_LIMIT_MAX_STRING_LEN)
        refuse(file, "item " + std::to_string(i + 1) + ": " + name + " longo demais para a sua caixa (" +
                         std::to_string(length) + " caracteres; até " + std::to_string(HPDF_LIMIT_MAX_STRING_LEN) +
                         ")");
    }
  }
  if (pictureBytes > kMaxPdfPictureBytes)
    refuse(file, "os gráficos do relatório ocupam " + std::to_string(pictureBytes >> 20) +
                     " MB decodificados e um PDF leva até " + std::to_string(kMaxPdfPictureBytes >> 20) + " MB");
}

// Draws one report into a libharu document. Every call's result is checked:
// libharu answers a null handle after an error, and the next call would take
// it; the first error stops the build with what was being drawn.
class PdfBuilder {
 public:
  PdfBuilder(const TAssetReportDB& report, const std::filesystem::path& file, const std::string& title,
             const PdfStatus& status)
      : report_(report), file_(file), title_(toWinAnsi(title)), status_(status) {
    // error_ already holds HPDF_OK here, and from the first libharu call on the handler writes
    // into it.
    doc_.reset(HPDF_New(&onHaruError, &error_));
    if (!doc_) fail("a biblioteca de PDF não pôde começar o documento");
    pdf_ = doc_.get();
  }

  void build() {
    call(HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL));
    call(HPDF_SetPageLayout(pdf_, HPDF_PAGE_LAYOUT_ONE_COLUMN));
    call(HPDF_SetPageMode(pdf_, HPDF_PAGE_MODE_USE_OUTLINE));
    call(HPDF_SetInfoAttr(pdf_, HPDF_INFO_AUTHOR, kPdfAuthor));
    call(HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, kPdfAuthor));
    call(HPDF_SetInfoAttr(pdf_, HPDF_INFO_TITLE, title_.c_str()));
    // One moment supplies both the document's creation date and the footer's date text, so the two
    // agree.
    const platform::LocalDateTime moment = platform::now();
    HPDF_Date date{};
    date.year = moment.year;
    date.month = moment.month;
    date.day = moment.day;
    date.hour = moment.hour;
    date.minutes = moment.minute;
    date.seconds = moment.second;
    date.ind = ' ';
    call(HPDF_SetInfoDateAttr(pdf_, HPDF_INFO_CREATION_DATE, date));
    dateTime_ = toWinAnsi(platform::shortDateTimeText(moment));
    // The standard Helvetica fonts take only WinAnsi bytes, which is why every drawn string goes
    // through toWinAnsi first.
    regular_ = need(HPDF_GetFont(pdf_, "Helvetica", "WinAnsiEncoding"));
    bold_ = need(HPDF_GetFont(pdf_, "Helvetica-Bold", "WinAnsiEncoding"));
    encoder_ = need(HPDF_GetEncoder(pdf_, "WinAnsiEncoding"));
    doing_ = "logotipo";
    logo_ = loadImage(logoPicture());

    while (next_ < report_.Count()) printPage();
    // Cleared so that errors while saving are not blamed on the last page.
    doing_.clear();
    if (status_) status_("gravando documento..");
  }

  void save() {
    // Writes the document into libharu's memory stream, which is read back below.
    call(HPDF_SaveToStream(pdf_));
    platform::AtomicFileWriter writer(file_);
    if (!writer.open()) fail(writer);
    std::string chunk;
    for (;;) {
      chunk.resize(kReadChunk);
      HPDF_UINT32 size = static_cast<HPDF_UINT32>(chunk.size());
      // size goes in as the buffer's capacity and comes back as the number of bytes filled. The
      // chunk is written before the end test because the last read can return bytes together with
      // HPDF_STREAM_EOF.
      const HPDF_STATUS result = HPDF_ReadFromStream(pdf_, reinterpret_cast<HPDF_BYTE*>(chunk.data()), &size);
      chunk.resize(size);
      if (!writer.write(chunk)) fail(writer);
      if (result == HPDF_STREAM_EOF) break;
      call(result);
    }
    // Only commit replaces the target file, so a throw before this point leaves it as it was.
    if (!writer.commit()) fail(writer);
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    refuse(file_, doing_.empty() ? reason : doing_ + ": " + reason);
  }
  [[noreturn]] void fail(const platform::AtomicFileWriter& writer) const {
    throw EReportError(writer.errorText() + " (nenhum arquivo foi alterado)");
  }
  // Stops at libharu's first error.
  void check() const {
    // The handler may have recorded an error during a call whose own result looked fine, so the
    // stored error is checked first.
    if (error_ != HPDF_OK) fail(haruReason(error_));
  }
  void call(HPDF_STATUS status) const {
    check();
    if (status != HPDF_OK) fail(haruReason(status));
  }
  template <class Handle>
  Handle need(Handle handle) const {
    check();
    // A null handle stops the build even when no error was recorded.
    if (!handle) fail(haruReason(HPDF_INVALID_OBJECT));
    return handle;
  }

  // Page coordinates from the page's top left to PDF's from its bottom left.
  static double pdfY(double top, double height) { return page::kHeight - top - height; }

  // One picture decoded at a time: the image handed to libharu is all that stays.
  HPDF_Image loadImage(const QImage& source) {
    // A null source, such as an out-of-range trend's picture, yields no image, and drawImage then
    // skips it.
    if (source.isNull()) return nullptr;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) fail(haruReason(HPDF_FAILD_TO_ALLOC_MEM));
    // Rows are copied into a tight buffer because QImage pads each scan line to four bytes: a
    // 93-pixel row holds 279 bytes of data in a 280-byte line.
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    std::string packed(rowBytes * static_cast<std::size_t>(rgb.height()), '\0');
    for (int y = 0; y < rgb.height(); ++y)
      std::memcpy(packed.data() + rowBytes * static_cast<std::size_t>(y), rgb.constScanLine(y), rowBytes);
    return need(HPDF_LoadRawImageFromMem(pdf_, reinterpret_cast<const HPDF_BYTE*>(packed.data()),
                                         static_cast<HPDF_UINT>(rgb.width()), static_cast<HPDF_UINT>(rgb.height()),
                                         HPDF_CS_DEVICE_RGB, 8));
  }

  void drawImage(HPDF_Image image, double left, double top, const page::Box& box) {
    if (!image) return;
    // The image is stretched to fill the box's width and height. pdfY converts top-left
    // coordinates: a box 35 from the top and 30 high has its PDF bottom at 700 − 35 − 30 = 635.
    call(HPDF_Page_DrawImage(page_, image, static_cast<HPDF_REAL>(left + box.left),
                             static_cast<HPDF_REAL>(pdfY(top + box.top, box.height)), static_cast<HPDF_REAL>(box.width),
                             static_cast<HPDF_REAL>(box.height)));
  }

  void drawText(const std::string& text, HPDF_Font font, double size, double left, double baseline, Rgb colour = {}) {
    if (text.empty()) return;
    // The default colour is all zeros, which is black.
    call(HPDF_Page_SetRGBFill(page_, static_cast<HPDF_REAL>(colour.r), static_cast<HPDF_REAL>(colour.g),
                              static_cast<HPDF_REAL>(colour.b)));
    call(HPDF_Page_BeginText(page_));
    call(HPDF_Page_SetFontAndSize(page_, font, static_cast<HPDF_REAL>(size)));
    call(HPDF_Page_TextOut(page_, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(page::kHeight - baseline),
                           text.c_str()));
    call(HPDF_Page_EndText(page_));
  }

  // Measures with the page's current font and size, so callers must set those first, as drawLabel
  // and drawComment do.
  double textWidth(const std::string& text) {
    const HPDF_REAL width = HPDF_Page_TextWidth(page_, text.c_str());
    check();
    return static_cast<double>(width);
  }

  // One line of text at the top of its box, left or right aligned.
  void drawLabel(const std::string& text, HPDF_Font font, double size, double left, double top, const page::Box& box,
                 bool right = false, Rgb colour = {}) {
    double x = left + box.left;
    if (right) {
      call(HPDF_Page_SetFontAndSize(page_, font, static_cast<HPDF_REAL>(size)));
      // Example: a value 20 points wide in kLSuporte's 46-point box starts 26 points in, so it
      // ends at the box's right edge.
      x += box.width - textWidth(text);
    }
    drawText(text, font, size, x, top + box.top + kAscent * size + 1, colour);
  }

  void drawRect(double left, double top, const page::Box& box, bool filled) {
    call(HPDF_Page_SetLineWidth(page_, 1));
    call(HPDF_Page_SetRGBStroke(page_, 0, 0, 0));
    // kCommentGrey of 240 becomes about 0.941 of full intensity; FillStroke fills with it and
    // outlines the box in black.
    const auto grey = static_cast<HPDF_REAL>(page::kCommentGrey / 255.0);
    if (filled) call(HPDF_Page_SetRGBFill(page_, grey, grey, grey));
    call(HPDF_Page_Rectangle(page_, static_cast<HPDF_REAL>(left + box.left),
                             static_cast<HPDF_REAL>(pdfY(top + box.top, box.height)), static_cast<HPDF_REAL>(box.width),
                             static_cast<HPDF_REAL>(box.height)));
    call(filled ? HPDF_Page_FillStroke(page_) : HPDF_Page_Stroke(page_));
  }

  // The comment, wrapped by words and cut at the bottom of its box; nothing
  // leaves the box.
  void drawComment(const std::string& comment, double left, double top) {
    const page::Box& box = page::kTextComentario;
    call(HPDF_Page_SetFontAndSize(page_, regular_, static_cast<HPDF_REAL>(kCommentSize)));
    const auto lines =
        wrapText(toWinAnsi(comment), box.width, [this](const std::string& piece) { return textWidth(piece); });
    // The clip is set between GSave and GRestore so that it ends with this comment. EndPath closes
    // the clipping path without painting it.
    call(HPDF_Page_GSave(page_));
    call(HPDF_Page_Rectangle(page_, static_cast<HPDF_REAL>(left + box.left),
                             static_cast<HPDF_REAL>(pdfY(top + box.top, box.height)), static_cast<HPDF_REAL>(box.width),
                             static_cast<HPDF_REAL>(box.height)));
    call(HPDF_Page_Clip(page_));
    call(HPDF_Page_EndPath(page_));
    double baseline = top + box.top + kAscent * kCommentSize + 1;
    for (const std::string& line : lines) {
      // With this box's 161-point height, the first baseline is 7.46 below the top, and line k's
      // descent reaches 9.32 + 14k. So 11 lines fit and any remaining lines are dropped.
      if (baseline + kDescent * kCommentSize > top + box.top + box.height) break;
      drawText(line, regular_, kCommentSize, left + box.left, baseline);
      baseline += kCommentLeading;
    }
    call(HPDF_Page_GRestore(page_));
  }

  // A destination on the current page at (left, top) in page coordinates.
  HPDF_Destination destination(double left, double top) {
    HPDF_Destination place = need(HPDF_Page_CreateDestination(page_));
    // Points the view at the given top-left spot at zoom 1, with y converted to PDF coordinates.
    call(HPDF_Destination_SetXYZ(place, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(page::kHeight - top), 1));
    return place;
  }

  void printPage() {
    ++pageNumber_;
    doing_ = "página " + std::to_string(pageNumber_);
    page_ = need(HPDF_AddPage(pdf_));
    call(HPDF_Page_SetWidth(page_, static_cast<HPDF_REAL>(page::kWidth)));
    call(HPDF_Page_SetHeight(page_, static_cast<HPDF_REAL>(page::kHeight)));
    // Makes the document open showing the top of page 1.
    if (pageNumber_ == 1) call(HPDF_SetOpenAction(pdf_, destination(0, 0)));
    // Each page gets a top-level outline entry, and printCell hangs that page's items under it.
    pageEntry_ =
        need(HPDF_CreateOutline(pdf_, nullptr, toWinAnsi("Página " + std::to_string(pageNumber_)).c_str(), encoder_));
    call(HPDF_Outline_SetDestination(pageEntry_, destination(0, 0)));
    call(HPDF_Outline_SetOpened(pageEntry_, HPDF_TRUE));

    const page::Box& header = page::kHeader;
    drawImage(logo_, header.left, header.top, page::kLogo);
    drawLabel(toWinAnsi(page::kTitleText), bold_, 15, header.left, header.top, page::kTitle);
    for (int cell = 0; cell < page::kCellsPerPage; ++cell)
      printCell(page::kGrid.left, page::kGrid.top + cell * page::kCellHeight);
    // Reset because printCell leaves doing_ naming its own item.
    doing_ = "página " + std::to_string(pageNumber_);
    const page::Box& footer = page::kFooter;
    drawLabel(dateTime_, regular_, 10, footer.left, footer.top, page::kDateTime);
    drawLabel(toWinAnsi(page::kCreditText), regular_, 10, footer.left, footer.top, page::kCredit);
  }

  // The cell at (left, top); a cell past the last item stays blank.
  void printCell(double left, double top) {
    // With an odd item count, the last page's second cell stays blank.
    if (next_ >= report_.Count()) return;
    ++printed_;
    // printed_ counts drawn items across all pages.
    if (status_) status_("criando pagina " + std::to_string(printed_));
    const TItemAssetReport& item = report_.Items(next_);
    const std::string number = "item " + std::to_string(next_ + 1);

    doing_ = number + ", gráfico";
    drawRect(left, top, page::kRectAtivo, false);
    if (!item.Grafico.isEmpty()) {
      const QImage picture = item.Grafico.image();
      // A stored picture that fails to decode stops the build here instead of leaving the cell
      // empty.
      if (picture.isNull()) fail("a figura não pôde ser decodificada");
      drawImage(loadImage(picture), left, top, page::kImageGrafico);
    }
    doing_ = number;
    const Rgb navy = {0, 0, 128 / 255.0};
    drawLabel(toWinAnsi(item.CodAtivo), bold_, 14, left, top, page::kCodAtivo, false, navy);
    // A trend outside the known range draws no mark.
    drawImage(loadImage(trendPicture(item.Tendencia)), left, top, page::kImageTendencia);
    drawLabel(toWinAnsi(item.NomeAtivo), bold_, 14, left, top, page::kNomeDoAtivo);
    drawLabel(toWinAnsi(page::kSuporteText), regular_, 10, left, top, page::kLabel1);
    drawLabel(toWinAnsi(item.Suporte), bold_, 10, left, top, page::kLSuporte, true);
    drawLabel(toWinAnsi(page::kResistenciaText), regular_, 10, left, top, page::kLabel2);
    drawLabel(toWinAnsi(item.Resistencia), bold_, 10, left, top, page::kLResistencia, true);
    drawRect(left, top, page::kRectComentario, true);
    doing_ = number + ", comentário";
    drawComment(item.Comentario, left, top);

    doing_ = number;
    // The item's outline entry carries the asset's name and points at the cell's top left.
    HPDF_Outline entry = need(HPDF_CreateOutline(pdf_, pageEntry_, toWinAnsi(item.NomeAtivo).c_str(), encoder_));
    call(HPDF_Outline_SetDestination(entry, destination(left, top)));
    // The item is consumed only here, so a throw above leaves next_ on the item that failed.
    ++next_;
  }

  const TAssetReportDB& report_;
  std::filesystem::path file_;
  std::string title_;  // as the standard fonts' bytes
  const PdfStatus& status_;
  HPDF_STATUS error_ = HPDF_OK;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter> doc_;
  HPDF_Doc pdf_ = nullptr;
  HPDF_Font regular_ = nullptr;
  HPDF_Font bold_ = nullptr;
  HPDF_Encoder encoder_ = nullptr;
  HPDF_Image logo_ = nullptr;
  HPDF_Page page_ = nullptr;
  HPDF_Outline pageEntry_ = nullptr;
  std::string dateTime_;
  std::string doing_;  // what is being drawn, for the error
  std::size_t next_ = 0;
  int printed_ = 0;
  int pageNumber_ = 0;
};

}  // namespace

// The whole string is converted first. Only if that fails does it go one code point at a time,
// keeping surrogate pairs together, and put '?' for each code point that code page 1252 lacks:
// "Ação ✓" becomes "Ação ?".
std::string toWinAnsi(const std::string& utf8) {
  if (auto whole = platform::utf8ToCp1252(utf8)) return *whole;
  std::string out;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const auto one = platform::utf8ToCp1252(text.mid(i, n).toStdString());
    out += one ? *one : std::string("?");
    i += n - 1;
  }
  return out;
}

std::vector<std::string> wrapText(const std::string& text, double maxWidth,
                                  const std::function<double(const std::string&)>& width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // CR, LF and CRLF each end a paragraph. An empty paragraph yields an empty line, but a text
    // that ends with a break adds no line after it.
    std::size_t end = text.find_first_of("\r\n", start);
    const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) {
      start = text.size();
    } else {
      start = end + 1;
      if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    std::string line;
    std::size_t pos = 0;
    if (paragraph.empty()) lines.emplace_back();
    while (pos < paragraph.size()) {
      const std::size_t space = paragraph.find(' ', pos);
      const std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
      pos = space == std::string::npos ? paragraph.size() : space + 1;
      const std::string joined = line.empty() ? word : line + ' ' + word;
      // Example with 1-wide characters and maxWidth 5: "ab cdefghij" gives "ab", then the long
      // word is split by characters into "cdefg" and "hij". The last piece stays open, so a
      // following word can join it.
      if (width(joined) <= maxWidth) {
        line = joined;
        continue;
      }
      if (!line.empty()) lines.push_back(line);
      line.clear();
      // A word wider than the line goes by characters.
      for (char c : word) {
        // The first character of a line always goes in, even if wider than maxWidth, so every line
        // holds at least one character and the loop always advances.
        if (!line.empty() && width(line + c) > maxWidth) {
          lines.push_back(line);
          line.clear();
        }
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void writeReportPdf(const TAssetReportDB& report, const std::filesystem::path& file, const std::string& title,
                    const PdfStatus& status) {
  // The empty check and the bounds check both run before any libharu work, and the whole document
  // is built in memory before save touches the disk.
  if (report.Count() == 0) throw EReportError("O relatório não tem itens: nenhum PDF foi gravado em " + file.string());
  checkBounds(report, file);
  PdfBuilder builder(report, file, title, status);
  builder.build();
  builder.save();
}

}  // namespace assetreport
