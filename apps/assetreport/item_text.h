#pragma once
// The item's texts as the item dialog and the command line fill them.
#include <string>

#include "apps/assetreport/asset_report_db.h"

namespace assetreport {

// The memo's text as the item keeps it: every line ended by CR LF, so "abc"
// becomes "abc\r\n"; a final line end adds no empty line.
std::string commentOfMemo(const std::string& text);
// The other way: what the memo shows for a stored comment.
std::string memoOfComment(const std::string& comment);

// The texts the dialog took from the user are checked like every other writer's:
// Windows-1252 must hold them. Raises EReportError naming the field and the
// character it refuses.
void checkItemTexts(const TItemAssetReport& item);

}  // namespace assetreport
