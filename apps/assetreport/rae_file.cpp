/*
 * Reads and writes the report file format as a byte string: a four-byte signature, a little-endian
 * 32-bit item count, then each item as a run of named, typed properties closed by a zero byte.
 * Writing goes from encodeReport to appendItem, which writes each name with appendName and then a
 * typed value. Reading mirrors this: decodeReport calls readItem, which hands each value to
 * readPicture, readString or readInteger, and all of them pull bytes through one Reader. The
 * Reader holds the read position and the current item number, so every error it raises names the
 * file and, once items start, the item. loadReport and saveReport connect this byte codec to
 * platform file access.
 */
#include "apps/assetreport/rae_file.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "apps/assetreport/le_bytes.h"
#include "platform/file.h"
#include "platform/text_codec.h"
#include "store/little_endian.h"

namespace assetreport {
namespace {

// Checked against the first bytes before anything else is parsed; a mismatch raises the bare
// signature error with no detail.
constexpr std::array<char, 4> kSignature = {'T', 'v', '\0', '\0'};
constexpr char kPictureProperty[] = "Grafico.Data";

// One byte before each value tells how its bytes are laid out; readString, readInteger and
// readPicture each accept only their own tags and fail on any other.
enum Tag : unsigned char {
  kInt8 = 0x02,
  kInt16 = 0x03,
  kInt32 = 0x04,
  kShortString = 0x06,
  kBinary = 0x0A,
  kLongString = 0x0C,
  kUtf16String = 0x12,
  kUtf8String = 0x14,
};

// The item's string properties, in the order they are written.
constexpr std::array<std::string TItemAssetReport::*, 5> kStringMembers = {
    &TItemAssetReport::CodAtivo, &TItemAssetReport::NomeAtivo, &TItemAssetReport::Suporte,
    &TItemAssetReport::Resistencia, &TItemAssetReport::Comentario};
// Must stay index-aligned with kStringMembers: readItem turns a matched name's position here into
// the member it assigns.
constexpr std::array<const char*, 5> kStringNames = {"CodAtivo", "NomeAtivo", "Suporte", "Resistencia", "Comentario"};

// A name is one length byte followed by its bytes, so it can hold at most 255 bytes; every name
// written here is a short constant.
void appendName(std::string& out, std::string_view name) {
  out.push_back(static_cast<char>(name.size()));
  out.append(name);
}

// Picks the smallest width that holds the value: 100 goes as kInt8 plus one byte, 300 as kInt16
// plus two little-endian bytes, and 70000 as kInt32 plus four.
void appendInteger(std::string& out, std::int32_t value) {
  if (value >= std::numeric_limits<std::int8_t>::min() && value <= std::numeric_limits<std::int8_t>::max()) {
    out.push_back(static_cast<char>(kInt8));
    out.push_back(static_cast<char>(value));
  } else if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
    out.push_back(static_cast<char>(kInt16));
    appendLe16(out, static_cast<std::uint16_t>(value));
  } else {
    out.push_back(static_cast<char>(kInt32));
    appendLe32(out, static_cast<std::uint32_t>(value));
  }
}

// The picture is written only when present and empty strings are skipped, so reading the item back
// leaves those members as a new item has them; Tendencia is always written. The closing zero byte
// is what readItem stops at.
void appendItem(std::string& out, const TItemAssetReport& item) {
  if (!item.Grafico.isEmpty()) {
    const std::string& bmp = item.Grafico.bmp();
    appendName(out, kPictureProperty);
    out.push_back(static_cast<char>(kBinary));
    // The block length also counts the inner size field: a 1000-byte BMP is written as a block of
    // 1004 followed by 1000, the pair that readPicture checks.
    appendLe32(out, static_cast<std::uint32_t>(bmp.size() + 4));
    appendLe32(out, static_cast<std::uint32_t>(bmp.size()));
    out.append(bmp);
  }
  for (std::size_t i = 0; i < kStringMembers.size(); ++i) {
    const std::string& text = item.*kStringMembers[i];
    if (text.empty()) continue;
    appendName(out, kStringNames[i]);
    out += encodeRaeString(text);
  }
  appendName(out, "Tendencia");
  appendInteger(out, item.Tendencia);
  out.push_back('\0');
}

// Names match byte by byte without regard to case, so "tendencia" matches "Tendencia"; names of
// different lengths never match.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return QChar::toLower(static_cast<unsigned char>(x)) == QChar::toLower(static_cast<unsigned char>(y));
         });
}

// Reads the file's bytes, checking every length against what is left.
class Reader {
 public:
  // The prefix carries the signature error text and the source, so every failure message begins
  // the same way.
  Reader(std::string_view bytes, std::string_view source)
      : bytes_(bytes), prefix_(std::string(kSignatureError) + ": " + std::string(source)) {}

