#include "ui/Corvana.h"

#include "accounting/QBConnection.h"
#include "core/CorvanaSettings.h"
#include "core/Utils.h"
#include "delivery/MAPIEmailSender.h"
#include "delivery/SMTPEmailSender.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "document/PDFManager.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"
#include "ui/AboutForm.h"
#include "ui/Interaction.h"
#include "ui/PreferencesForm.h"
#include "ui/Resources.h"
#include "ui/ResultForm.h"
#include "ui/SendEmailReview.h"
#include "ui_Corvana.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMimeData>
#include <QSet>
#include <QTimer>

#include <utility>

using namespace Halvek::Invoicer;

namespace {

constexpr int codeColumn = 1;
constexpr int idleRetryMs = 300;

const char* const sentIcon = ":/Corvana/Resources/sent-document-16x16.png";
const char* const pendingIcon = ":/Corvana/Resources/inbox-document-16x16.png";

int folderCode(const QTreeWidgetItem* item)
{
    return item ? item->data(codeColumn, Qt::DisplayRole).toInt() : 0;
}

} // namespace

CorvanaParts CorvanaParts::defaults()
{
    CorvanaParts parts;
    parts.store = [](QObject* parent) -> DBManager* { return new XMLDBManager(parent); };
    parts.connection = [](QObject* parent) -> Connection* { return new QuickBooks::QBConnection(parent); };
    parts.sender = [](QObject* parent, EmailReview* review) -> Sender* {
        if (CorvanaSettings::effectiveSender() == CorvanaSettings::SenderSmtp)
            return new SMTPEmailSender(review, parent);
        return new MAPIEmailSender(parent);
    };
    return parts;
}

Corvana::Corvana(QWidget* parent) : Corvana(CorvanaParts::defaults(), parent) {}

Corvana::Corvana(CorvanaParts parts, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::CorvanaClass>()), m_parts(std::move(parts)),
      m_review(std::make_unique<SendEmailReview>(this)), m_locale(QLocale::system())
{
    initCorvanaResources();
    // Made once: a folder of thousands of rows shares them.
    m_sentIcon = QIcon(QLatin1String(sentIcon));
    m_pendingIcon = QIcon(QLatin1String(pendingIcon));
    m_ui->setupUi(this);
    m_ui->action_View_PDF->setShortcut(QKeySequence(Qt::Key_Return));
    // Drops land on whatever part of the window is under the pointer; each forwards them here.
    for (QWidget* target :
         {static_cast<QWidget*>(m_ui->treeWidget->viewport()),
          static_cast<QWidget*>(m_ui->treeDocs->viewport()), static_cast<QWidget*>(m_ui->toolBar)}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }

    ResultForm* results = ResultForm::instance(this);

    DBManager* store = m_parts.store(this);
    Connection* connection = m_parts.connection(this);
    m_engine = new Engine(connection, createSender(), store, this);

    if (!m_engine->init()) {
        m_startFailed = true;
        results->showResults(false);
        results->exec();
        close();
        return;
    }
    results->showResults(false);
    const int codes[] = {Document::FolderInbox, Document::FolderReceived, Document::FolderOutbox,
                         Document::FolderSent};
    for (int row = 0; row < m_ui->treeWidget->topLevelItemCount() && row < 4; ++row)
        m_ui->treeWidget->topLevelItem(row)->setData(codeColumn, Qt::DisplayRole, codes[row]);
    selectFolder(Document::FolderOutbox);
}

Corvana::~Corvana()
{
    // The rows go first: their Documents may be children of the store that closes below.
    m_ui->treeDocs->clear();
    releaseListed();
    m_engine->shutdown();
}

Sender* Corvana::createSender()
{
    return m_parts.sender(this, m_review.get());
}

Document* Corvana::documentOf(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::UserRole).value<Document*>() : nullptr;
}

int Corvana::percent(int count) const
{
    return m_ui->progressBar->maximum() / 100 * count;
}

void Corvana::selectFolder(int code)
{
    for (int row = 0; row < m_ui->treeWidget->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_ui->treeWidget->topLevelItem(row);
        if (folderCode(item) != code)
            continue;
        if (item == m_ui->treeWidget->currentItem())
            switchFolder(item);
        else
            m_ui->treeWidget->setCurrentItem(item);
        return;
    }
}

