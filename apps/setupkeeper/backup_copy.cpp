/*
 * Copies a folder tree into the backup folder. The source is listed in full first, and then each
 * entry is created in listing order. The recursive iterator yields a folder before its children,
 * so each folder exists before its content. Files are written through an atomic writer, links are
 * rebuilt from their target text, and other kinds are only recorded. Folders get their final modes
 * and times last. Any failure stops the copy and leaves what was already written.
 */
#include "apps/setupkeeper/backup_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "platform/file.h"

namespace setupkeeper {
namespace {

namespace fs = std::filesystem;

// One source entry: its path relative to the source root and its lstat result, taken at listing
// time and used later for its type, mode, times and link size.
struct Entry {
  fs::path relative;
  struct stat status;
};

std::string failure(const std::string& what, const fs::path& path, int error) {
  return "Erro " + what + " " + path.string() + ": " + platform::systemReason(error);
}

// Closes on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// True when every part of outer matches the start of inner. The empty-part check stops at the
// empty last element that a trailing slash leaves, so "/a/b/" still covers "/a/b/c". Example:
// outer /a/b with inner /a/b/c gives true, and inner /a/bc gives false.
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end() && !o->empty(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

// Makes room for a new entry of another kind: a link, a file or an empty folder
// in the way goes; a folder with content is reported.
bool clearWay(const fs::path& target, std::string& error) {
  struct stat status;
  // Any lstat failure, not only a missing entry, counts as a clear way.
  if (::lstat(target.c_str(), &status) != 0) return true;
  // rmdir removes only an empty folder, so a folder with content fails here and its errno is
  // reported.
  if (S_ISDIR(status.st_mode) ? ::rmdir(target.c_str()) == 0 : ::unlink(target.c_str()) == 0) return true;
  error = failure("ao substituir", target, errno);
  return false;
}

// The new copy goes to a temporary name beside the old one and is renamed over
// it with its mode and times already set, so a copy that fails or is killed
// half-way leaves the earlier copy whole. The rename replaces a link or a
// read-only file standing there, never writing through them.
bool copyFile(const fs::path& from, const fs::path& to, const struct stat& status, std::string& error) {
  // O_NOFOLLOW makes the open fail if the source became a link after it was listed.
  Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (in.get() < 0) {
    error = failure("na leitura de", from, errno);
    return false;
  }
  struct stat standing;
  // Only a folder standing at the target is cleared here; a file or link there is left for the
  // writer's rename to replace.
  if (::lstat(to.c_str(), &standing) == 0 && S_ISDIR(standing.st_mode) && !clearWay(to, error)) return false;
  platform::AtomicFileWriter out(to);
  out.replaceOwnFile();
  // The mode keeps the setuid, setgid and sticky bits as well as the permissions, all taken from
  // the source's lstat.
  out.setPermissions(static_cast<fs::perms>(status.st_mode & 07777));
  // Each step runs only if the one before it succeeded, and the first failure's text comes from
  // the writer.
  if (!out.open() || !out.copyFrom(in.get()) || !out.setTimes(status.st_atim, status.st_mtim) || !out.commit()) {
    error = "Erro na cópia de " + from.string() + ": " + out.errorText();
    return false;
  }
  return true;
}

bool copyLink(const fs::path& from, const fs::path& to, const struct stat& status, std::string& error) {
  // The buffer is one byte longer than the size lstat reported, so a full buffer means the target
  // grew since listing. Example: st_size 5 gives 6 bytes, and a read of 6 is reported as
  // ENAMETOOLONG.
  std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
  const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
    error = failure("na leitura do link", from, length < 0 ? errno : ENAMETOOLONG);
    return false;
  }
  target.resize(static_cast<std::size_t>(length));
  if (!clearWay(to, error)) return false;
  // With AT_SYMLINK_NOFOLLOW the times are set on the link itself, not on what it points to.
  const struct timespec times[2] = {status.st_atim, status.st_mtim};
  if (::symlink(target.c_str(), to.c_str()) != 0 ||
      ::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    error = failure("na criação do link", to, errno);
    return false;
  }
  return true;
}

bool makeFolder(const fs::path& to, std::string& error) {
  // New folders start at 0700 so that their content can be written; finishFolders sets the
  // source's mode afterwards.
  if (::mkdir(to.c_str(), 0700) == 0) return true;
  struct stat status;
  if (errno == EEXIST && ::lstat(to.c_str(), &status) == 0) {
    // A folder of an earlier backup may be read-only: its modes come back at the end.
    if (S_ISDIR(status.st_mode) && ((status.st_mode & S_IRWXU) == S_IRWXU || ::chmod(to.c_str(), 0700) == 0))
      return true;
    // The folder exists but chmod failed; errno comes from that chmod.
    if (S_ISDIR(status.st_mode)) {
      error = failure("na pasta", to, errno);
      return false;
    }
    // Something other than a folder stands here: it is cleared and mkdir is tried again.
    if (clearWay(to, error) && ::mkdir(to.c_str(), 0700) == 0) return true;
    // An empty error means clearWay succeeded and the second mkdir failed, which is reported below
    // with that errno.
    if (!error.empty()) return false;
  }
  error = failure("na criação da pasta", to, errno);
  return false;
}

// Folders get their modes and times once their content is in, deepest first,
// since adding entries changes a folder's time.
bool finishFolders(const fs::path& backup, const std::vector<const Entry*>& folders, std::string& error) {
  // Walks backwards: parents were listed before their children, so each child is finished before
  // its parent and the parent's time is the last one touched.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    const fs::path to = backup / (*it)->relative;
    const struct timespec times[2] = {(*it)->status.st_atim, (*it)->status.st_mtim};
    // chmod runs only after all content is in, so a read-only source folder does not block writing
    // into its copy.
    if (::chmod(to.c_str(), (*it)->status.st_mode & 07777) != 0 ||
        ::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
      error = failure("ao ajustar a pasta", to, errno);
      return false;
    }
  }
  return true;
}

bool listSource(const fs::path& source, std::vector<Entry>& entries, std::string& error) {
  std::error_code ec;
  // An iterator error ends the loop and is reported after it. Links to folders are not descended,
  // since the iterator does not follow directory links by default.
  for (fs::recursive_directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    Entry entry{it->path().lexically_relative(source), {}};
    if (::lstat(it->path().c_str(), &entry.status) != 0) {
      error = failure("na leitura de", it->path(), errno);
      return false;
    }
    entries.push_back(std::move(entry));
  }
  if (ec) {
    error = "Erro na leitura da pasta " + source.string() + ": " + platform::systemReason(ec.value());
    return false;
  }
  return true;
}

}  // namespace

