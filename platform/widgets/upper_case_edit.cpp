#include "platform/widgets/upper_case_edit.h"

#include <QLineEdit>

#include "platform/text_codec.h"

namespace platform {

void typeInUpperCase(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    // The code page's capitals keep the length: the cursor stays where it was.
    const QString upper = QString::fromStdString(upperCaseCp1252(text.toStdString()));
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

}  // namespace platform
