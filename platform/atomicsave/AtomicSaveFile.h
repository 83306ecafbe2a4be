#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QString>

// Replaces a file as a whole or not at all. The new content goes to a temporary file beside the
// target; every write reaches that file at once and is checked, so a full disk is seen where it
// happens, never only at a final flush that could be ignored. commit() flushes the content to
// disk, renames it over the target and flushes the directory; until then, and after any failure,
// the target is untouched. A replaced file keeps its mode and, where the user may give it, its
// group. The reason of the first failure is kept and handed out.
//
// Used by everything that saves a file of its own (the document store, the company file).
class AtomicSaveFile : public QIODevice
{
    Q_OBJECT

public:
    explicit AtomicSaveFile(const QString& path);
    // Throws away an uncommitted temporary file.
    ~AtomicSaveFile() override;
    AtomicSaveFile(const AtomicSaveFile&) = delete;
    AtomicSaveFile& operator=(const AtomicSaveFile&) = delete;

    // Creates the temporary file and opens the device for writing.
    bool begin(QString& error);
    // Makes what was written the target's content.
    bool commit(QString& error);
    // Throws away what was written; the target stays as it was.
    void cancel();

    QString path() const { return m_path; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Keeps the first failure's reason.
    void fail(const QString& what, int error);

    QString m_path;
    QString m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    QString m_error;
};

// Writes content to path through an AtomicSaveFile.
bool saveFileAtomically(const QString& path, const QByteArray& content, QString& error);

// Removes the hidden files of directory whose names match names and that no process holds
// locked: temporary files that a killed process left. An AtomicSaveFile keeps its
// temporary file (".NAME.save-XXXXXX") locked from begin() until it is committed or cancelled.
void removeAbandonedTemporaries(const QString& directory, const QRegularExpression& names);
// The same for the temporary files of saves of path.
void removeAbandonedSaves(const QString& path);
