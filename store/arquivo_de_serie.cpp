/*
 * Reads and writes a series file: a header starting with the LP magic number, then fixed-size
 * records numbered from 1, plus an event list. The list is kept partly in the header and, when an
 * overflow file exists, whole in that file beside the series. Failures return false, -1 or 0 and
 * leave their text in error_, except LeRegistro, which throws. LoadHeader, or a call that loads
 * it, must run before the event edits and SaveHeader. headerPath_ ties the loaded header to one
 * file, and opening or recreating another file drops it. Events divide the prices or volume of
 * every record up to their day.
 */
#include "store/arquivo_de_serie.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/paths.h"
#include "store/little_endian.h"
#include "store/store_error.h"

namespace store {
namespace {

// Records moved per read and write when inserting or deleting.
constexpr int kRecordsPerBlock = 2048;

// Factors this small (and not-a-number) would blow the prices up: ignored.
bool negligibleFactor(double factor) { return !(std::fabs(factor) > 1E-10); }

// Opens a file under whatever case it has on disk; with no match the caller's path is used as
// given, so messages show that spelling.
std::string existingOrGiven(const std::string& path) {
  const auto found = platform::findCaseInsensitive(path);
  return found ? found->string() : path;
}

// The system's reason for the file's last failure, without the path that the
// platform's own text repeats.
std::string systemReason(const platform::File& file) {
  // A system error number takes precedence; only without one is the platform's text searched.
  if (file.errorNumber() != 0) return platform::systemReason(file.errorNumber());
  // The platform's own reasons ("não é um arquivo comum") follow the path in its text.
  const std::string& text = file.errorText();
  const std::string afterPath = file.path().string() + ": ";
  const auto at = text.find(afterPath);
  // When the text lacks the "path: " marker, the failure is taken to be a short read at the end of
  // the file.
  return at != std::string::npos ? text.substr(at + afterPath.size()) : "fim do arquivo";
}

std::string largerThanAnLpFile(std::int64_t tamanho) {
  return "tamanho " + std::to_string(tamanho) + " maior que o máximo de um arquivo LP (" +
         std::to_string(kMaxFileSize) + " bytes)";
}

// "Os registros 1 a 57 de X foram ajustados" and its short forms.
std::string adjustedRecordsText(int count, const std::string& file) {
  if (count == 0) return "Nenhum registro de " + file + " foi ajustado";
  if (count == 1) return "O registro 1 de " + file + " foi ajustado";
  return "Os registros 1 a " + std::to_string(count) + " de " + file + " foram ajustados";
}

}  // namespace

TArquivoDeSerie::TArquivoDeSerie() = default;
TArquivoDeSerie::~TArquivoDeSerie() = default;

// Lets failure paths set error_ and return false in one statement.
bool TArquivoDeSerie::fail(std::string text) {
  error_ = std::move(text);
  return false;
}

bool TArquivoDeSerie::requireOpen() {
  if (file_.isOpen()) return true;
  // A file that was never opened has no name to report, hence the two texts.
  return fail(NomeArquivo.empty() ? std::string("Nenhum arquivo LP aberto") : NomeArquivo + " não está aberto");
}

int TArquivoDeSerie::currentRecord() const {
  // Example: a position of kHeaderSize + 2 * kRecordSize gives record 3.
  return static_cast<int>((file_.position() - kHeaderSize) / kRecordSize + 1);
}

// recordCountForSize can be negative for a size too small for a header; that counts as no records.
int TArquivoDeSerie::recordsOnDisk() const { return std::max(0, recordCountForSize(file_.size())); }

bool TArquivoDeSerie::pastEnd(std::int64_t bytes) const {
  const auto fileSize = file_.size();
  // An unknown size (negative) never counts as past the end, so the reason then comes from the
  // system.
  return fileSize >= 0 && file_.position() + bytes > fileSize;
}

// Why a read of that many bytes at the position failed.
std::string TArquivoDeSerie::readFailureReason(std::int64_t bytes) const {
  return pastEnd(bytes) ? "fim do arquivo" : systemReason(file_);
}

// The overflow file is the series path with "x" appended.
std::string TArquivoDeSerie::overflowFilePath() const { return NomeArquivo + "x"; }

void TArquivoDeSerie::AbreArquivo(const std::string& path, Access access) {
  // Cleared first, so every early return below leaves the object closed with only the new error in
  // error_.
  Aberto = false;
  error_.clear();
  if (file_.isOpen()) file_.close();
  const std::string real = existingOrGiven(path);
  const bool readOnly = access == Access::ReadOnly;
  if (!file_.open(real, readOnly ? platform::OpenMode::Read : platform::OpenMode::ReadWrite)) {
    fail("Erro na abertura do arquivo " + real + (readOnly ? "" : " para leitura e gravação") + ": " +
         systemReason(file_));
    return;
  }
  const auto tamanho = file_.size();
  const int n = recordCountForSize(tamanho);
  // Three rejections: an unknown size, a size below one header (n < 0), and a size above
  // kMaxFileSize.
  if (tamanho < 0 || n < 0 || tamanho > kMaxFileSize) {
    fail(real + " não é um arquivo LP: " +
         (tamanho < 0              ? "tamanho desconhecido (" + systemReason(file_) + ")"
          : tamanho > kMaxFileSize ? largerThanAnLpFile(tamanho)
                                   : "tem só " + std::to_string(tamanho) + " bytes"));
    file_.close();
    return;
  }
  unsigned char magic[2];
  // The first two header bytes are read little-endian and must equal kMagicNumber.
  if (!file_.seek(0) || !file_.readExact(magic, sizeof magic) || readLe16(magic) != kMagicNumber) {
    fail(real + " não é um arquivo LP: o cabeçalho não começa com a marca de arquivo LP");
    file_.close();
    return;
  }
  // The count and name change only after all checks pass; a failed open keeps the previous
  // NomeArquivo.
  NumRegistros = n;
  NomeArquivo = real;
  Aberto = true;
  // Another file's header and events must not be saved into this one.
  if (real != headerPath_) dropHeader();
}

void TArquivoDeSerie::FechaArquivo() {
  error_.clear();
  Aberto = false;
  // Aberto is cleared even when the close fails; error_ then holds the reason.
  if (file_.isOpen() && !file_.close()) fail(file_.errorText());
}

bool TArquivoDeSerie::FimDeArquivo() const { return file_.position() >= file_.size(); }

bool TArquivoDeSerie::CriaArquivo(const std::string& path) {
  error_.clear();
  // A separate File is used, so the currently open series in file_ is untouched.
  platform::File newFile;
  if (!newFile.open(path, platform::OpenMode::CreateTruncate))
    return fail("Erro na criação do arquivo " + path + ": " + systemReason(newFile));
  if (path == headerPath_) dropHeader();  // the loaded header described the old contents
  // Apart from the magic number, every header byte is zero.
  unsigned char headerBytes[kHeaderSize] = {};
  writeLe16(kMagicNumber, headerBytes);
  if (!newFile.write(headerBytes, sizeof headerBytes) || !newFile.close())
    return fail("Erro na gravação do cabeçalho de " + path + ": " + systemReason(newFile));
  // An overflow file outliving an earlier series under this name would lend it its events.
  const auto extras = platform::findCaseInsensitive(path + "x");
  std::string motivoExtras;
  // A leftover overflow file is emptied, not deleted.
  if (extras && !platform::writeFileAtomically(*extras, {}, motivoExtras)) return fail(motivoExtras);
  return true;
}

bool TArquivoDeSerie::SeekRegistro(int i) {
  error_.clear();
  if (!requireOpen()) return false;
  // Only i < 1 is rejected here; an index past the last record is left to the seek and to the read
  // that follows it.
  if (i < 1 || !file_.seek(recordOffset(i)))
    return fail("O registro " + std::to_string(i) + " não existe em " + NomeArquivo);
  return true;
}

bool TArquivoDeSerie::readDay(int i, std::uint16_t& day) {
  TRegistroLP record;
  // Reads the whole record, leaving the position just after it.
  if (!SeekRegistro(i) || !LeRegistroCompleto(record)) return false;
  day = record.Data;
  return true;
}

std::uint16_t TArquivoDeSerie::DiaDoRegistro(int i) {
  std::uint16_t day = 0;
  // A failure also yields 0, which only error_ tells apart from a real day 0.
  return readDay(i, day) ? day : 0;
}

// Binary search over records assumed ordered by day. With days 10, 20, 30, 40, searching for 25
// reads records 3, 2 and 2 again, then ends on record 2 and returns -1. Searching for 40 matches
// record 4.
int TArquivoDeSerie::SeekDia(std::uint16_t day) {
  error_.clear();
  int lo = 1;
  int hi = NumRegistros + 1;
  int mid = lo + (hi - lo) / 2;
  bool found = false;
  bool last = false;
  std::string readError;
  do {
    // The loop stops after reading the record where lo and hi meet.
    if (mid == lo || mid == hi) last = true;
    // Record n + 1 (only reached in an empty file) is never read, and an unreadable
    // record counts as day 0 without matching a search for day 0.
    std::uint16_t d = 0;
    const bool gotRead = mid <= NumRegistros && readDay(mid, d);
    if (!gotRead && mid <= NumRegistros && readError.empty()) readError = error_;
    found = gotRead && d == day;
    if (found) {
      last = true;
    } else if (d > day) {
      hi = mid;
    } else {
      lo = mid;
    }
    // After a match lo and hi are unchanged, so recomputing mid gives the matching record again.
    mid = lo + (hi - lo) / 2;
  } while (!last);
  // Seeking clears error_, which is why the first read error is put back only afterwards.
  if (!SeekRegistro(mid)) return -1;
  error_ = readError;  // a record that could not be read makes the answer doubtful
  return found ? mid : -1;
}

bool TArquivoDeSerie::LeRegistroDisco(unsigned char* bytes32) {
  error_.clear();
  if (!requireOpen()) return false;
  if (file_.readExact(bytes32, kRecordSize)) return true;
  return fail("Erro na leitura do registro " + std::to_string(currentRecord()) + " de " + NomeArquivo + ": " +
              readFailureReason(kRecordSize));
}

bool TArquivoDeSerie::EscreveRegistroDisco(const unsigned char* bytes32) {
  error_.clear();
  if (!requireOpen()) return false;
  // Taken before the write, which moves the position on.
  const int record = currentRecord();
  if (file_.write(bytes32, kRecordSize)) return true;
  return fail("Erro na gravação do registro " + std::to_string(record) + " de " + NomeArquivo + ": " +
              systemReason(file_));
}

// Throws instead of returning false; the return value is the decoded record's Valido flag, not the
// read's success.
bool TArquivoDeSerie::LeRegistro(TRegistroDia& record) {
  RawRecord bytes;
  if (!LeRegistroDisco(bytes)) throw EInOutError(error_);
  record = decodeDayRecord(bytes);
  return record.Valido != 0;
}

bool TArquivoDeSerie::LeRegistroCompleto(TRegistroLP& record) {
  RawRecord bytes;
  if (!LeRegistroDisco(bytes)) return false;
  // Spare is not taken from disk: the caller's value survives decoding.
  const float spare = record.Spare;
  record = decodeRecord(bytes);
  record.Spare = spare;
  return true;
}

bool TArquivoDeSerie::EscreveRegistro(const TRegistroLP& record) {
  RawRecord bytes;
  encodeRecord(record, bytes);
  return EscreveRegistroDisco(bytes);
}

int TArquivoDeSerie::readRawRecords(int first, int count, std::vector<unsigned char>& bytes) {
  if (!SeekRegistro(first) || count <= 0) {
    // SeekRegistro cleared error_, so an empty error_ means the seek worked and only count was not
    // positive (0). Otherwise the result is -1.
    const bool positioned = error_.empty();
    bytes.clear();
    return positioned ? 0 : -1;
  }
  const auto start = file_.position();
  // Sized by what is on disk, so a huge request allocates no more than the file.
  // Not cleared first: a reused buffer of the same size is then not zero-filled.
  const auto available = std::max<std::int64_t>(0, (file_.size() - start) / kRecordSize);
  // Example: a request for 100 records with 30 left on disk reads 30 * kRecordSize bytes.
  bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(count, available)) * kRecordSize);
  if (bytes.empty()) return 0;
  const auto bytesRead = file_.read(bytes.data(), bytes.size());
  if (bytesRead < 0) {
    bytes.clear();
    fail("Erro na leitura dos registros de " + NomeArquivo + " a partir do " + std::to_string(first) + ": " +
         systemReason(file_));
    return -1;
  }
  // The file may have shrunk since its size was taken: keep whole records only.
  const int n = static_cast<int>(bytesRead / kRecordSize);
  bytes.resize(static_cast<std::size_t>(n) * kRecordSize);
  // The position ends just after the last whole record, so any partial tail that was read is
  // dropped.
  file_.seek(start + std::int64_t{n} * kRecordSize);
  return n;
}

