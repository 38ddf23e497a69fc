#pragma once
// Binary files with an explicit position, and whole-file replacement through a
// temporary file and an atomic rename. Every operation reports failure by its
// result and keeps the system's reason in errorText(); nothing throws.
// Tests inject faults through FileFaults (below) instead of relying on
// permissions, since the test machines run as root.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode { Read, ReadWrite, CreateTruncate };

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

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
  int fd_ = -1;
  std::int64_t pos_ = 0;
  std::filesystem::path path_;
  mutable std::string error_;
  mutable int errno_ = 0;
};

// Streams a new version of a file into a temporary file beside it; commit()
// flushes and renames it over the target, so a failure at any point leaves the
// old file as it was. Destroying an uncommitted writer removes the temporary.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Mode of the new file; by default it keeps the old file's mode, else 0644.
  void setPermissions(std::filesystem::perms permissions) { permissions_ = permissions; }
  bool open();  // creates the temporary file
  bool write(std::string_view bytes);
  bool commit();
  void abort();
  const std::string& errorText() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  File file_;
  std::filesystem::perms permissions_ = std::filesystem::perms::unknown;
  bool failed_ = false;
  std::string error_;
};

// Replaces `target` with `bytes` atomically; false with the reason in `error`.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);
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
void clear();
}  // namespace FileFaults

}  // namespace platform
