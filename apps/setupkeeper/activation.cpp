/*
 * Decides the start-up step from the registry. Without the maker key the step stays Fail. A
 * "dirini" value that maps to a local folder is copied. Otherwise the default installation is
 * copied if it is a folder, or else the user is asked. The backup folder is set in every outcome,
 * including Fail.
 */
#include "apps/setupkeeper/activation.h"

#include <system_error>

#include "apps/setupkeeper/backup_paths.h"
#include "platform/registry.h"

namespace setupkeeper {

Activation planActivation(const platform::LocalDateTime& today) {
  Activation plan;
  plan.backup = backupDirectory(today);
  // Checked first: without this key nothing else is looked up.
  if (!platform::RegistryKey::open(kMakerKey)) {
    plan.error = "O terminal não está instalado para este usuário: falta a chave " + std::string(kMakerKey) + " em " +
                 platform::registryFilePath().string() + ".";
    return plan;
  }
  // Without the terminal's settings, or with a value naming no folder here, the
  // default folder is looked for as when no value was set.
  if (const auto terminal = platform::RegistryKey::open(kTerminalKey)) {
    // An empty value counts as unset and adds no note.
    if (const auto dirini = terminal->readString(kInstallationValue); dirini && !dirini->empty()) {
      if (const auto folder = localFolder(*dirini)) {
        plan.step = Activation::Step::Copy;
        plan.source = *folder;
        return plan;
      }
      plan.notes.push_back("O diretório de instalação \"" + *dirini + "\" (" + std::string(kTerminalKey) + "\\" +
                           std::string(kInstallationValue) + ") não corresponde a nenhuma pasta neste sistema.");
    }
  }
  std::error_code ec;
  // An error while checking counts as not a folder, which leads to AskUser.
  if (std::filesystem::is_directory(defaultInstallation(), ec)) {
    plan.step = Activation::Step::Copy;
    plan.source = defaultInstallation();
  } else {
    plan.step = Activation::Step::AskUser;
  }
  return plan;
}

}  // namespace setupkeeper
