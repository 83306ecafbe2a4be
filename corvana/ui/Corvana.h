#pragma once

#include <QIcon>
#include <QList>
#include <QLocale>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class CorvanaClass;
}

namespace Halvek::Invoicer {
class Connection;
class DBManager;
class Document;
class EmailReview;
class Engine;
class Sender;
} // namespace Halvek::Invoicer

// The parts the window builds its engine from, each made with the window as parent. The program
// uses the defaults; tests hand in an accounting link and a sender of their own.
struct CorvanaParts
{
    std::function<Halvek::Invoicer::DBManager*(QObject*)> store;
    std::function<Halvek::Invoicer::Connection*(QObject*)> connection;
    // Asked at start and again whenever the preferences were accepted; the review is the
    // window's send dialog, for the sender that lets the user check each message.
    std::function<Halvek::Invoicer::Sender*(QObject*, Halvek::Invoicer::EmailReview*)> sender;

    static CorvanaParts defaults();
};

// The main window: four folders on the left, the documents of the current one on the right,
// the actions in the menus, the tool bar and the list's context menu.
class Corvana : public QMainWindow
{
    Q_OBJECT

public:
    explicit Corvana(QWidget* parent = nullptr);
    explicit Corvana(CorvanaParts parts, QWidget* parent = nullptr);
    ~Corvana() override;

    // True when the engine could not start; the program then ends with exit code 1.
    bool startFailed() const { return m_startFailed; }

    void selectFolder(int code);
    int currentFolder() const;
    void fillDocumentList(const QList<Halvek::Invoicer::Document*>& documents);
    void addDocumentItem(Halvek::Invoicer::Document* document);
    void viewDocument(QTreeWidgetItem* row);
    Halvek::Invoicer::Sender* createSender();

    void importFiles(const QStringList& paths, const QList<QUrl>& notLocal = {});
    // Asks before a batch: "Send 32 invoices to 14 customers?"; a single invoice is not asked about.
    bool confirmSending(const QList<Halvek::Invoicer::Document*>& documents);
    void sendDocuments(const QList<Halvek::Invoicer::Document*>& documents);
    // Files as sent what the user confirms went out from the mail program; the number filed.
    int confirmHandedOver(const QList<Halvek::Invoicer::Document*>& documents);
    void uploadDocuments(QList<Halvek::Invoicer::Document*> documents);
    // Starts the updater; without `silent` a failed start is reported in the result window.
    // True when it started.
    static bool checkForUpdates(bool silent);

    // Shows the window, restores it when minimised and brings it to the front.
    void bringForward();
    // Brings the window forward and imports the files (paths the desktop or a later start handed
    // over) as soon as no dialog is open, so that no command is interrupted halfway.
    void openFiles(const QStringList& files);

    // The Document a row of the document list refers to.
    static Halvek::Invoicer::Document* documentOf(const QTreeWidgetItem* row);

public slots:
    void on_actionHelp_triggered();
    void on_action_About_triggered();
    void on_actionExit_triggered();
    void on_actionSend_All_triggered();
    void on_actionImport_triggered();
    void on_action_View_PDF_triggered();
    void on_actionSend_Document_triggered();
    void on_action_Remove_Selected_triggered();
    void on_actionUpload_document_triggered();
    void on_action_Preferences_triggered();
    void on_actionUpload_All_triggered();
    void on_actionResult_Form_triggered();
    void on_actionToolbar_triggered();
    void on_actionCheck_for_updates_triggered();
    void on_treeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeDocs_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void switchFolder(QTreeWidgetItem* item);
    // The size and columns the user left the window with, or a first size that fits the screen.
    void restoreLayout();
    void sizeColumns();
    // Hides the rows whose identifier, issuer and recipient all lack the search text.
    void applyFilter();
    // What the command just done did, in the status bar until the next one.
    void showSummary(const QString& summary);
    QString invoiceCount(qsizetype count) const;
    void showFolderActions(int code);
    void releaseListed();
    QList<Halvek::Invoicer::Document*> selectedDocuments() const;
    int percent(int count) const;
    void importWhenIdle();
    QTreeWidgetItem* makeRow(Halvek::Invoicer::Document* document) const;

    std::unique_ptr<Ui::CorvanaClass> m_ui;
    CorvanaParts m_parts;
    std::unique_ptr<Halvek::Invoicer::EmailReview> m_review;
    Halvek::Invoicer::Engine* m_engine = nullptr;
    // The Documents the rows refer to; released when the rows are rebuilt or removed.
    QList<Halvek::Invoicer::Document*> m_listed;
    bool m_startFailed = false;
    // Set once the user sized a column (or the sizes were restored): rows no longer resize them.
    bool m_columnsChosen = false;
    bool m_sizingColumns = false;
    int m_shownFolder = 0;
    QStringList m_filesToOpen;
    QLocale m_locale;
    QIcon m_sentIcon;
    QIcon m_pendingIcon;
};
