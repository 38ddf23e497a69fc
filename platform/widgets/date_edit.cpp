/*
 * A QDateEdit with its calendar drop-down on and a fixed dd/MM/yyyy display.
 */
#include "platform/widgets/date_edit.h"

namespace platform {

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace platform
