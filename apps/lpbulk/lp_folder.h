#pragma once
// The folder the asset codes complete against must be there: otherwise every
// column of the export would come out empty.
#include <string>

namespace lpbulk {

struct LpFolderCheck {
  std::string folder;   // the directory without its trailing slashes
  std::string problem;  // "não existe", "não é uma pasta"; empty when the folder can be read
};

// An empty directory has no problem: bare codes then name files of the current directory.
LpFolderCheck checkLpFolder(const std::string& directory);

}  // namespace lpbulk
