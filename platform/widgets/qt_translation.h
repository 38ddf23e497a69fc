#pragma once
// Qt's own texts in Portuguese: standard buttons and file dialogs in the windows,
// usage lines and option errors on the command lines. Qt Core only, so that a
// command line can load it before any window exists.
class QCoreApplication;

namespace platform {

// Loads Qt's pt_BR translation into the application; false (with a warning)
// when it is not installed, and Qt's texts stay in English.
bool installQtTranslation(QCoreApplication& app);

}  // namespace platform