bool copyToBackup(const fs::path& source, const fs::path& backup, std::vector<fs::path>& skipped, std::string& error,
                  const CopyProgress& progress) {
  std::error_code ec;
  // canonical resolves links and needs the source to exist, so a missing source fails before
  // anything is created.
  const fs::path from = fs::canonical(source, ec);
  if (ec || !fs::is_directory(from, ec)) {
    error = "A pasta " + source.string() + " não existe.";
    return false;
  }
  // weakly_canonical accepts a backup that does not exist yet, so the inside check compares two
  // resolved paths.
  const fs::path to = fs::weakly_canonical(backup, ec);
  if (ec) {
    error = failure("na pasta de backup", backup, ec.value());
    return false;
  }
  // Equal paths count as inside too, so a backup onto the source itself is refused.
  if (isInside(to, from)) {
    error = "A pasta de backup " + backup.string() + " ficaria dentro da pasta copiada, " + source.string() + ".";
    return false;
  }
  std::vector<Entry> entries;
  // The source is listed before the backup folder is created, so an unreadable source leaves
  // nothing behind.
  if (!listSource(from, entries, error)) return false;
  fs::create_directories(to, ec);
  if (ec) {
    error = failure("na criação da pasta", backup, ec.value());
    return false;
  }

  // Points into entries, which is not resized after listing, so the pointers stay valid.
  std::vector<const Entry*> folders;
  bool copied = true;
  std::size_t done = 0;
  for (const Entry& entry : entries) {
    // Progress is asked before each entry with the count so far, so the first call is 0 of the
    // total; a false return stops the copy.
    if (progress && !progress(done, entries.size())) {
      error = "Backup incompleto em " + backup.string() + ": cópia interrompida (" + std::to_string(done) + " de " +
              std::to_string(entries.size()) + " itens copiados).";
      return false;
    }
    const fs::path in = from / entry.relative;
    const fs::path out = to / entry.relative;
    const mode_t type = entry.status.st_mode & S_IFMT;
    if (type == S_IFDIR) {
      copied = makeFolder(out, error);
      folders.push_back(&entry);
    } else if (type == S_IFREG) {
      copied = copyFile(in, out, entry.status, error);
    } else if (type == S_IFLNK) {
      copied = copyLink(in, out, entry.status, error);
    } else {
      // Special entries are only recorded; copied is still true from the previous entry.
      skipped.push_back(in);
    }
    if (!copied) {
      error = "Backup incompleto em " + backup.string() + ". " + error;
      return false;
    }
    ++done;
  }
  // Modes and times are applied only after every entry succeeded; a stop or failure leaves the
  // copied folders at 0700.
  if (!finishFolders(to, folders, error)) return false;
  // The final call has done equal to total, and its return value is ignored.
  if (progress) progress(done, entries.size());
  return true;
}

}  // namespace setupkeeper