  [[noreturn]] void fail(const std::string& detail) const { throw EReportError(prefix_ + ": " + detail); }
  [[noreturn]] void failSignature() const { throw EReportError(prefix_); }

  std::size_t left() const { return bytes_.size() - pos_; }
  void setItem(std::int64_t number) { item_ = number; }

  // Every read passes through here, so no read can run past the end; a short file fails with the
  // current item named.
  std::string_view take(std::size_t n) {
    if (n > left()) fail(where() + "fim do arquivo antes do esperado");
    const std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }
  unsigned char byte() { return static_cast<unsigned char>(take(1)[0]); }
  std::uint16_t le16() { return store::readLe16(reinterpret_cast<const unsigned char*>(take(2).data())); }
  std::uint32_t le32() { return store::readLe32(reinterpret_cast<const unsigned char*>(take(4).data())); }
  // Lets readItem see an item's closing zero without consuming it; at the end of input it fails
  // the same way take does.
  unsigned char peek() {
    if (left() == 0) fail(where() + "fim do arquivo antes do esperado");
    return static_cast<unsigned char>(bytes_[pos_]);
  }
  // A 32-bit length that must fit in the bytes left, at `unit` bytes each.
  std::size_t length(std::size_t unit) {
    // Dividing left() avoids multiplying n, which could overflow: with 7 bytes left and unit 2, a
    // length of 3 fits, while 4 fails because it needs 8 bytes.
    const std::uint32_t n = le32();
    if (n > left() / unit) fail(where() + "um valor passa do fim do arquivo");
    return n;
  }
  // This is empty until setItem runs, so errors in the file header carry no item number.
  std::string where() const { return item_ > 0 ? "item " + std::to_string(item_) + ": " : ""; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string prefix_;
  std::int64_t item_ = 0;
};

// The input size is always even here, because readString takes twice the unit count. Each pair is
// one little-endian UTF-16 code unit, converted to UTF-8 through QString.
std::string utf16ToUtf8(std::string_view units) {
  QString text(static_cast<qsizetype>(units.size() / 2), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(store::readLe16(reinterpret_cast<const unsigned char*>(units.data()) + 2 * i));
  return text.toStdString();
}

std::string readString(Reader& in, unsigned char tag, std::string_view name) {
  switch (tag) {
    // The short form has a one-byte length and the long form a 32-bit one; both hold code page
    // 1252 bytes, which are converted to UTF-8.
    case kShortString: return platform::cp1252ToUtf8(in.take(in.byte()));
    case kLongString: return platform::cp1252ToUtf8(in.take(in.length(1)));
    case kUtf8String: {
      const std::string_view bytes = in.take(in.length(1));
      // Valid UTF-8 is kept byte for byte; anything else is converted by QString's UTF-8 decoding,
      // so the member always ends up holding UTF-8.
      if (platform::isUtf8(bytes)) return std::string(bytes);
      return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
    }
    case kUtf16String: return utf16ToUtf8(in.take(in.length(2) * 2));
    default: in.fail(in.where() + "valor de tipo inválido para " + std::string(name));
  }
}

// Each value is sign-extended from its stored width, so a kInt8 byte of 0xFF reads as -1.
std::int32_t readInteger(Reader& in, unsigned char tag) {
  switch (tag) {
    case kInt8: return static_cast<std::int8_t>(in.byte());
    case kInt16: return static_cast<std::int16_t>(in.le16());
    case kInt32: return static_cast<std::int32_t>(in.le32());
    default: in.fail(in.where() + "valor de tipo inválido para Tendencia");
  }
}

// The block length must leave room for the inner size, and the two must agree before the BMP bytes
// are taken; a BMP that fromBmp rejects fails with fromBmp's own error text.
ReportPicture readPicture(Reader& in, unsigned char tag) {
  if (tag != kBinary) in.fail(in.where() + "valor de tipo inválido para " + kPictureProperty);
  const std::size_t blockSize = in.length(1);
  if (blockSize < 4) in.fail(in.where() + "figura sem tamanho");
  const std::uint32_t bmpSize = in.le32();
  if (bmpSize != blockSize - 4) in.fail(in.where() + "o tamanho da figura não confere com o do bloco");
  std::string error;
  auto picture = ReportPicture::fromBmp(std::string(in.take(bmpSize)), error);
  if (!picture) in.fail(in.where() + "figura ilegível (" + error + ")");
  return std::move(*picture);
}

// Properties may come in any order. A name seen twice keeps its last value, and an unknown name
// fails the whole read.
TItemAssetReport readItem(Reader& in) {
  TItemAssetReport item;
  while (in.peek() != 0) {
    const std::string_view name = in.take(in.byte());
    const unsigned char tag = in.byte();
    if (sameName(name, kPictureProperty)) {
      item.Grafico = readPicture(in, tag);
      continue;
    }
    if (sameName(name, "Tendencia")) {
      item.Tendencia = readInteger(in, tag);
      continue;
    }
    const auto known = std::find_if(kStringNames.begin(), kStringNames.end(),
                                    [&](const char* candidate) { return sameName(name, candidate); });
    if (known == kStringNames.end())
      in.fail(in.where() + "propriedade desconhecida \"" + platform::cp1252ToUtf8(name) + "\"");
    item.*kStringMembers[static_cast<std::size_t>(known - kStringNames.begin())] = readString(in, tag, *known);
  }
  // Consumes the zero byte that closes the item, so the next item starts right after it.
  in.byte();
  return item;
}

}  // namespace

// Example: "Ação" is 6 UTF-8 bytes and 4 UTF-16 units, and 6 < 8, so it is written as UTF-8. Text
// made of three-byte characters, each one UTF-16 unit, is larger in UTF-8 and is written as
// UTF-16. A 300-byte ASCII string takes the long form because the short form's length is a single
// byte.
std::string encodeRaeString(std::string_view utf8) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const std::size_t units = static_cast<std::size_t>(text.size());
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string out;
  if (ascii && utf8.size() <= 255) {
    out.push_back(static_cast<char>(kShortString));
    out.push_back(static_cast<char>(utf8.size()));
    out.append(utf8);
  } else if (ascii) {
    out.push_back(static_cast<char>(kLongString));
    appendLe32(out, static_cast<std::uint32_t>(utf8.size()));
    out.append(utf8);
  } else if (utf8.size() < 2 * units) {
    out.push_back(static_cast<char>(kUtf8String));
    appendLe32(out, static_cast<std::uint32_t>(utf8.size()));
    out.append(utf8);
  } else {
    out.push_back(static_cast<char>(kUtf16String));
    appendLe32(out, static_cast<std::uint32_t>(units));
    for (QChar c : text) appendLe16(out, c.unicode());
  }
  return out;
}

