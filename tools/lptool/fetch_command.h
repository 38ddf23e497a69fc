#pragma once
// `lptool fetch`: downloads missing LP files with the download window's
// worker, login and proxy, one name after another.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lptool {

struct FetchRequest {
  std::optional<std::filesystem::path> directory;  // default: option DirLPs
  std::string server;                              // replaces VOR\DirLPs when given
  std::optional<unsigned> stallSeconds;
  std::vector<std::string> names;
};

// Checks the names and the server before anything is asked for; raises
// platform::UsageError for what cannot run. A name without "." gets ".LP".
void completeFetchRequest(FetchRequest& request);

// Per name, on `out`: the name, a tab and "baixado", "existente" or "falhou";
// the statuses on `err` as "NAME: text" (percentages only when `showPercent`).
// The exit status: 0 when every file is there at the end, else 1.
int fetchLpFiles(const FetchRequest& request, std::ostream& out, std::ostream& err, bool showPercent);

}  // namespace lptool