namespace {

// The raw bytes of a span read. Kept between calls: a fresh buffer of this size
// is mapped anew by the allocator each time, and the page faults cost more than
// the read itself.
std::vector<unsigned char>& readBuffer() {
  thread_local std::vector<unsigned char> bytes;
  return bytes;
}

}  // namespace

int TArquivoDeSerie::readRecords(int first, int count, std::vector<TRegistroLP>& records) {
  std::vector<unsigned char>& bytes = readBuffer();
  const int n = readRawRecords(first, count, bytes);
  // An error gives an empty vector and -1.
  records.resize(std::max(n, 0));
  for (int k = 0; k < n; ++k) records[k] = decodeRecord(bytes.data() + k * kRecordSize);
  return n;
}

int TArquivoDeSerie::readDayRecords(int first, int count, std::vector<TRegistroDia>& records) {
  std::vector<unsigned char>& bytes = readBuffer();
  const int n = readRawRecords(first, count, bytes);
  records.resize(std::max(n, 0));
  for (int k = 0; k < n; ++k) records[k] = decodeDayRecord(bytes.data() + k * kRecordSize);
  return n;
}

// Copies records [from, from + count) to [to, to + count) in blocks, in the
// direction that reads every record before it is overwritten.
bool TArquivoDeSerie::moveRecords(int from, int to, int count) {
  std::vector<unsigned char> block;
  for (int done = 0; done < count;) {
    const int n = std::min(kRecordsPerBlock, count - done);
    // When moving toward higher numbers, blocks are taken from the end. With count 5000 the
    // offsets are 2952, then 904, then 0. Moving toward lower numbers they run forward from 0, so
    // no record is overwritten before it is read.
    const int offset = to > from ? count - done - n : done;
    block.resize(static_cast<std::size_t>(n) * kRecordSize);
    if (!file_.seek(recordOffset(from + offset)) || !file_.readExact(block.data(), block.size()))
      return fail("Erro ao mover os registros de " + NomeArquivo + ": a leitura do registro " +
                  std::to_string(from + offset) + " falhou: " + readFailureReason(std::ssize(block)));
    if (!file_.seek(recordOffset(to + offset)) || !file_.write(block.data(), block.size()))
      return fail("Erro ao mover os registros de " + NomeArquivo + ": a gravação do registro " +
                  std::to_string(to + offset) + " falhou: " + systemReason(file_));
    done += n;
  }
  return true;
}

