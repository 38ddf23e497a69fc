#pragma once
// The editor's exports of an open series (tab-separated text with its events
// file, or a BIFF2 or Office Open XML workbook) and the import that builds an LP file from such a
// text and its events file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/series_view.h"
#include "store/lp_records.h"

namespace store::editor {

// Called with the percentage done; answers false when the user cancelled.
using Progress = std::function<bool(int percent)>;

enum class Outcome { Done, Cancelled, Failed };

// Whether an export named so gets the workbook: its final extension is ".xls"
// in any letter case.
bool isWorkbookName(const std::string& path);
// The same for the Office Open XML workbook: a final ".xlsx".
bool isXlsxName(const std::string& path);
// The events file of a text: a final ".txt" (any case) becomes ".prt", else
// ".prt" is appended.
std::string eventsFileName(const std::string& textPath);

// The text export writes the grid's columns 1 to 8 of every record as it shows
// them (nominal or stored), and the events file beside it, empty for nominal
// values, which already carry the events. Both are replaced whole and together
// (paired_commit.h), so a failure keeps the old pair; a cancel keeps the lines
// written so far.
Outcome exportText(SeriesView& view, const std::string& path, const Progress& progress, std::string& error);
Outcome exportWorkbook(SeriesView& view, const std::string& path, const Progress& progress, std::string& error);
// The same columns as an Office Open XML workbook: dates in the user's short
// date, prices with the text export's decimals, trades and volume as integers.
Outcome exportXlsx(SeriesView& view, const std::string& path, const Progress& progress, std::string& error);
// By the final extension: the Office Open XML workbook (isXlsxName), the BIFF2
// one (isWorkbookName), else the text.
Outcome exportSeries(SeriesView& view, const std::string& path, const Progress& progress, std::string& error);

// One line of the import text; nullopt for a line that does not read as a record.
std::optional<TRegistroLP> parseImportLine(std::string_view line);
// The events file's entries; false, naming the line, when one does not read or
// there are more than the list holds.
bool parseEventsFile(std::string_view text, const std::string& fileName, std::vector<TEvento>& events,
                     std::string& error);

struct ImportSummary {
  int records = 0;
  int skipped = 0;
  std::vector<int> firstSkipped;  // the first few line numbers skipped
  bool eventsFileFound = false;
  std::string eventsFile;
  int events = 0;
  // What was wrong with the pair replaced, when its header and overflow file
  // disagreed (an earlier write stopped between the two); "" when they agreed.
  std::string replacedPair;
};
// Builds `lpPath` (replacing an existing file) from the text and its events
// file. Everything is read and checked first and both the LP file and its
// overflow file are written under temporary names, so a failure or a cancel
// leaves an existing file as it was; they are committed as paired_commit.h
// says.
Outcome importSeries(const std::string& textPath, const std::string& lpPath, const Progress& progress,
                     ImportSummary& summary, std::string& error);
// What the import did, in a few lines for the user.
std::string summaryText(const ImportSummary& summary);
// What an export that succeeded wrote: the file, and a text's events file.
std::string exportedText(const std::string& path);

}  // namespace store::editor
