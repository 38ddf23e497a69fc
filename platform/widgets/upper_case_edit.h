#pragma once
// Letters typed into an edit turn to upper case as Windows-1252 writes them
// (upperCaseCp1252), as the login and report edits want.
class QLineEdit;

namespace platform {

void typeInUpperCase(QLineEdit* edit);

}  // namespace platform
