#pragma once
// Binary files with an explicit position, and whole-file replacement through a
// temporary file and an atomic rename. Every operation reports failure by its
// result and keeps the system's reason in errorText(); nothing throws.
// Tests inject faults through FileFaults (below) instead of relying on
// permissions, since the test machines run as root.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The system's reason for an error number, in Portuguese for the reasons a user
// meets (missing file or folder, no permission, full disk...), else the
// system's own text. Every error text of the file layer ends with it.
std::string systemReason(int error);

enum class OpenMode { Read, ReadWrite, CreateTruncate };

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Only regular files open: a FIFO, device or socket is refused at once, naming
  // it, instead of blocking the open or reading without end.
  bool open(const std::filesystem::path& path, OpenMode mode);
  bool close();  // false when the final flush failed
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

  std::int64_t size() const;  // -1 when unknown
  std::int64_t position() const { return pos_; }
  bool seek(std::int64_t position);  // false for a negative position
  // Reads up to n bytes at the position and advances it; -1 on error.
  std::int64_t read(void* buffer, std::size_t n);
  // Reads exactly n bytes; false (position unchanged) on a short read or error.
  bool readExact(void* buffer, std::size_t n);
  // Writes all n bytes at the position and advances it; false on error.
  bool write(const void* buffer, std::size_t n);
  bool truncate(std::int64_t size);
  bool sync();  // flushes the written data to the disk

  const std::string& errorText() const { return error_; }
  int errorNumber() const { return errno_; }  // the system's code of the last failure

 private:
  friend class AtomicFileWriter;
  // Takes over a descriptor opened elsewhere; a sequential one (a pipe or a
  // device) is written in order instead of at positions.
  void adopt(int fd, std::filesystem::path path, bool sequential);

  int fd_ = -1;
  bool sequential_ = false;
  std::int64_t pos_ = 0;
  std::filesystem::path path_;
  mutable std::string error_;
  mutable int errno_ = 0;
};

// Streams a new version of a file into a temporary file beside it; commit()
// flushes and renames it over the target, so a failure at any point leaves the
// old file as it was. Destroying an uncommitted writer removes the temporary.
// The temporary file has no name until commit where the file system allows it
// (a commit that must not replace links it straight to the target; one that
// replaces names it just before the rename); elsewhere it gets an unpredictable
// one. A writer holds its temporary file locked, so the next write in the folder
// removes the names of ours that no one holds, left by killed runs.
// What stands at the target decides the rest:
// - a symbolic link is followed and its final target replaced in its own folder;
// - a FIFO or a character device (standard output among them) is written
//   straight through, with nothing to roll back;
// - a regular file without write permission for its owner, a folder or any
//   other kind of file is refused, naming it.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Mode of the new file; by default an existing file keeps its mode and a new
  // one gets 0666 less the umask.
  void setPermissions(std::filesystem::perms permissions) { permissions_ = permissions; }
  // For files ours by their place (settings, backups): the path is replaced as
  // it is, whatever stands there, never written through.
  void replaceOwnFile() { ownFile_ = true; }
  bool open();  // creates the temporary file
  bool write(std::string_view bytes);
  // Appends what is left of the file open on `descriptor`, copied by the kernel
  // where the file systems allow (no trip through user memory); faults apply
  // as to write().
  bool copyFrom(int descriptor);
  // The new file's access and modification times; after the last write.
  bool setTimes(const std::timespec& accessed, const std::timespec& modified);
  // Flushes the data and sets the mode now, so that a commit() that follows is
  // only the rename: for files that must change together, each prepared before
  // the first commits. commit() prepares a writer that was not.
  bool prepare();
  bool commit();
  // commit() that leaves a file standing at the target as it is: false, with
  // targetExists() true, when one appeared meanwhile.
  bool commitWithoutReplacing();
  bool targetExists() const { return targetExists_; }
  void abort();
  const std::string& errorText() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  bool refuse(const std::string& reason);
  bool inspectTarget();
  bool commitStream();
  bool finishCommit(bool replace);
  bool fail(const char* action, int error);  // error_ from the action and reason; abort()

  std::filesystem::path target_;
  std::filesystem::path final_;  // the file replaced: the target, or where its links lead
  std::filesystem::path temp_;   // empty while the temporary file has no name
  File file_;
  std::filesystem::perms permissions_ = std::filesystem::perms::unknown;
  bool ownFile_ = false;
  bool streamed_ = false;
  bool failed_ = false;
  bool prepared_ = false;
  bool targetExists_ = false;
  std::string error_;
};

// Replaces `target` with `bytes` atomically; false with the reason in `error`.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);
// Whole-file reads are for small formats (holidays, lists, profiles, settings):
// a larger file is refused from its size.
inline constexpr std::int64_t kMaxWholeFileBytes = 16 * 1024 * 1024;

// Reads a whole file; false with the reason in `error`.
bool readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);
// readWholeFile, except that a file that does not exist reads as empty. For a
// read-modify-write: false means the file is there but unreadable, and must not
// be replaced by one built without it.
bool readFileIfPresent(const std::filesystem::path& file, std::string& bytes, std::string& error);

// Fault injection for tests. A fault applies to every file whose path contains
// `pathPart`. Faults are process-wide and cleared by clear().
namespace FileFaults {
// Writes fail once `bytes` more bytes have been written (a partial write is cut there).
void failWritesAfter(std::string pathPart, std::int64_t bytes);
void failReads(std::string pathPart);
void failOpens(std::string pathPart);
// Opens for writing fail as on a read-only file; opens for reading still work.
void failWriteOpens(std::string pathPart);
void failRenames(std::string pathPart);
void failTruncates(std::string pathPart);
// The process ends (_exit with kExitStatus) where a commit to a target whose
// path ends with `pathEnd` would rename or link, as a kill there would: for
// tests in a child process.
inline constexpr int kExitStatus = 86;
void exitBeforeRename(std::string pathEnd);
void clear();
}  // namespace FileFaults

}  // namespace platform
