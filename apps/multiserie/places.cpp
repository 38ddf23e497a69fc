/*
 * Builds the starting places for the folder browser and finds which place holds a given folder.
 * placesFrom works on plain data, so it can take any home folder and any volume list;
 * currentPlaces supplies the live ones from QStorageInfo. The dialog keeps the result and maps
 * folders back to its index with placeOf.
 */
#include "apps/multiserie/places.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>

#include "platform/paths.h"

namespace multiserie {
namespace {

bool contains(const QString& place, const QString& folder) {
  // The root needs its own test because root + '/' would be "//". Comparing against place + '/'
  // keeps /home/ux out of /home/u.
  if (place == "/") return folder.startsWith('/');
  return folder == place || folder.startsWith(place + '/');
}

}  // namespace

std::vector<Place> placesFrom(const QString& home, const std::vector<MountedVolume>& volumes) {
  std::vector<Place> places;
  const QString homePath = QDir::cleanPath(home);
  // A home folder at the root would repeat the root entry, so it is left out.
  if (homePath != "/") places.push_back({homePath, homePath + " (pasta pessoal)"});
  places.push_back({"/", "/"});
  for (const MountedVolume& volume : volumes) {
    const QString root = QDir::cleanPath(volume.rootPath);
    // Only volumes on /dev/ devices are kept.
    if (!volume.device.startsWith("/dev/")) continue;
    // A volume whose root is already listed, such as the root itself, is skipped.
    if (std::any_of(places.begin(), places.end(), [&](const Place& p) { return p.path == root; })) continue;
    places.push_back({root, volume.name.isEmpty() ? root : root + " (" + volume.name + ")"});
  }
  return places;
}

std::vector<Place> currentPlaces() {
  std::vector<MountedVolume> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    // Invalid or not-ready volumes are skipped.
    if (!storage.isValid() || !storage.isReady()) continue;
    volumes.push_back({storage.rootPath(), QString::fromUtf8(storage.device()), storage.name()});
  }
  return placesFrom(QString::fromStdString(platform::homeDir().string()), volumes);
}

int placeOf(const std::vector<Place>& places, const QString& folder) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    const QString& path = places[static_cast<std::size_t>(i)].path;
    if (contains(path, folder) && (best < 0 || path.size() > places[static_cast<std::size_t>(best)].path.size()))
      best = i;
  }
  return best;
}

}  // namespace multiserie
