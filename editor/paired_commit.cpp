/*
 * Commits a main file and its events file as a pair, in the order prepare main, prepare and commit
 * events, commit main. If the final commit fails, the events file is restored from oldEvents, or
 * removed when there was none, so it again matches the old main file.
 */
#include "editor/paired_commit.h"

#include <filesystem>

namespace store::editor {

bool commitEventsThenMain(platform::AtomicFileWriter* events, const std::optional<std::string>& oldEvents,
                          platform::AtomicFileWriter& main, std::string& error) {
  if (!main.prepare()) {
    error = main.errorText();
    return false;
  }
  if (events && (!events->prepare() || !events->commit())) {
    error = events->errorText();
    return false;
  }
  if (main.commit()) return true;
  error = main.errorText();
  // Without an events writer there is nothing to restore.
  if (!events) return false;
  // The old main file keeps its own events.
  std::string reason;
  std::error_code ec;
  const bool undone = oldEvents ? platform::writeFileAtomically(events->target(), *oldEvents, reason)
                                : std::filesystem::remove(events->target(), ec);
  if (!undone)
    error += "; " + events->target().string() + " ficou com a nova lista de eventos " +
             (oldEvents ? reason : platform::systemReason(ec.value()));
  return false;
}

}  // namespace store::editor
