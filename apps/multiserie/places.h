#pragma once
// The places a folder browser starts from, in place of drive letters: the home
// folder, the root and the mounted volumes.
#include <QString>
#include <vector>

namespace multiserie {

struct Place {
  QString path;   // absolute, without a trailing "/" except for the root
  QString label;  // what the list shows
};

struct MountedVolume {
  QString rootPath;
  QString device;
  QString name;
};

// Home first, then the root, then each volume on a block device ("/dev/...")
// that is neither of them; pseudo and memory file systems are left out.
std::vector<Place> placesFrom(const QString& home, const std::vector<MountedVolume>& volumes);
// placesFrom with the home folder and the volumes mounted now.
std::vector<Place> currentPlaces();
// The place holding `folder` (the one with the longest path); -1 when none does.
int placeOf(const std::vector<Place>& places, const QString& folder);

}  // namespace multiserie
