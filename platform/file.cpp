/*
 * Implements positioned file I/O on POSIX descriptors and atomic replacement of files, with a
 * process-wide fault list that tests fill. File reads and writes at its own stored position
 * through pread and pwrite; only sequential targets use the descriptor's offset. AtomicFileWriter
 * inspects the target, creates an unnamed or randomly named temporary in the final folder, and
 * streams data into it through a File. prepare then syncs the data and sets the mode, and
 * finishCommit renames or links the temporary into place. The call order is open, then write or
 * copyFrom, then optionally setTimes and prepare, and finally a commit or abort; each failure
 * leaves a text that ends with systemReason.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

namespace platform {
namespace {

// ---- fault injection -------------------------------------------------------

enum class FaultKind { Write, Read, Open, WriteOpen, Rename, Truncate, Exit };

// One injected fault: its kind, the path substring it applies to, and, for Write, the byte budget
// that writeAllowance lowers by each amount it grants.
struct Fault {
  FaultKind kind;
  std::string pathPart;
  std::int64_t budget = 0;  // bytes still allowed (writes only)
};

std::mutex g_faultMutex;
// Guarded by g_faultMutex. Entries are only appended, and FileFaults::clear removes them all at
// once.
std::vector<Fault> g_faults;
std::atomic<bool> g_anyFault{false};  // keeps the lock off the normal path

void addFault(FaultKind kind, std::string pathPart, std::int64_t budget = 0) {
  const std::lock_guard lock(g_faultMutex);
  g_faults.push_back({kind, std::move(pathPart), budget});
  g_anyFault = true;
}

bool matches(const Fault& fault, FaultKind kind, const std::filesystem::path& path) {
  if (fault.kind != kind) return false;
  // An exit names one file of a pair whose other name may contain it ("A.LP", "A.LPx").
  if (kind == FaultKind::Exit) return path.native().ends_with(fault.pathPart);
  // Every other kind matches any path containing the part, so "A.LP" also hits "A.LPx" and the
  // temporary names built from that target.
  return path.native().find(fault.pathPart) != std::string::npos;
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
  // With two Write faults at budgets 10 and 3, an 8-byte write gets min(8, 10, 3) = 3. Both
  // budgets then drop by 3, to 7 and 0, and every later write to that path gets 0.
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
  return describe(action, path, systemReason(error));
}

constexpr const char* kOpening = "Erro na abertura do arquivo";
constexpr const char* kReading = "Erro na leitura do arquivo";
constexpr const char* kWriting = "Erro na grava\u00e7\u00e3o do arquivo";
constexpr const char* kTruncating = "Erro ao truncar o arquivo";
constexpr const char* kClosing = "Erro ao fechar o arquivo";
constexpr const char* kReplacing = "Erro ao substituir o arquivo";
constexpr const char* kNotOpen = "Arquivo n\u00e3o aberto";
constexpr const char* kNotRegular = "n\u00e3o \u00e9 um arquivo comum";
constexpr const char* kIsFolder = "\u00e9 uma pasta";
constexpr const char* kReadOnly = "o arquivo \u00e9 somente leitura";

// The final return is reached only for a value outside the enum, which falls back to read-only.
int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read: return O_RDONLY;
    case OpenMode::ReadWrite: return O_RDWR;
    case OpenMode::CreateTruncate: return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

// Stores the code and text in the given fields and returns false, so callers can write "return
// failWith(...)". The const size() passes its mutable fields.
bool failWith(std::string& text, int& code, const char* action, const std::filesystem::path& path, int error) {
  code = error;
  text = describe(action, path, error);
  return false;
}

// A bare file name has no parent path; "." lets open, directory listing and fsync work in the
// current folder.
std::filesystem::path folderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Where a chain of symbolic links ends, whether or not a file is there; false
// for a chain that does not end.
bool finalTarget(const std::filesystem::path& path, std::filesystem::path& result) {
  std::filesystem::path current = path;
  // At most 40 links are followed. A longer chain, a readlink failure, or a link text of 4096
  // bytes or more gives false, which callers report as ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A failing lstat, as for a missing file, also ends the chain, so a dangling link yields the
    // path it names; the new file is created there.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      result = current;
      return true;
    }
    char buffer[4096];
    const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return false;
    const std::filesystem::path link(std::string(buffer, static_cast<std::size_t>(n)));
    // A relative link resolves against the folder of the link itself: "/a/b" pointing to "c"
    // continues at "/a/c".
    current = link.is_absolute() ? link : folderOf(current) / link;
  }
  return false;
}

// ---- temporary files -------------------------------------------------------

constexpr std::string_view kTempMark = ".tmp.";

std::string randomSuffix() {
  std::uint64_t value = 0;
  // When getrandom does not fill all 8 bytes, the value is mixed from the process id, the time and
  // a per-process counter.
  if (::getrandom(&value, sizeof value, 0) != sizeof value) {
    static std::atomic<std::uint64_t> counter{0};
    value = (static_cast<std::uint64_t>(::getpid()) << 40) ^ static_cast<std::uint64_t>(std::time(nullptr)) ^
            (++counter * 0x9E3779B97F4A7C15ull);
  }
  char text[17];
  // Always 16 zero-padded lower-case hex digits, the form isOurTemporary accepts.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::filesystem::path temporaryName(const std::filesystem::path& target) {
  std::filesystem::path name = target;
  // Appends to the whole name, so "data.bin" gives "data.bin.tmp." plus 16 hex digits in the same
  // folder. The later rename therefore stays on one file system.
  name += std::string(kTempMark) + randomSuffix();
  return name;
}

// Our temporary names: "<file>.tmp." and 16 hex digits, or "<pid>.<n>" as
// earlier versions named them.
bool isOurTemporary(std::string_view name) {
  // The last ".tmp." counts, and one at the very start (no file part) is rejected. So "x.tmp.1.2"
  // is ours, while "x.tmp.12" and ".tmp." followed by 16 hex digits are not.
  const auto mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view tail = name.substr(mark + kTempMark.size());
  const auto all = [](std::string_view s, const char* set) {
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
  };
  if (tail.size() == 16 && all(tail, "0123456789abcdef")) return true;
  const auto dot = tail.find('.');
  return dot != std::string_view::npos && all(tail.substr(0, dot), "0123456789") &&
         all(tail.substr(dot + 1), "0123456789");
}

// Runs killed between naming a temporary file and renaming it left these
// behind. A writer holds its temporary file locked until the name is gone, so
// one of ours (by name and owner) that no one holds is a leftover, whatever its
// age. Once per folder and process: a bulk export writes thousands of files
// into one folder.
void removeLeftoverTemporaries(const std::filesystem::path& folder) {
  // Static, so the swept set lasts for the whole process. It is keyed by the path as given, so two
  // spellings of one folder are each swept once.
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    const std::lock_guard lock(mutex);
    // insert returns false for a folder already swept. The lock is released before the slow
    // directory walk.
    if (!swept.insert(folder.native()).second) return;
  }
  std::error_code ec;
  // Any listing error ends the sweep without telling the caller; the sweep never blocks a write.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    if (!isOurTemporary(entry.filename().native())) continue;
    // O_NOFOLLOW skips links, and O_NONBLOCK keeps a FIFO with a matching name from blocking the
    // open. Entries that fail to open are left alone.
    const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    // Unlinked only if it is a regular file owned by this user and no one holds its lock. The name
    // must also still lead to the opened file, so a file renamed or replaced after the open keeps
    // its name.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(entry.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
      ::unlink(entry.c_str());
    ::close(fd);
  }
}

// A named temporary file that nothing planted can stand in for; -1 with errno set.
int createNamedTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
  // O_EXCL with O_NOFOLLOW refuses any existing entry, a link included. A new name is drawn up to
  // 100 times on EEXIST or EINTR; any other error stops the attempts.
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(target);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EINTR) break;
  }
  // errno is saved around clear() so the caller sees the open's error.
  const int error = errno;
  name.clear();
  errno = error;
  return -1;
}

// Names an unnamed file; false with errno set (EEXIST when the name is taken).
bool linkDescriptor(int fd, const std::filesystem::path& name) {
  // Linking the /proc path with AT_SYMLINK_FOLLOW names the unnamed file. linkat never replaces,
  // so a taken name fails with EEXIST.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc, the descriptor itself (which needs more privilege).
  return errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Gives an unnamed temporary file a fresh name beside the target; false with errno set.
bool linkTemporary(int fd, const std::filesystem::path& target, std::filesystem::path& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(target);
    if (linkDescriptor(fd, name)) return true;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  name.clear();
  errno = error;
  return false;
}

// The process's umask, read without changing it where the system tells it.
mode_t currentUmask() {
  // Reading /proc avoids umask(), which changes the mask for the whole process while other threads
  // may be creating files. Only without a "Umask:" line is the mask set and restored. Its octal
  // value, e.g. 0022, is parsed in base 8.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// A rename that fails with EEXIST when something stands at `to`; where the file
// system cannot do that in one call, a hard link and the removal of the old name.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // RENAME_NOREPLACE fails with EEXIST instead of replacing. EINVAL or ENOSYS mean it is not
  // supported; link then refuses an existing name in the same way, and the old name's removal is
  // not checked.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

void syncFolder(const std::filesystem::path& folder) {
  // An empty folder, from a bare file name's parent_path, means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is already visible either way
  ::close(fd);
}

}  // namespace

std::string systemReason(int error) {
  // Only these numbers get their own text, EACCES with EPERM and EMFILE with ENFILE sharing one;
  // any other goes to strerror.
  switch (error) {
    case ENOENT: return "arquivo ou pasta inexistente";
    case ENOTDIR: return "uma parte do caminho n\u00e3o \u00e9 uma pasta";
    case EISDIR: return kIsFolder;
    case EACCES:
    case EPERM: return "sem permiss\u00e3o de acesso";
    case ENOSPC: return "disco cheio";
    case EDQUOT: return "cota de disco esgotada";
    case EROFS: return "sistema de arquivos somente leitura";
    case EFBIG: return "arquivo grande demais";
    case ENAMETOOLONG: return "nome longo demais";
    case ELOOP: return "links simb\u00f3licos em excesso";
    case EIO: return "erro de entrada e sa\u00edda no dispositivo";
    case EBADF: return "o arquivo n\u00e3o est\u00e1 aberto";
    case EMFILE:
    case ENFILE: return "arquivos abertos demais";
    default: return std::strerror(error);
  }
}

// ---- File ------------------------------------------------------------------

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_),
      sequential_(other.sequential_),
      pos_(other.pos_),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      errno_(other.errno_) {
  // Setting the source to -1 keeps its destructor from closing the descriptor now owned here.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  // Without the self check, close() would shut the very descriptor about to be kept.
  if (this == &other) return *this;
  close();
  fd_ = other.fd_;
  sequential_ = other.sequential_;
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
  // Injected open faults report EACCES before any system call. WriteOpen affects only ReadWrite
  // and CreateTruncate.
  if (faulted(FaultKind::Open, path) || (mode != OpenMode::Read && faulted(FaultKind::WriteOpen, path)))
    return failWith(error_, errno_, kOpening, path_, EACCES);
  int fd;
  // Non-blocking, so that a FIFO fails below instead of waiting for a writer.
  do fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return failWith(error_, errno_, kOpening, path_, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return failWith(error_, errno_, kOpening, path_, error);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return failWith(error_, errno_, kOpening, path_, EISDIR);
  }
  // A device, FIFO or socket is refused with errno_ 0, since no system call failed.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno_ = 0;
    error_ = describe(kOpening, path_, kNotRegular);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  // Files opened here always use positioned I/O; only adopt can make one sequential.
  sequential_ = false;
  return true;
}

void File::adopt(int fd, std::filesystem::path path, bool sequential) {
  close();
  fd_ = fd;
  path_ = std::move(path);
  pos_ = 0;
  sequential_ = sequential;
  error_.clear();
  errno_ = 0;
}

bool File::close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  // Clearing fd_ before the call leaves the object closed even when close fails, so a second close
  // returns true.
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
  // Only the stored position changes. Seeking past the end is allowed, and a write there leaves a
  // gap in the file.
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
    // pread at pos_ plus the bytes already done leaves the descriptor offset alone. Short reads
    // repeat until n bytes or end of file: reading 100 at position 10 of a 50-byte file returns 40
    // and moves to 50.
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
  // A short read puts the position back to start. errno_ 0 marks end of file rather than a system
  // error.
  pos_ = start;
  errno_ = 0;
  error_ = describe(kReading, path_, "fim do arquivo antes do esperado");
  return false;
}

bool File::write(const void* buffer, std::size_t n) {
  if (fd_ < 0) return failWith(error_, errno_, kNotOpen, path_, EBADF);
  // allowed is n unless a Write fault's budget cuts it. With a budget of 5, an 8-byte write stores
  // 5 bytes, advances 5, then fails with ENOSPC as a full disk would.
  const std::size_t allowed = writeAllowance(path_, n);
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < allowed) {
    // A sequential descriptor cannot take offsets, so it uses write(); pos_ still counts the bytes
    // for position().
    const ssize_t put = sequential_ ? ::write(fd_, in + done, allowed - done)
                                    : ::pwrite(fd_, in + done, allowed - done, static_cast<off_t>(pos_ + done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // On error pos_ still covers the bytes already written, so position() tells how far the
      // write got.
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
  // pos_ is left as it was, even when it now lies past the new size.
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

// Destroying without a commit closes the file and unlinks any named temporary; an unnamed one
// disappears with its descriptor.
AtomicFileWriter::~AtomicFileWriter() { abort(); }

bool AtomicFileWriter::refuse(const std::string& reason) {
  error_ = describe(kWriting, target_, reason);
  return false;
}

bool AtomicFileWriter::inspectTarget() {
  // Sets final_ and streamed_ for open(). Own files skip every check, so a link at target_ is
  // itself replaced.
  final_ = target_;
  streamed_ = false;
  if (ownFile_) return true;
  struct stat st {};
  // stat follows links, so st describes what the chain finally reaches.
  if (::stat(target_.c_str(), &st) != 0) {
    if (errno != ENOENT) return refuse(systemReason(errno));
    // Nothing there, or a link to nothing: the file is created where the link points.
    return finalTarget(target_, final_) || refuse(systemReason(ELOOP));
  }
  if (S_ISDIR(st.st_mode)) return refuse(kIsFolder);
  // A FIFO or character device cannot be swapped by rename, so it is opened and written in place.
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
    streamed_ = true;
    return true;
  }
  if (!S_ISREG(st.st_mode)) return refuse(kNotRegular);
  // Root may write anything; a file its owner made read-only is still not ours to replace.
  if ((st.st_mode & S_IWUSR) == 0) return refuse(kReadOnly);
  return finalTarget(target_, final_) || refuse(systemReason(ELOOP));
}

bool AtomicFileWriter::open() {
  // Discards any earlier temporary and resets the flags, so one writer can be opened again after a
  // failure or a commit.
  abort();
  failed_ = false;
  prepared_ = false;
  error_.clear();
  if (faulted(FaultKind::Open, target_) || faulted(FaultKind::WriteOpen, target_)) return refuse(systemReason(EACCES));
  if (!inspectTarget()) return false;
  int fd = -1;
  if (streamed_) {
    do fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
  } else {
    const std::filesystem::path folder = folderOf(final_);
    // The sweep and the temporary both use the folder of final_, which is the link target's folder
    // when the target is a link.
    removeLeftoverTemporaries(folder);
    // Unnamed until commit, so nothing can stand in its place and a killed run leaves nothing.
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Where O_TMPFILE fails, a named temporary is created instead, and temp_ keeps its name for
    // commit and abort.
    if (fd < 0) fd = createNamedTemporary(final_, temp_);
    // Held until the name is gone: the sweep above leaves a held file alone.
    if (fd >= 0) ::flock(fd, LOCK_EX);
  }
  if (fd < 0) {
    // Creating in a folder fails with "no such file" only when the folder is missing.
    if (errno == ENOENT && !streamed_) return refuse("a pasta " + folderOf(final_).string() + " n\u00e3o existe");
    return refuse(systemReason(errno));
  }
  // While unnamed, the File gets target plus ".tmp" as its path for messages and fault matching,
  // so a Write fault on the target's path still applies.
  file_.adopt(fd, temp_.empty() ? std::filesystem::path(target_.native() + ".tmp") : temp_, streamed_);
  return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (failed_) return false;  // the first failure's reason stays in error_
  if (!file_.isOpen()) {
    error_ = describe(kNotOpen, target_, EBADF);
    return false;
  }
  if (file_.write(bytes.data(), bytes.size())) return true;
  // The text names the target rather than the temporary. failed_ makes later write, copyFrom and
  // setTimes return false at once, keeping the first reason.
  error_ = describe(kWriting, target_, file_.errorNumber());
  failed_ = true;
  file_.close();
  return false;
}

bool AtomicFileWriter::copyFrom(int descriptor) {
  if (failed_) return false;
  if (!file_.isOpen()) {
    error_ = describe(kNotOpen, target_, EBADF);
    return false;
  }
  const auto fail = [this](int error) {
    error_ = describe(kWriting, target_, error);
    failed_ = true;
    file_.close();
    return false;
  };
  // An injected write fault needs the counted path below.
  if (!streamed_ && !faulted(FaultKind::Write, file_.path_)) {
    for (;;) {
      loff_t at = file_.pos_;
      // Reads at the input descriptor's own offset and writes at "at", up to 1 GiB per call, until
      // 0 marks the end of input; pos_ follows "at".
      const ssize_t n = ::copy_file_range(descriptor, nullptr, file_.fd_, &at, 1 << 30, 0);
      if (n == 0) return true;
      if (n > 0) {
        file_.pos_ = at;
        continue;
      }
      if (errno == EINTR) continue;
      // These errors mean the kernel cannot copy between these files. Then the 64 KiB buffer loop
      // below continues from where the copy stopped, because the input offset has moved.
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return fail(errno);
      break;
    }
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(descriptor, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    // Each chunk goes through File::write, so write faults and sequential targets behave as for
    // write().
    if (!file_.write(buffer.data(), static_cast<std::size_t>(n))) return fail(file_.errorNumber());
  }
}

bool AtomicFileWriter::setTimes(const std::timespec& accessed, const std::timespec& modified) {
  if (failed_) return false;
  const struct timespec times[2] = {accessed, modified};
  if (file_.isOpen() && ::futimens(file_.fd_, times) == 0) return true;
  // Once the file is closed, errno says nothing about it, so EBADF is reported instead.
  error_ = describe(kWriting, target_, file_.isOpen() ? errno : EBADF);
  failed_ = true;
  file_.close();
  return false;
}

bool AtomicFileWriter::commitStream() {
  // A streamed target has no temporary to rename: closing is the commit, and a failure has nothing
  // to roll back.
  if (file_.close()) return true;
  error_ = describe(kWriting, target_, file_.errorNumber());
  return false;
}

bool AtomicFileWriter::commit() { return finishCommit(true); }

bool AtomicFileWriter::commitWithoutReplacing() { return finishCommit(false); }

bool AtomicFileWriter::fail(const char* action, int error) {
  error_ = describe(action, target_, error);
  abort();
  return false;
}

bool AtomicFileWriter::prepare() {
  // A failed writer keeps its first reason; only a writer never opened gets the not-open text. In
  // both cases abort removes the temporary.
  if (failed_ || !file_.isOpen()) {
    if (!failed_) error_ = describe(kNotOpen, target_, EBADF);
    abort();
    return false;
  }
  if (streamed_ || prepared_) return true;
  // fsync comes before the mode change and the rename, so the data is on disk before the new name
  // can appear.
  if (!file_.sync()) return fail(kWriting, file_.errorNumber());
  // Explicit permissions win, then the replaced file's mode, then 0666 less the umask: umask 022
  // gives 0644. Masking with 07777 keeps set-id and sticky bits but drops the file type.
  mode_t mode = 0666 & ~currentUmask();
  struct stat old {};
  if (permissions_ != std::filesystem::perms::unknown)
    mode = static_cast<mode_t>(permissions_) & 07777;
  else if (::stat(final_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    mode = old.st_mode & 07777;
  // fchmod works through the descriptor because an unnamed temporary has no path.
  if (::fchmod(file_.fd_, mode) != 0) return fail(kWriting, errno);
  prepared_ = true;
  return true;
}

bool AtomicFileWriter::finishCommit(bool replace) {
  // Reset first, so targetExists() describes only this commit.
  targetExists_ = false;
  if (!prepare()) return false;
  if (streamed_) return commitStream();
  // An unnamed file that must not replace takes its final name in one step; one
  // that replaces needs a name for the rename, given as late as possible.
  const bool linkToFinal = !replace && temp_.empty();
  // rename needs a source path, so a replacing commit of an unnamed file first links it to a new
  // temporary name.
  if (replace && temp_.empty() && !linkTemporary(file_.fd_, final_, temp_)) return fail(kWriting, errno);

  // Ends the process after the temporary gets any name it needs but before the target changes,
  // leaving the old target as a kill there would.
  if (faulted(FaultKind::Exit, target_)) ::_exit(FileFaults::kExitStatus);
  if (faulted(FaultKind::Rename, target_) || faulted(FaultKind::Rename, temp_)) return fail(kReplacing, EACCES);
  // Links the unnamed file straight to final_, renames over final_, or renames only when final_ is
  // free, depending on replace and on whether temp_ has a name.
  const bool done = linkToFinal ? linkDescriptor(file_.fd_, final_)
                    : replace   ? ::rename(temp_.c_str(), final_.c_str()) == 0
                                : renameWithoutReplacing(temp_, final_);
  if (!done) {
    // EEXIST from either non-replacing path means a file appeared at the target; fail() then
    // removes any temporary.
    targetExists_ = errno == EEXIST;
    return fail(kReplacing, errno);
  }
  // Cleared before close so a later abort cannot unlink the name, which now belongs to the target.
  temp_.clear();
  // The data is on the disk already (prepare), and Linux releases the
  // descriptor whatever close says: the commit stands.
  file_.close();
  // The parent of a bare name is empty, which syncFolder takes as the current folder.
  syncFolder(final_.parent_path());
  return true;
}

void AtomicFileWriter::abort() {
  file_.close();
  // temp_ is cleared after the unlink, so calling abort again only closes an already closed file.
  if (temp_.empty()) return;
  ::unlink(temp_.c_str());
  temp_.clear();
}

// ---- whole files -------------------------------------------------------------

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  AtomicFileWriter writer(target);
  // Evaluation stops at the first failure, and the writer's destructor removes the temporary
  // whenever commit is not reached.
  if (writer.open() && writer.write(bytes) && writer.commit()) return true;
  error = writer.errorText();
  return false;
}

namespace {

bool readAll(const std::filesystem::path& file, std::string& bytes, std::string& error, bool absentIsEmpty) {
  File in;
  bytes.clear();
  if (!in.open(file, OpenMode::Read)) {
    // ENOTDIR counts as absent too: a path that runs through something that is not a folder cannot
    // hold the file.
    if (absentIsEmpty && (in.errorNumber() == ENOENT || in.errorNumber() == ENOTDIR)) return true;
    error = in.errorText();
    return false;
  }
  const auto tooLarge = [&](std::int64_t size) {
    error = describe(kReading, file,
                     "tamanho " + std::to_string(size) + " maior que o limite de " +
                         std::to_string(kMaxWholeFileBytes) + " bytes para este arquivo");
    bytes.clear();
    return false;
  };
  const std::int64_t size = in.size();
  // A large file is refused by its size before any read. A size of -1 from a failed fstat passes
  // this check and skips the reserve.
  if (size > kMaxWholeFileBytes) return tooLarge(size);
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  for (;;) {
    // Each read moves the File's position forward, so a return of 0 marks the end of the file.
    const std::int64_t got = in.read(chunk, sizeof chunk);
    if (got < 0) {
      error = in.errorText();
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(got));
    // A file that grows while it is read is bounded too.
    if (static_cast<std::int64_t>(bytes.size()) > kMaxWholeFileBytes)
      return tooLarge(static_cast<std::int64_t>(bytes.size()));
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
// Each call appends another fault. Several Write faults on one path all apply, and a write gets
// the smallest remaining budget.
void failWritesAfter(std::string pathPart, std::int64_t bytes) {
  addFault(FaultKind::Write, std::move(pathPart), bytes);
}
void failReads(std::string pathPart) { addFault(FaultKind::Read, std::move(pathPart)); }
void failOpens(std::string pathPart) { addFault(FaultKind::Open, std::move(pathPart)); }
void failWriteOpens(std::string pathPart) { addFault(FaultKind::WriteOpen, std::move(pathPart)); }
void failRenames(std::string pathPart) { addFault(FaultKind::Rename, std::move(pathPart)); }
void failTruncates(std::string pathPart) { addFault(FaultKind::Truncate, std::move(pathPart)); }
void exitBeforeRename(std::string pathPart) { addFault(FaultKind::Exit, std::move(pathPart)); }
void clear() {
  const std::lock_guard lock(g_faultMutex);
  g_faults.clear();
  // Dropping the flag sends every later check back to the path that takes no lock.
  g_anyFault = false;
}
}  // namespace FileFaults

}  // namespace platform
