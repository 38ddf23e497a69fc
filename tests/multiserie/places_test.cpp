/*
 * Checks that placesFrom lists the home folder first, then the root, then each volume backed by a
 * /dev device once, leaving out pseudo file systems and the volume already listed as home. It also
 * checks that placeOf picks the most specific place containing a path, and returns -1 for a
 * relative path.
 */
#include "apps/multiserie/places.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace multiserie {
namespace {

TEST(Places, HomeRootAndBlockDeviceVolumesOnce) {
  const std::vector<MountedVolume> volumes = {
      {"/", "/dev/vda", ""},
      {"/proc", "proc", ""},
      {"/dev/shm", "tmpfs", ""},
      {"/media/ana/PENDRIVE/", "/dev/sdb1", "PENDRIVE"},
      {"/home/ana", "/dev/sda3", "casa"},
      {"/mnt/dados", "/dev/sda4", ""},
  };
  const std::vector<Place> places = placesFrom("/home/ana/", volumes);
  QStringList paths;
  for (const Place& p : places) paths << p.path;
  EXPECT_EQ(paths, (QStringList{"/home/ana", "/", "/media/ana/PENDRIVE", "/mnt/dados"}));
  // A labelled volume shows its label in parentheses after its path, and the trailing slash of the
  // mount point is dropped.
  EXPECT_EQ(places[2].label, "/media/ana/PENDRIVE (PENDRIVE)");

  EXPECT_EQ(placeOf(places, "/home/ana/quorvel/LPs"), 0);
  EXPECT_EQ(placeOf(places, "/home/anabela"), 1);  // a prefix of the text is not a parent folder
  EXPECT_EQ(placeOf(places, "/media/ana/PENDRIVE"), 2);
  EXPECT_EQ(placeOf(places, "/"), 1);
  EXPECT_EQ(placeOf(places, "relativo"), -1);
}

}  // namespace
}  // namespace multiserie