bool TArquivoDeSerie::InsereRegistro(int i, const TRegistroLP& record) {
  error_.clear();
  if (!requireOpen()) return false;
  // i = NumRegistros + 1 appends; moveRecords then has nothing to move.
  if (i < 1 || i > NumRegistros + 1)
    return fail("Não é possível inserir o registro " + std::to_string(i) + " em " + NomeArquivo + ", que tem " +
                std::to_string(NumRegistros) + " registros");
  // The shift opens a gap at i, and the file grows by one record through the last moved block or
  // the new record.
  if (moveRecords(i, i + 1, NumRegistros - i + 1) && SeekRegistro(i) && EscreveRegistro(record)) {
    ++NumRegistros;
    return true;
  }
  // The file may or may not have grown: count what is there.
  NumRegistros = recordsOnDisk();
  return false;
}

bool TArquivoDeSerie::DeletaRange(int i, int j) {
  error_.clear();
  if (!requireOpen()) return false;
  const int n = NumRegistros;
  // An empty or out-of-range span deletes nothing and still counts as success; j beyond the end is
  // clipped.
  if (i < 1 || i > n || j < i) return true;
  j = std::min(j, n);
  const int k = j - i + 1;
  // Example: with 10 records, deleting 3 to 5 moves records 6 to 10 onto 3 to 7 and cuts the file
  // at record 8, leaving 7 records.
  if (!moveRecords(j + 1, i, n - j)) return false;
  if (!file_.truncate(recordOffset(n - k + 1)))
    return fail("Erro ao encurtar " + NomeArquivo + " depois de apagar os registros " + std::to_string(i) + " a " +
                std::to_string(j) + ": " + systemReason(file_));
  NumRegistros = n - k;
  return true;
}

