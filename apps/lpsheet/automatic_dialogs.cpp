/*
 * Implements the two message dialogs of the unattended run. Both write the text, prefixed
 * "lpsheet: ", to the given stream. ask always answers Answer::None, whatever buttons or default
 * it is offered.
 */
#include "apps/lpsheet/automatic_dialogs.h"

namespace lpsheet {

void AutomaticDialogs::showMessage(platform::MessageKind, const std::string&, const std::string& text) {
  messages_ << "lpsheet: " << text << std::endl;
}

platform::Answer AutomaticDialogs::ask(platform::MessageKind, const std::string&, const std::string& text,
                                       const std::vector<platform::Answer>&, platform::Answer) {
  messages_ << "lpsheet: " << text << " (sem resposta no modo automático)" << std::endl;
  return platform::Answer::None;
}

}  // namespace lpsheet