std::string encodeReport(const TAssetReportDB& report) {
  // This is only a capacity estimate: 8 bytes for the signature and count, plus each picture and
  // 256 bytes for its other properties. The string still grows past it if needed.
  std::size_t size = 8;
  for (const TItemAssetReport& item : report.items()) size += item.Grafico.bmp().size() + 256;
  std::string out;
  out.reserve(size);
  out.append(kSignature.data(), kSignature.size());
  appendLe32(out, static_cast<std::uint32_t>(report.Count()));
  for (const TItemAssetReport& item : report.items()) appendItem(out, item);
  return out;
}

TAssetReportDB decodeReport(std::string_view bytes, std::string_view source) {
  Reader in(bytes, source);
  // The signature is checked on the raw bytes before the Reader consumes anything, so a short or
  // foreign file gets the signature error rather than an end-of-file error.
  if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0)
    in.failSignature();
  in.take(kSignature.size());
  // The count is read as signed, so a stored value of 2^31 or more turns negative and is refused
  // below.
  const auto count = static_cast<std::int32_t>(in.le32());
  // Every item takes at least its end byte.
  if (count < 0 || static_cast<std::size_t>(count) > in.left())
    in.fail("número de itens inválido (" + std::to_string(count) + ")");
  TAssetReportDB report;
  for (std::int32_t i = 0; i < count; ++i) {
    // Item numbers in messages count from 1.
    in.setItem(i + 1);
    report.Add(readItem(in));
  }
  return report;
}

void loadReport(const std::filesystem::path& file, TAssetReportDB& report) {
  platform::File in;
  if (!in.open(file, platform::OpenMode::Read)) throw EReportError(in.errorText());
  const std::int64_t size = in.size();
  if (size < 0) throw EReportError(in.errorText());
  // Lengths inside the file are 32-bit: nothing larger was ever written.
  if (size > std::numeric_limits<std::uint32_t>::max())
    throw EReportError(std::string(kSignatureError) + ": " + file.string() + ": arquivo grande demais");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.readExact(bytes.data(), bytes.size())) throw EReportError(in.errorText());
  report = decodeReport(bytes, file.string());
}

void saveReport(const std::filesystem::path& file, const TAssetReportDB& report) {
  std::string error;
  // The suffix tells the user that the previous file on disk is untouched.
  if (!platform::writeFileAtomically(file, encodeReport(report), error))
    throw EReportError(error + " (nenhum arquivo foi alterado)");
}

std::string reportName(const std::filesystem::path& file) {
  return file.empty() ? std::string("Relatório") : file.stem().string();
}

}  // namespace assetreport