bool TArquivoDeSerie::DeletaRegistro(int i) { return DeletaRange(i, i); }

bool TArquivoDeSerie::AdicionaRegistros(const unsigned char* block, std::uint16_t bytes) {
  error_.clear();
  if (!requireOpen()) return false;
  // bytes is 16-bit, so a block is at most 65535 bytes; anything below one record is refused.
  if (bytes < kRecordSize)
    return fail("Nada a acrescentar a " + NomeArquivo + ": " + std::to_string(bytes) + " bytes não formam um registro");
  // After the last whole record, so that stray bytes at the end cannot misalign the new ones.
  const int n = recordsOnDisk();
  int target = n + 1;
  if (n > 0) {
    TRegistroLP last;
    if (!LeUltimoRegistroCompleto(last)) return false;
    // When the first new record has the same day as the last one on disk, it overwrites that
    // record instead of following it.
    if (decodeRecord(block).Data == last.Data) target = n;
  }
  if (!SeekRegistro(target)) return false;
  if (!file_.write(block, bytes))
    return fail("Erro na gravação dos registros acrescentados a " + NomeArquivo + ": " + systemReason(file_));
  return true;
}

bool TArquivoDeSerie::LeUltimoRegistro(unsigned char* bytes32) {
  error_.clear();
  if (!requireOpen()) return false;
  // The count comes from the file size rather than NumRegistros, so records added by
  // AdicionaRegistros are seen.
  const int n = recordsOnDisk();
  if (n < 1) return fail(NomeArquivo + " não tem registros");
  return SeekRegistro(n) && LeRegistroDisco(bytes32);
}

