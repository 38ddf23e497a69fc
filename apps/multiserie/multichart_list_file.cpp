/*
 * Converts a MultichartList to and from the fixed little-endian record of the list file, and moves
 * that record between memory and disk. The record starts with the series count as a 32-bit
 * integer. Then come 20 fields, each a length byte and 40 bytes of Windows-1252 text, followed by
 * the indexer's field, the periods as a 32-bit integer and one byte per option. On the way out,
 * paths pass through storedForm, which shortens series of the LP folder; on the way in, pathAt
 * completes them again. All checks happen in encode and decode, while load and save only move
 * bytes.
 */
#include "apps/multiserie/multichart_list_file.h"

#include <algorithm>
#include <array>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "store/little_endian.h"
#include "store/settings.h"
#include "store/store_error.h"

namespace multiserie {
namespace {

// A length byte plus 40 bytes of text gives 41 bytes per path.
constexpr std::size_t kFieldSize = 1 + kPathWidth;
constexpr std::size_t kSeriesOffset = 4;
// 4 + 20 × 41 = 824: all 20 slots are always present, whether used or not.
constexpr std::size_t kIndexerOffset = kSeriesOffset + kMaxSeries * kFieldSize;  // 824
constexpr std::size_t kPeriodsOffset = kIndexerOffset + kFieldSize;              // 865
constexpr std::size_t kWeeklyOffset = kPeriodsOffset + 4;                        // 869
constexpr std::size_t kIndexedOffset = kWeeklyOffset + 1;
constexpr std::size_t kHolidaysOffset = kIndexedOffset + 1;
// The lpsheet record runs to 884 bytes, so its divide flag at 872 falls inside it, and encode
// leaves the bytes after the flag zero.
constexpr std::size_t kDivideOffset = kHolidaysOffset + 1;  // 872, the lpcharts record's end

static_assert(kDivideOffset == kLpchartsRecordSize);

void putInt32(std::string& record, std::size_t offset, std::int32_t value) {
  // The value's bits are written as unsigned, so a negative value round-trips through int32At.
  store::writeLe32(static_cast<std::uint32_t>(value), reinterpret_cast<unsigned char*>(record.data() + offset));
}

std::int32_t int32At(std::string_view record, std::size_t offset) {
  return static_cast<std::int32_t>(store::readLe32(reinterpret_cast<const unsigned char*>(record.data() + offset)));
}

// A series in the LP folder goes by its file name, which the reader completes
// again to the same text.
std::string storedForm(const std::string& path, std::string_view lpDirectory) {
  // Example: with lpDirectory /home/u/LPs, the path /home/u/LPs/PETR4.LP is stored as PETR4.LP,
  // while /home/u/LPs/sub/PETR4.LP and /home/u/LPs/ itself keep their whole paths.
  if (lpDirectory.empty()) return path;
  const std::string folder = store::withTrailingSlash(std::string(lpDirectory));
  const bool inFolder = path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                        path.find('/', folder.size()) == std::string::npos;
  if (!inFolder) return path;
  // A name the reader would take for a Windows path ("c:x") keeps its folder.
  const std::string name = path.substr(folder.size());
  return platform::isWindowsPath(name) ? path : name;
}

void putPath(std::string& record, std::size_t offset, const std::string& original, std::string_view lpDirectory) {
  const std::string path = storedForm(original, lpDirectory);
  std::string offending;
  // offending receives the character that could not be converted, for use in the message.
  const auto bytes = platform::utf8ToCp1252(path, &offending);
  if (!bytes)
    throw store::EStoreError("O caminho " + path + " tem o caractere \"" + offending +
                             "\", que não cabe no texto em Windows-1252 da lista multichart");
  // The limit applies to the converted bytes, after the LP folder was dropped; nothing is ever
  // cut.
  if (bytes->size() > kPathWidth)
    throw store::EStoreError("O caminho " + path + " tem " + std::to_string(bytes->size()) +
                             " caracteres; a lista multichart só guarda caminhos de até " + std::to_string(kPathWidth) +
                             " (as séries da pasta de LPs, só pelo nome)");
  // The length fits in one byte because it is at most 40, and the rest of the field keeps the
  // record's zero fill.
  record[offset] = static_cast<char>(bytes->size());
  std::copy(bytes->begin(), bytes->end(), record.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

std::string pathAt(std::string_view record, std::size_t offset, std::string_view lpDirectory) {
  // The clamp keeps a corrupt length byte from reading into the next field.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(record[offset]), kPathWidth);
  std::string_view stored = record.substr(offset + 1, length);
  // A length byte beyond the text would bring the zero padding into the path.
  stored = stored.substr(0, stored.find('\0'));
  std::string path = platform::cp1252ToUtf8(stored);
  // The original programs stored drive paths; only the file name still means something here.
  if (platform::isWindowsPath(path)) return std::string(lpDirectory) + platform::windowsFileName(path);
  // A bare name is a series of the LP folder.
  if (!path.empty() && !lpDirectory.empty() && path.find('/') == std::string::npos)
    return store::withTrailingSlash(std::string(lpDirectory)) + path;
  return path;
}

}  // namespace

std::size_t multichartRecordSize(ProgramBuild build) {
  return build == ProgramBuild::Lpsheet ? kLpsheetRecordSize : kLpchartsRecordSize;
}

std::string encodeMultichartList(const MultichartList& list, ProgramBuild build, std::string_view lpDirectory) {
  // Checked first, so the loop below cannot write past the 20 slots.
  if (list.series.size() > kMaxSeries)
    throw store::EStoreError("A lista multichart guarda no máximo " + std::to_string(kMaxSeries) +
                             " séries; esta tem " + std::to_string(list.series.size()));
  // The record starts zero filled, so unused series slots and the trailing padding stay zero.
  std::string record(multichartRecordSize(build), '\0');
  putInt32(record, 0, static_cast<std::int32_t>(list.series.size()));
  for (std::size_t i = 0; i < list.series.size(); ++i)
    putPath(record, kSeriesOffset + i * kFieldSize, list.series[i], lpDirectory);
  putPath(record, kIndexerOffset, list.indexer, lpDirectory);
  putInt32(record, kPeriodsOffset, list.periods);
  record[kWeeklyOffset] = list.weekly ? 1 : 0;
  record[kIndexedOffset] = list.indexed ? 1 : 0;
  record[kHolidaysOffset] = list.removeHolidays ? 1 : 0;
  // The lpcharts record ends at this offset, so only the lpsheet build writes the flag.
  if (build == ProgramBuild::Lpsheet) record[kDivideOffset] = list.divideByIndexer ? 1 : 0;
  return record;
}

MultichartList decodeMultichartList(std::string_view bytes, ProgramBuild build, std::string_view lpDirectory,
                                    std::string_view source) {
  // Both builds accept any length from the shorter lpcharts size up, so the lpsheet build also
  // decodes an lpcharts file.
  if (bytes.size() < kLpchartsRecordSize)
    throw store::EInOutError("Erro de entrada/saída na leitura de " + std::string(source) + ": o arquivo tem " +
                             std::to_string(bytes.size()) + " bytes, menos que os " +
                             std::to_string(kLpchartsRecordSize) + " de uma lista multichart");
  const std::int32_t count = int32At(bytes, 0);
  // A count outside 0 to 20 marks bytes that are not a list, and it is checked before any field is
  // read.
  if (count < 0 || count > static_cast<std::int32_t>(kMaxSeries))
    throw store::EStoreError(std::string(source) + " não é uma lista multichart: o número de séries é " +
                             std::to_string(count) + ", fora de 0 a " + std::to_string(kMaxSeries));
  MultichartList list;
  for (std::int32_t i = 0; i < count; ++i)
    list.series.push_back(pathAt(bytes, kSeriesOffset + static_cast<std::size_t>(i) * kFieldSize, lpDirectory));
  list.indexer = pathAt(bytes, kIndexerOffset, lpDirectory);
  list.periods = int32At(bytes, kPeriodsOffset);
  // Weekly is set only by a byte of exactly 1, while the other flags are set by any nonzero byte.
  list.weekly = bytes[kWeeklyOffset] == 1;
  list.indexed = bytes[kIndexedOffset] != 0;
  list.removeHolidays = bytes[kHolidaysOffset] != 0;
  // An lpcharts record ends before the flag: such a list does not divide.
  list.divideByIndexer = build == ProgramBuild::Lpsheet && bytes.size() > kDivideOffset && bytes[kDivideOffset] != 0;
  return list;
}

MultichartList loadMultichartList(const std::filesystem::path& file, ProgramBuild build, std::string_view lpDirectory) {
  platform::File in;
  if (!in.open(file, platform::OpenMode::Read)) throw store::EStoreError("Arquivo não encontrado\n" + in.errorText());
  // Sized for the larger record, so either build's read fits.
  std::array<char, kLpsheetRecordSize> buffer{};
  const std::size_t wanted = multichartRecordSize(build);
  std::size_t got = 0;
  // read may return fewer bytes than asked, so the loop stops at the record's size or at end of
  // file; a short file is left for decode to refuse.
  while (got < wanted) {
    const std::int64_t n = in.read(buffer.data() + got, wanted - got);
    if (n < 0) throw store::EInOutError(in.errorText());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // file.string() names the file in decode's messages.
  return decodeMultichartList(std::string_view(buffer.data(), got), build, lpDirectory, file.string());
}

void saveMultichartList(const std::filesystem::path& file, const MultichartList& list, ProgramBuild build,
                        std::string_view lpDirectory) {
  // Encoded first, so a list that cannot be encoded raises before the file is touched.
  const std::string record = encodeMultichartList(list, build, lpDirectory);
  std::string error;
  if (!platform::writeFileAtomically(file, record, error))
    throw store::EStoreError("Erro na criação de arquivo\n" + error);
}

}  // namespace multiserie
