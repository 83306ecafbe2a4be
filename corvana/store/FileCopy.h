#pragma once

#include <QString>

namespace Halvek::Invoicer {

enum class CopyResult
{
    Copied,
    NameTaken, // a file already holds the destination's name; it was left as it was
    Failed,
};

// Copies a regular file with the source's permissions to a destination that does not exist
// yet. The bytes go to a hidden temporary file beside the destination (".NAME.part-XXXXXX"),
// which takes the final name only when complete and only if no file holds that name: a failure
// or a crash midway never leaves a partial copy under the final name, and an existing file is
// never replaced. The temporary file is locked while it is written, so that a later run can
// tell one abandoned by a killed process from one still being written.
// Nothing is flushed to disk here; the store does that for all its copies at commit, since a
// flush per file costs more than the copy itself. A failure gives its reason in error, the
// system's words for what went wrong.
CopyResult copyFile(const QString& source, const QString& destination, QString& error);

// Removes the temporary files of copies into directory that no running process is writing.
void removeAbandonedCopies(const QString& directory);

// Starts writing a file's content to disk without waiting for it. Only a head start for the
// flush that follows, so a file that cannot be opened here is left to that flush.
void startWriting(const QString& path);

// Flushes a file's content to disk; a file that is gone has nothing left to keep.
bool syncFile(const QString& path);

// Flushes a directory, so the names made in it are kept.
bool syncDirectory(const QString& path);

} // namespace Halvek::Invoicer