int Corvana::currentFolder() const
{
    const QTreeWidgetItem* item = m_ui->treeWidget->currentItem();
    return item ? folderCode(item) : int(Document::FolderInbox);
}

void Corvana::on_treeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    switchFolder(current);
}

void Corvana::switchFolder(QTreeWidgetItem* item)
{
    Utils::beginWaitCursor();
    const int code = folderCode(item);
    QList<Document*> documents;
    bool known = true;
    switch (code) {
    case Document::FolderInbox:
        m_ui->progressBar->setValue(0);
        documents = m_engine->inboxDocuments();
        break;
    case Document::FolderReceived:
        m_ui->progressBar->setValue(0);
        documents = m_engine->receivedDocuments();
        break;
    case Document::FolderOutbox:
        // Its list comes from the accounting system and takes the longest.
        m_ui->progressBar->setValue(percent(7));
        documents = m_engine->outboxDocuments();
        break;
    case Document::FolderSent:
        m_ui->progressBar->setValue(0);
        documents = m_engine->sentDocuments();
        break;
    default:
        known = false;
    }
    if (known) {
        fillDocumentList(documents);
        m_ui->progressBar->setValue(0);
        showFolderActions(code);
        const bool received = code == Document::FolderInbox || code == Document::FolderReceived;
        m_ui->treeWidget->setAccessibleDescription(received ? QStringLiteral("Import.html")
                                                            : QStringLiteral("Send.html"));
    }
    Utils::endWaitCursor();
}

void Corvana::showFolderActions(int code)
{
    const bool inbox = code == Document::FolderInbox;
    const bool outbox = code == Document::FolderOutbox;
    m_ui->actionUpload_All->setVisible(inbox);
    m_ui->actionUpload_document->setVisible(inbox);
    m_ui->action_Remove_Selected->setVisible(!outbox);
    m_ui->actionSend_All->setVisible(outbox);
    m_ui->actionSend_Document->setVisible(outbox);

    // The list's own actions make its context menu and carry the shortcuts that work in it only.
    QTreeWidget* list = m_ui->treeDocs;
    for (QAction* action : list->actions())
        list->removeAction(action);
    list->addAction(m_ui->action_View_PDF);
    if (inbox)
        list->addAction(m_ui->actionUpload_document);
    if (outbox)
        list->addAction(m_ui->actionSend_Document);
    else
        list->addAction(m_ui->action_Remove_Selected);
}

void Corvana::releaseListed()
{
    qDeleteAll(m_listed);
    m_listed.clear();
}

void Corvana::fillDocumentList(const QList<Document*>& documents)
{
    QTreeWidget* list = m_ui->treeDocs;
    list->clear();
    releaseListed();
    m_listed = documents;

    const int start = m_ui->progressBar->value();
    const int maximum = m_ui->progressBar->maximum();
    const qsizetype count = documents.size();
    // The rows join the list at once and are sorted once, in the user's sort order.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        m_ui->progressBar->setValue(start + int((k + 1) * (maximum - start) / count));
        rows.append(makeRow(documents.at(k)));
    }
    list->addTopLevelItems(rows);
    m_ui->progressBar->setValue(maximum);
}

void Corvana::addDocumentItem(Document* document)
{
    m_ui->treeDocs->addTopLevelItem(makeRow(document));
}

QTreeWidgetItem* Corvana::makeRow(Document* document) const
{
    // Filled before it joins the list, so that the list hears of it once and not per column.
    auto* row = new QTreeWidgetItem(
        QStringList{m_locale.toString(document->inDate(), QLocale::ShortFormat), document->identifier(),
                    m_locale.toString(document->date(), QLocale::ShortFormat), document->senderName(),
                    document->receiverName(),
                    QStringLiteral("%L1").arg(document->amount(), 0, 'f', 2, QLatin1Char(' '))});
    row->setIcon(0, document->status() == Document::StatusProcessed ? m_sentIcon : m_pendingIcon);
    row->setData(0, Qt::UserRole, QVariant::fromValue(document));
    return row;
}

void Corvana::viewDocument(QTreeWidgetItem* row)
{
    Document* document = documentOf(row);
    if (!document)
        return;
    Utils::beginWaitCursor();
    ResultForm* results = ResultForm::instance();
    results->clear();
    const QString pdf = document->pdfFile();
    if (!pdf.isEmpty() && !PDFManager::openFile(pdf))
        results->addError(tr("Unable to run Acrobat reader"));
    Utils::endWaitCursor();
    results->showResults(false);
}

