#pragma once
// Two files that change together: a series and its events file (an LP file and
// its overflow file, or an exported text and its ".prt"). Linux renames one
// name at a time, so both are written and flushed before either is renamed,
// leaving only the two renames between them; the events file goes first, as a
// reader can tell an LP header from an overflow list it does not match
// (store/events_pair.h).
#include <optional>
#include <string>

#include "platform/file.h"

namespace store::editor {

// Commits `events` (when given) and then `main`, both open and written. When
// `main` fails, the events file gets `oldEvents` back, or goes when it had none.
// False with the reason in `error`.
bool commitEventsThenMain(platform::AtomicFileWriter* events, const std::optional<std::string>& oldEvents,
                          platform::AtomicFileWriter& main, std::string& error);

}  // namespace store::editor