bool TArquivoDeSerie::LeUltimoRegistroCompleto(TRegistroLP& record) {
  RawRecord bytes;
  if (!LeUltimoRegistro(bytes)) return false;
  record = decodeRecord(bytes);
  return true;
}

std::uint16_t TArquivoDeSerie::DataUltimaAtualizacao() {
  TRegistroLP record;
  // 0 when the file has no record or the read fails.
  return LeUltimoRegistroCompleto(record) ? record.Data : 0;
}

void TArquivoDeSerie::dropHeader() {
  // Clears everything about the header, but the header_ buffer stays allocated for reuse.
  headerValid_ = false;
  headerPath_.clear();
  eventsLoaded_ = false;
  events_.clear();
  modified_ = false;
}

bool TArquivoDeSerie::LoadHeader() {
  error_.clear();
  // Allocated once per object and reused on later loads.
  if (!header_) header_ = std::make_unique<unsigned char[]>(kHeaderSize);
  // Dropped first, so any failure below leaves no header loaded.
  dropHeader();
  if (!requireOpen()) return false;
  if (!file_.seek(0) || !file_.readExact(header_.get(), kHeaderSize))
    return fail("Erro na leitura do cabeçalho de " + NomeArquivo + ": " + readFailureReason(kHeaderSize));
  events_.reserve(kMaxEvents);
  // The count byte is capped at the header's slots, so a larger count byte cannot make the loop
  // read past the slot area.
  const int m = std::min<int>(header_[kEventCountOffset], kHeaderEventSlots);
  for (int k = 0; k < m; ++k) events_.push_back(decodeEvent(header_.get() + kEventsOffset + kEventSize * k));
  // Must be set before LeEventosExtras, which refuses to run while it is false.
  eventsLoaded_ = true;
  if (!LeEventosExtras()) {
    dropHeader();
    return false;
  }
  headerValid_ = true;
  headerPath_ = NomeArquivo;
  return true;
}