void Corvana::on_treeDocs_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    viewDocument(item);
}

void Corvana::on_action_View_PDF_triggered()
{
    if (QTreeWidgetItem* row = m_ui->treeDocs->currentItem())
        viewDocument(row);
}

void Corvana::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Corvana::dropEvent(QDropEvent* event)
{
    // The Windows form cut the leading "/" off "/C:/in/a.xml"; here the local path is the file.
    QStringList paths;
    QList<QUrl> notLocal;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
        else
            notLocal.append(url);
    }
    event->acceptProposedAction();
    importFiles(paths, notLocal);
}

bool Corvana::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return true;
    case QEvent::DragMove:
        if (static_cast<QDragMoveEvent*>(event)->mimeData()->hasUrls())
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop:
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

QList<Document*> Corvana::selectedDocuments() const
{
    QList<Document*> documents;
    for (const QTreeWidgetItem* row : m_ui->treeDocs->selectedItems())
        if (Document* document = documentOf(row))
            documents.append(document);
    return documents;
}

void Corvana::on_actionImport_triggered()
{
    const QStringList paths = Interaction::current().openFileNames(
        this, tr("Import eDocuments"), tr("eDocument Files (*.xml *.pdf);;All Files (*.*)"));
    importFiles(paths);
}

void Corvana::importFiles(const QStringList& paths, const QList<QUrl>& notLocal)
{
    Utils::beginWaitCursor();
    QProgressBar* bar = m_ui->progressBar;
    bar->setValue(percent(1));
    const int start = bar->value();
    ResultForm* results = ResultForm::instance();
    results->clear();
    for (const QUrl& url : notLocal)
        results->addError(
            tr("Cannot import %1. It is not a local file.").arg(url.toDisplayString().toHtmlEscaped()));
    m_engine->beginTransaction();
    for (const QString& path : paths) {
        bar->setValue(bar->value() + (bar->maximum() - start) / int(paths.size()));
        // The imported Document is ours and referenced by nobody: the store keeps its record.
        delete m_engine->importFile(path);
    }
    bar->setValue(bar->maximum());
    m_engine->commit();
    results->showResults(false);
    selectFolder(Document::FolderInbox);
    bar->setValue(0);
    Utils::endWaitCursor();
}

void Corvana::on_actionSend_All_triggered()
{
    ResultForm* results = ResultForm::instance();
    results->clear();
    const QList<Document*> documents = m_engine->outboxDocuments();
    if (documents.isEmpty())
        return;
    sendDocuments(documents);
    // A list of our own: the sent ones have their records in the store now.
    qDeleteAll(documents);
    results->showResults(false);
    selectFolder(Document::FolderOutbox);
}

void Corvana::on_actionSend_Document_triggered()
{
    ResultForm* results = ResultForm::instance();
    results->clear();
    const QList<Document*> documents = selectedDocuments();
    if (documents.isEmpty())
        return;
    sendDocuments(documents);
    results->showResults(false);
    selectFolder(Document::FolderOutbox);
}

void Corvana::sendDocuments(const QList<Document*>& documents)
{
    Utils::beginWaitCursor();
    QProgressBar* bar = m_ui->progressBar;
    bar->setValue(percent(3));
    const int start = bar->value();
    const bool batch = documents.size() != 1;
    m_engine->beginTransaction();
    if (batch)
        m_engine->beginBatch();
    for (Document* document : documents) {
        if (m_engine->sendDocument(document) == Sender::ResultCancelAll)
            break;
        bar->setValue(bar->value() + (bar->maximum() - start) / int(documents.size()));
    }
    bar->setValue(bar->maximum());
    if (batch)
        m_engine->endBatch();
    m_engine->commit();
    bar->setValue(0);
    Utils::endWaitCursor();
}

void Corvana::on_action_Remove_Selected_triggered()
{
    QList<QTreeWidgetItem*> rows = m_ui->treeDocs->selectedItems();
    if (rows.isEmpty())
        return;
    QProgressBar* bar = m_ui->progressBar;
    bar->setValue(percent(1));
    const int start = bar->value();
    if (!Interaction::current().askYesNo(this, tr("Delete"), tr("Delete selected documents?")))
        return;
    m_engine->beginTransaction();
    for (QTreeWidgetItem* row : rows) {
        bar->setValue(bar->value() + (bar->maximum() - start) / int(rows.size()));
        Document* document = documentOf(row);
        m_engine->removeDocument(document);
        // The row and its Document go together, so no row is left referring to a freed one.
        delete row;
        m_listed.removeOne(document);
        delete document;
    }
    m_engine->commit();
    bar->setValue(bar->maximum());
    bar->setValue(0);
}

