#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// ---- fault injection -------------------------------------------------------

enum class FaultKind { Write, Read, Open, WriteOpen, Rename, Truncate };

struct Fault {
  FaultKind kind;
  std::string pathPart;
  std::int64_t budget = 0;  // bytes still allowed (writes only)
};

std::mutex g_faultMutex;
std::vector<Fault> g_faults;
std::atomic<bool> g_anyFault{false};  // keeps the lock off the normal path

void addFault(FaultKind kind, std::string pathPart, std::int64_t budget = 0) {
  const std::lock_guard lock(g_faultMutex);
  g_faults.push_back({kind, std::move(pathPart), budget});
  g_anyFault = true;
}

bool matches(const Fault& fault, FaultKind kind, const std::filesystem::path& path) {
  return fault.kind == kind && path.native().find(fault.pathPart) != std::string::npos;
}

bool faulted(FaultKind kind, const std::filesystem::path& path) {
  if (!g_anyFault) return false;
  const std::lock_guard lock(g_faultMutex);
  for (const Fault& f : g_faults)
    if (matches(f, kind, path)) return true;
  return false;
}

// How many of `n` bytes a write to `path` may store before the budget runs out.
std::size_t writeAllowance(const std::filesystem::path& path, std::size_t n) {
  if (!g_anyFault) return n;
  const std::lock_guard lock(g_faultMutex);
  auto allowed = static_cast<std::int64_t>(n);
  for (const Fault& f : g_faults)
    if (matches(f, FaultKind::Write, path)) allowed = std::min(allowed, std::max<std::int64_t>(f.budget, 0));
  for (Fault& f : g_faults)
    if (matches(f, FaultKind::Write, path)) f.budget -= allowed;
  return static_cast<std::size_t>(allowed);
}

// ---- messages --------------------------------------------------------------

std::string describe(const char* action, const std::filesystem::path& path, const std::string& reason) {
  return std::string(action) + " " + path.string() + ": " + reason;
}

std::string describe(const char* action, const std::filesystem::path& path, int error) {
  return describe(action, path, std::strerror(error));
}

constexpr const char* kOpening = "Erro na abertura do arquivo";
constexpr const char* kReading = "Erro na leitura do arquivo";
constexpr const char* kWriting = "Erro na grava\u00e7\u00e3o do arquivo";
constexpr const char* kTruncating = "Erro ao truncar o arquivo";
constexpr const char* kClosing = "Erro ao fechar o arquivo";
constexpr const char* kReplacing = "Erro ao substituir o arquivo";
constexpr const char* kNotOpen = "Arquivo n\u00e3o aberto";

int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read: return O_RDONLY;
    case OpenMode::ReadWrite: return O_RDWR;
    case OpenMode::CreateTruncate: return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

bool failWith(std::string& text, int& code, const char* action, const std::filesystem::path& path, int error) {
  code = error;
  text = describe(action, path, error);
  return false;
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is already visible either way
  ::close(fd);
}

}  // namespace

// ---- File ------------------------------------------------------------------

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_),
      pos_(other.pos_),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      errno_(other.errno_) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this == &other) return *this;
  close();
  fd_ = other.fd_;
  pos_ = other.pos_;
  path_ = std::move(other.path_);
  error_ = std::move(other.error_);
  errno_ = other.errno_;
  other.fd_ = -1;
  return *this;
}

bool File::open(const std::filesystem::path& path, OpenMode mode) {
  close();
  path_ = path;
  pos_ = 0;
  if (faulted(FaultKind::Open, path) || (mode != OpenMode::Read && faulted(FaultKind::WriteOpen, path)))
    return failWith(error_, errno_, kOpening, path_, EACCES);
  int fd;
  do fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return failWith(error_, errno_, kOpening, path_, errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return failWith(error_, errno_, kOpening, path_, EISDIR);
  }
  fd_ = fd;
  return true;
}

bool File::close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  // Linux releases the descriptor even when close reports an error; never retry.
  if (::close(fd) != 0 && errno != EINTR) return failWith(error_, errno_, kClosing, path_, errno);
  return true;
}

std::int64_t File::size() const {
  struct stat st {};
  if (fd_ < 0) {
    failWith(error_, errno_, kNotOpen, path_, EBADF);
    return -1;
  }
  if (::fstat(fd_, &st) != 0) {
    failWith(error_, errno_, kReading, path_, errno);
    return -1;
  }
  return st.st_size;
}

bool File::seek(std::int64_t position) {
  if (position < 0) return failWith(error_, errno_, kReading, path_, EINVAL);
  pos_ = position;
  return true;
}

std::int64_t File::read(void* buffer, std::size_t n) {
  if (fd_ < 0) {
    failWith(error_, errno_, kNotOpen, path_, EBADF);
    return -1;
  }
  if (faulted(FaultKind::Read, path_)) {
    failWith(error_, errno_, kReading, path_, EIO);
    return -1;
  }
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos_ + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failWith(error_, errno_, kReading, path_, errno);
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  pos_ += static_cast<std::int64_t>(done);
  return static_cast<std::int64_t>(done);
}

bool File::readExact(void* buffer, std::size_t n) {
  const std::int64_t start = pos_;
  const std::int64_t got = read(buffer, n);
  if (got < 0) return false;
  if (static_cast<std::size_t>(got) == n) return true;
  pos_ = start;
  errno_ = 0;
  error_ = describe(kReading, path_, "fim do arquivo antes do esperado");
  return false;
}

