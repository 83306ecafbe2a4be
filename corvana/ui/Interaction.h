#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The points where the user interface asks the user a question, lets them pick files, or starts
// another program. The program goes through the desktop; tests install their own answers, so
// that no real dialog ever waits for a click and no updater is started.
class Interaction
{
public:
    virtual ~Interaction() = default;

    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text);
    virtual void inform(QWidget* parent, const QString& title, const QString& text);
    // Lets the user tick entries of a list, none ticked at first; the ticked ones' indexes in
    // list order, none when the user cancelled.
    virtual QList<int> tick(QWidget* parent, const QString& title, const QString& text,
                            const QStringList& entries);
    // The chosen files; empty when the user cancelled.
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter);
    // The chosen file; empty when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& filter);
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory);

    static Interaction& current();
    // Replaces the desktop's answers until called again; none restores them. Not owned.
    static void install(Interaction* interaction);
};