void Corvana::on_actionUpload_document_triggered()
{
    QProgressBar* bar = m_ui->progressBar;
    bar->setValue(percent(1));
    const int start = bar->value();
    const QList<QTreeWidgetItem*> rows = m_ui->treeDocs->selectedItems();
    if (rows.isEmpty())
        return;
    QList<Document*> documents;
    for (const QTreeWidgetItem* row : rows) {
        bar->setValue(bar->value() + (bar->maximum() / 3 - start) / int(rows.size()));
        documents.append(documentOf(row));
    }
    uploadDocuments(documents);
}

void Corvana::on_actionUpload_All_triggered()
{
    m_ui->progressBar->setValue(percent(1));
    uploadDocuments(m_engine->inboxDocuments());
}

void Corvana::uploadDocuments(QList<Document*> documents)
{
    Utils::beginWaitCursor();
    QProgressBar* bar = m_ui->progressBar;
    const int start = bar->value();
    const int maximum = bar->maximum();
    // The rows' Documents stay with the rows until the Inbox is listed again below; the others
    // are released one by one as they are done.
    const QSet<Document*> listed(m_listed.cbegin(), m_listed.cend());
    m_engine->openConnection();
    ResultForm* results = ResultForm::instance();
    results->clear();
    const qsizetype count = documents.size();
    for (qsizetype k = 1; !documents.isEmpty(); ++k) {
        bar->setValue(start + int(k * (maximum - start) / count));
        Document* document = documents.takeFirst();
        const QString question = m_engine->uploadQuestion(document);
        if (question.isEmpty() || Interaction::current().askYesNo(this, tr("Upload"), question))
            m_engine->uploadDocument(document);
        if (!listed.contains(document))
            delete document;
    }
    bar->setValue(maximum);
    m_engine->closeConnection();
    results->showResults(false);
    bar->setValue(0);
    selectFolder(Document::FolderInbox);
    Utils::endWaitCursor();
}

void Corvana::checkForUpdates(bool silent)
{
    ResultForm* results = ResultForm::instance();
    QStringList arguments = Utils::updaterArguments();
    if (silent)
        arguments.append(QStringLiteral("-silent"));
    const bool started =
        Interaction::current().startDetached(Utils::updaterExecutable(), arguments, Utils::applicationDir());
    if (!started && !silent) {
        results->clear();
        results->addError(tr("Failed to start Updater"));
        results->showResults(false);
    }
}

void Corvana::on_actionCheck_for_updates_triggered()
{
    checkForUpdates(false);
}

void Corvana::on_action_Preferences_triggered()
{
    PreferencesForm preferences;
    if (preferences.exec() != QDialog::Accepted)
        return;
    m_engine->setSender(createSender());
    if (currentFolder() == Document::FolderOutbox)
        selectFolder(Document::FolderOutbox);
}

void Corvana::on_action_About_triggered()
{
    AboutForm about;
    about.exec();
}

void Corvana::on_actionHelp_triggered()
{
    const QWidget* focused = QApplication::focusWidget();
    showHelp(focused ? focused->accessibleDescription() : QString());
}

void Corvana::on_actionExit_triggered()
{
    close();
}

void Corvana::on_actionResult_Form_triggered()
{
    ResultForm::instance()->showResults(true);
}

void Corvana::on_actionToolbar_triggered()
{
    m_ui->toolBar->setVisible(m_ui->actionToolbar->isChecked());
}

void Corvana::bringForward()
{
    showNormal();
    raise();
    activateWindow();
}

void Corvana::openFiles(const QStringList& files)
{
    bringForward();
    m_filesToOpen += files;
    importWhenIdle();
}

void Corvana::importWhenIdle()
{
    if (m_filesToOpen.isEmpty())
        return;
    // A modal dialog means a command is under way (the send dialog of a batch) or waits to be
    // read (the result window); the import comes after it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(idleRetryMs, this, &Corvana::importWhenIdle);
        return;
    }
    importFiles(std::exchange(m_filesToOpen, {}));
}