bool File::write(const void* buffer, std::size_t n) {
  if (fd_ < 0) return failWith(error_, errno_, kNotOpen, path_, EBADF);
  const std::size_t allowed = writeAllowance(path_, n);
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < allowed) {
    const ssize_t put = ::pwrite(fd_, in + done, allowed - done, static_cast<off_t>(pos_ + done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      pos_ += static_cast<std::int64_t>(done);
      return failWith(error_, errno_, kWriting, path_, errno);
    }
    done += static_cast<std::size_t>(put);
  }
  pos_ += static_cast<std::int64_t>(done);
  if (allowed < n) return failWith(error_, errno_, kWriting, path_, ENOSPC);
  return true;
}

bool File::truncate(std::int64_t size) {
  if (fd_ < 0) return failWith(error_, errno_, kNotOpen, path_, EBADF);
  if (faulted(FaultKind::Truncate, path_)) return failWith(error_, errno_, kTruncating, path_, EIO);
  if (size < 0) return failWith(error_, errno_, kTruncating, path_, EINVAL);
  int rc;
  do rc = ::ftruncate(fd_, static_cast<off_t>(size));
  while (rc != 0 && errno == EINTR);
  if (rc != 0) return failWith(error_, errno_, kTruncating, path_, errno);
  return true;
}

bool File::sync() {
  if (fd_ < 0) return failWith(error_, errno_, kNotOpen, path_, EBADF);
  if (::fsync(fd_) != 0) return failWith(error_, errno_, kWriting, path_, errno);
  return true;
}

// ---- AtomicFileWriter --------------------------------------------------------

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { abort(); }

bool AtomicFileWriter::open() {
  abort();
  static std::atomic<unsigned> counter{0};
  // Named after the target, so that what concerns the target (faults, listings) sees it too.
  temp_ = target_;
  temp_ += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
  failed_ = false;
  if (!file_.open(temp_, OpenMode::CreateTruncate)) {
    error_ = describe(kWriting, target_, file_.errorNumber());
    temp_.clear();
    return false;
  }
  // Private until commit: the contents may be settings of the user alone.
  ::chmod(temp_.c_str(), 0600);
  return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (failed_) return false;  // the first failure's reason stays in error_
  if (!file_.isOpen()) {
    error_ = describe(kNotOpen, target_, EBADF);
    return false;
  }
  if (file_.write(bytes.data(), bytes.size())) return true;
  error_ = describe(kWriting, target_, file_.errorNumber());
  failed_ = true;
  file_.close();
  return false;
}

bool AtomicFileWriter::commit() {
  if (failed_ || !file_.isOpen()) {
    if (!failed_) error_ = describe(kNotOpen, target_, EBADF);
    abort();
    return false;
  }
  const auto fail = [this](const char* action, int error) {
    error_ = describe(action, target_, error);
    abort();
    return false;
  };
  if (!file_.sync() || !file_.close()) return fail(kWriting, file_.errorNumber());

  mode_t mode = 0644;
  struct stat old {};
  if (permissions_ != std::filesystem::perms::unknown)
    mode = static_cast<mode_t>(permissions_) & 07777;
  else if (::stat(target_.c_str(), &old) == 0)
    mode = old.st_mode & 07777;
  if (::chmod(temp_.c_str(), mode) != 0) return fail(kWriting, errno);

  if (faulted(FaultKind::Rename, target_) || faulted(FaultKind::Rename, temp_)) return fail(kReplacing, EACCES);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(kReplacing, errno);
  temp_.clear();
  syncFolder(target_.parent_path());
  return true;
}

void AtomicFileWriter::abort() {
  file_.close();
  if (temp_.empty()) return;
  ::unlink(temp_.c_str());
  temp_.clear();
}

// ---- whole files -------------------------------------------------------------

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  AtomicFileWriter writer(target);
  if (writer.open() && writer.write(bytes) && writer.commit()) return true;
  error = writer.errorText();
  return false;
}

namespace {

bool readAll(const std::filesystem::path& file, std::string& bytes, std::string& error, bool absentIsEmpty) {
  File in;
  bytes.clear();
  if (!in.open(file, OpenMode::Read)) {
    if (absentIsEmpty && (in.errorNumber() == ENOENT || in.errorNumber() == ENOTDIR)) return true;
    error = in.errorText();
    return false;
  }
  if (const std::int64_t size = in.size(); size > 0) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  for (;;) {
    const std::int64_t got = in.read(chunk, sizeof chunk);
    if (got < 0) {
      error = in.errorText();
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  return readAll(file, bytes, error, false);
}

bool readFileIfPresent(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  return readAll(file, bytes, error, true);
}

// ---- FileFaults --------------------------------------------------------------

namespace FileFaults {
void failWritesAfter(std::string pathPart, std::int64_t bytes) {
  addFault(FaultKind::Write, std::move(pathPart), bytes);
}
void failReads(std::string pathPart) { addFault(FaultKind::Read, std::move(pathPart)); }
void failOpens(std::string pathPart) { addFault(FaultKind::Open, std::move(pathPart)); }
void failWriteOpens(std::string pathPart) { addFault(FaultKind::WriteOpen, std::move(pathPart)); }
void failRenames(std::string pathPart) { addFault(FaultKind::Rename, std::move(pathPart)); }
void failTruncates(std::string pathPart) { addFault(FaultKind::Truncate, std::move(pathPart)); }
void clear() {
  const std::lock_guard lock(g_faultMutex);
  g_faults.clear();
  g_anyFault = false;
}
}  // namespace FileFaults

}  // namespace platform
