#pragma once
// Letters typed into an edit turn to upper case, as the login edits want.
class QLineEdit;

namespace net {

void typeInUpperCase(QLineEdit* edit);

}  // namespace net
