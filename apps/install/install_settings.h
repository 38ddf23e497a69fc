#pragma once
// What `install` stores for a new user of the terminal: the news client's
// login, a few first-run options of the terminal, and the network login
// record. Shared by the window and the command line.
#include <string>
#include <vector>

namespace install {

inline constexpr const char* kNewsServer = "noticias.quorvel.com.br";

// Writes the settings in order and the credentials record; every part is tried.
// False when something was not written, each failure named in `failures`.
// Login and password of more than 30 characters are refused before anything
// is written.
bool writeInstallSettings(const std::string& login, const std::string& password, std::vector<std::string>& failures);

}  // namespace install
