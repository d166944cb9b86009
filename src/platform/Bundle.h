#pragma once

#include <QString>

// The application's resources: engine.js, the Fonts folder and the hand models.
// They live in a "resources" folder beside the executable, in share/korvani
// under the installation prefix, or, when the program runs from the build
// tree, in the source tree's resources folder.
namespace Bundle {

// The resources folder in use (it may not exist).
QString resourceRoot();

// The path of resource `name`.`extension`, or an empty string when no such file
// exists.
QString resourcePath(const QString &name, const QString &extension);

// The path of a folder inside the resources, whether or not it exists.
QString resourceFolder(const QString &name);

// Tests point the bundle at a folder of their own; an empty path restores the
// default.
void setResourceRootForTesting(const QString &root);

} // namespace Bundle