bool TArquivoDeSerie::LeEventosExtras() {
  error_.clear();
  if (!eventsLoaded_) return fail("Os eventos de " + NomeArquivo + " não foram carregados");
  const auto extras = platform::findCaseInsensitive(overflowFilePath());
  // With no overflow file, the header's events stand as loaded.
  if (!extras) return true;
  // An overflow file that exists but cannot be read must not pass for an absent
  // one: the next save would write the shorter list over it.
  platform::File file;
  if (!file.open(*extras, platform::OpenMode::Read))
    return fail("Erro na abertura do arquivo de eventos " + extras->string() + ": " + systemReason(file));
  const auto fileSize = file.size();
  if (fileSize < 0)
    return fail("Erro na leitura do arquivo de eventos " + extras->string() + ": " + systemReason(file));
  // A trailing partial event is ignored, and the list is capped at kMaxEvents.
  const auto n = std::min<std::int64_t>(fileSize / kEventSize, kMaxEvents);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * kEventSize);
  if (!file.readExact(bytes.data(), bytes.size()))
    return fail("Erro na leitura do arquivo de eventos " + extras->string() + ": " + systemReason(file));
  // The overflow file holds the whole list, header events included (GravaEventosExtras writes all
  // of events_), so it replaces what the header gave.
  events_.clear();
  for (std::int64_t k = 0; k < n; ++k) events_.push_back(decodeEvent(bytes.data() + k * kEventSize));
  return true;
}

bool TArquivoDeSerie::GravaEventosExtras() {
  error_.clear();
  if (!eventsLoaded_) return fail("Os eventos de " + NomeArquivo + " não foram carregados");
  // Every event is written, not only those beyond the header's slots.
  std::string bytes(events_.size() * kEventSize, '\0');
  for (std::size_t k = 0; k < events_.size(); ++k)
    encodeEvent(events_[k], reinterpret_cast<unsigned char*>(bytes.data()) + k * kEventSize);
  // Replaced whole, so a failure leaves the previous list rather than part of the new one.
  const auto destino = platform::resolveCaseInsensitive(overflowFilePath());
  std::string motivoFalha;
  if (!platform::writeFileAtomically(destino, bytes, motivoFalha)) return fail(motivoFalha);
  return true;
}

bool TArquivoDeSerie::SaveHeader() {
  error_.clear();
  if (!headerValid_) return fail("O cabeçalho de " + NomeArquivo + " não foi carregado; nada foi gravado");
  // The header receives only the first kHeaderEventSlots events; the rest exist only in the
  // overflow file.
  const int m = std::min(eventCount(), kHeaderEventSlots);
  header_[kEventCountOffset] = static_cast<unsigned char>(m);
  for (int k = 0; k < m; ++k) encodeEvent(events_[k], header_.get() + kEventsOffset + kEventSize * k);
  // An existing overflow file is rewritten even for a short list: left alone, its
  // old entries would come back at the next load.
  const bool hasOverflow = eventCount() > kHeaderEventSlots || platform::findCaseInsensitive(overflowFilePath());
  // The overflow file is written before the header. A failure there still lets the header be
  // written, and both reasons are reported.
  const bool overflowWritten = !hasOverflow || GravaEventosExtras();
  // Saved because requireOpen and fail below overwrite error_.
  const std::string overflowWriteError = error_;
  if (!requireOpen()) return false;
  if (!file_.seek(0) || !file_.write(header_.get(), kHeaderSize))
    return fail("Erro na gravação do cabeçalho de " + NomeArquivo + ": " + systemReason(file_) +
                (overflowWritten ? "" : "; " + overflowWriteError));
  if (!overflowWritten) return fail(overflowWriteError);
  // modified_ is cleared only when both writes succeeded.
  modified_ = false;
  return true;
}

