#pragma once
// The file-type filters of the original dialogs ("Texto|*.txt|Todos|*.*") in
// the form the Qt file dialogs take, and the default extension they added.
#include <QString>
#include <QStringList>
#include <string_view>

namespace platform {

// One "Name (patterns)" entry per pair, the patterns not repeated when the name
// ends with them; "*.*" (any file on the original platform) becomes "*", and ";"
// between patterns becomes a blank.
QStringList qtNameFilters(std::string_view filter);

// `fileName` with "." and `extension` in lower case appended when its last
// component has no extension of its own.
QString withDefaultExtension(const QString& fileName, const QString& extension);

}  // namespace platform
