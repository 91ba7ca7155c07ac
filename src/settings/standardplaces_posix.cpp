/*
 * Gives the Linux places from Qt's writable standard locations, each with its own "zebwin/" folder
 * added.
 */
#include "settings/standardplaces.h"

#include <QStandardPaths>

#include "settings/homefolder.h"

namespace {
std::string StandardFolder(QStandardPaths::StandardLocation location) {
  return THomeFolder::WithSlash(QStandardPaths::writableLocation(location).toStdString()) + "zebwin/";
}
}  // namespace

// The XDG places: ~/.config/zebwin/, ~/.cache/zebwin/, ~/.local/share/zebwin/hints/.
TStandardPlaces StandardPlaces() {
  // The hint folder sits in a "hints/" folder of the data place, so all three texts end with "/".
  return {StandardFolder(QStandardPaths::GenericConfigLocation), StandardFolder(QStandardPaths::GenericCacheLocation),
          StandardFolder(QStandardPaths::GenericDataLocation) + "hints/"};
}