void TArquivoDeSerie::InsEvento(int i, std::uint16_t day, char kind, double factor) {
  // Ignored silently when events are not loaded, the list is full, or i is outside 1 to
  // eventCount() + 1.
  if (!eventsLoaded_ || eventCount() >= kMaxEvents || i < 1 || i > eventCount() + 1) return;
  events_.insert(events_.begin() + (i - 1), TEvento{static_cast<std::uint8_t>(kind), day, factorToShortReal(factor)});
  modified_ = true;
}

void TArquivoDeSerie::AddEvento(std::uint16_t day, char kind, double factor) {
  // A negligible factor adds no event at all.
  if (negligibleFactor(factor)) return;
  InsEvento(eventCount() + 1, day, kind, factor);
}

void TArquivoDeSerie::DelEvento(int i) {
  if (!eventsLoaded_ || i < 1 || i > eventCount()) return;
  events_.erase(events_.begin() + (i - 1));
  modified_ = true;
}

bool TArquivoDeSerie::AplicaEvento(std::uint16_t day, double factor) {
  error_.clear();
  // The header is needed for the two adjust flags below, so it is loaded on demand.
  if (!headerValid_ && !LoadHeader()) return false;
  if (negligibleFactor(factor)) return true;
  if (!requireOpen()) return false;
  const bool volume = header_[kAdjustVolumeOffset] != 0;
  const bool prices = header_[kAdjustPricesOffset] != 0;
  const auto divide = [factor](float& v) { v = static_cast<float>(static_cast<double>(v) / factor); };
  // Walks from record 1 forward, dividing each record dated on or before day. Example: with factor
  // 2 and day 100, a close of 10 on day 90 becomes 5, and the walk stops at the first record dated
  // after 100.
  for (int k = 1;; ++k) {
    TRegistroLP r;
    if (!SeekRegistro(k) || !LeRegistroCompleto(r)) {
      // A failed read past the last record is the normal end of the walk.
      if (k > recordsOnDisk()) {
        error_.clear();
        return true;
      }
      return fail(adjustedRecordsText(k - 1, NomeArquivo) + "; a leitura do registro " + std::to_string(k) +
                  " falhou: " + systemReason(file_));
    }
    if (r.Data > day) return true;
    if (volume) divide(r.Volume);
    if (prices) {
      divide(r.Maximo);
      divide(r.Minimo);
      divide(r.Medio);
      divide(r.Fechamento);
      divide(r.Abertura);
    }
    // A failed write reports how many records were already adjusted, since those stay changed.
    if (!SeekRegistro(k) || !EscreveRegistro(r))
      return fail(adjustedRecordsText(k - 1, NomeArquivo) + "; a gravação do registro " + std::to_string(k) +
                  " falhou: " + systemReason(file_));
  }
}

bool TArquivoDeSerie::DesaplicaEvento(int i) {
  error_.clear();
  if (!headerValid_ && !LoadHeader()) return false;
  if (i < 1 || i > eventCount())
    return fail("O evento " + std::to_string(i) + " não existe em " + NomeArquivo + ", que tem " +
                std::to_string(eventCount()) + " eventos");
  const TEvento event = events_[i - 1];
  const double factor = shortRealToFactor(event.Fator);
  // The event stays in the list; only the records are changed back, by applying the reciprocal. A
  // stored factor of 2 becomes 0.5.
  if (factor == 0.0) return true;
  return AplicaEvento(event.Data, 1.0 / factor);
}

double TArquivoDeSerie::PegaFatorDeNominalizacao(std::uint16_t day) {
  double product = 1.0;
  // Does not load the header: with no events loaded the factor is 1.
  if (!eventsLoaded_) return product;
  for (const auto& event : events_)
    if (event.Data >= day) product = roundToReal48(product * shortRealToFactor(event.Fator));
  return product;
}

std::uint16_t TArquivoDeSerie::DataUltimoEvento() {
  if (!eventsLoaded_ && !LoadHeader()) return 0;
  // The last event in list order, which is not necessarily the latest date.
  return events_.empty() ? 0 : events_.back().Data;
}

}  // namespace store
