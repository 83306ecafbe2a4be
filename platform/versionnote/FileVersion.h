#pragma once

#include <QString>

// The file version of the program at path as "major.minor.patch.build", read from its version
// note; "0.0.0.0" when the file has no such note or cannot be read.
QString fileVersion(const QString& path);
