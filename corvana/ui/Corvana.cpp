/*
 * Shows the documents of one of four folders in a list and turns menu commands, drops and files
 * handed in from outside into calls on the engine. A folder is listed by selectFolder, which leads
 * through switchFolder to fillDocumentList; that takes ownership of the engine's Documents in
 * m_listed and makes one row for each, holding a plain pointer. Listing a folder again deletes the
 * Documents of the previous listing, so commands refresh last and use no listed pointer
 * afterwards. Importing, sending and removing run between the engine's beginTransaction and
 * commit. Messages gather in the shared ResultForm, which a command clears before its work and
 * shows after it, while the counts go to the status bar.
 */
#include "ui/Corvana.h"

#include "accounting/QBConnection.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "delivery/MAPIEmailSender.h"
#include "delivery/SMTPEmailSender.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "document/InvoiceCheck.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"
#include "ui/AboutForm.h"
#include "ui/Desktop.h"
#include "ui/DocumentRow.h"
#include "ui/Interaction.h"
#include "ui/PreferencesForm.h"
#include "ui/Resources.h"
#include "ui/ResultForm.h"
#include "ui/SecretStorePassword.h"
#include "ui/SendEmailReview.h"
#include "ui/WaitCursor.h"
#include "ui_Corvana.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Halvek::Invoicer;

namespace {

// Folder items carry their Document folder code as data in this column; column 0 has the name.
constexpr int codeColumn = 1;
// Milliseconds between two looks at whether a modal dialog is still open.
constexpr int idleRetryMs = 300;
// Pixels an issuer or recipient column may still take when the list is too narrow for its share.
constexpr int minimumNameWidth = 100;

// The window's own keys beside the preferences, in the same settings store.
const char* const geometryKey = "MainWindow/geometry";
const char* const columnsKey = "MainWindow/documentColumns";
const char* const splitterKey = "MainWindow/splitter";

const char* const sentIcon = ":/Corvana/Resources/sent-document-16x16.png";
const char* const pendingIcon = ":/Corvana/Resources/inbox-document-16x16.png";

// Gives 0 for a null item and for one with no code set, as an empty QVariant converts to 0.
int folderCode(const QTreeWidgetItem* item)
{
    return item ? item->data(codeColumn, Qt::DisplayRole).toInt() : 0;
}

} // namespace

// These are factories, not objects, because the window passes itself as parent and asks for a
// sender more than once: at start and after each accepted change of preferences.
CorvanaParts CorvanaParts::defaults()
{
    CorvanaParts parts;
    parts.store = [](QObject* parent) -> DBManager* { return new XMLDBManager(parent); };
    parts.connection = [](QObject* parent) -> Connection* { return new QuickBooks::QBConnection(parent); };
    parts.sender = [](QObject* parent, EmailReview* review) -> Sender* {
        if (CorvanaSettings::effectiveSender() == CorvanaSettings::SenderSmtp) {
            // Static, so that it outlives the senders given its address, and a sender made after a
            // change of preferences shares it with the one before.
            static SecretStorePassword passwords;
            auto* sender = new SMTPEmailSender(review, parent);
            sender->setRelayPassword(&passwords);
            return sender;
        }
        return new MAPIEmailSender(parent);
    };
    return parts;
}

Corvana::Corvana(QWidget* parent) : Corvana(CorvanaParts::defaults(), parent) {}

// The order of the steps matters. Resources come before the icons, whose paths start with ":/";
// setupUi comes before anything reached through m_ui; the engine must be initialised before the
// first folder is listed. The argument has been moved from by the time the body runs, so the
// factories are called through m_parts.
Corvana::Corvana(CorvanaParts parts, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::CorvanaClass>()), m_parts(std::move(parts)),
      m_review(std::make_unique<SendEmailReview>(this))
{
    initCorvanaResources();
    // Made once: a folder of thousands of rows shares them.
    m_sentIcon = QIcon(QLatin1String(sentIcon));
    m_pendingIcon = QIcon(QLatin1String(pendingIcon));
    m_ui->setupUi(this);
    m_ui->action_View_PDF->setShortcut(QKeySequence(Qt::Key_Return));
    // The search field is one key away from anywhere in the window.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        m_ui->txtSearch->setFocus(Qt::ShortcutFocusReason);
        m_ui->txtSearch->selectAll();
    });
    connect(m_ui->txtSearch, &QLineEdit::textChanged, this, &Corvana::applyFilter);
    QHeaderView* header = m_ui->treeDocs->header();
    header->setStretchLastSection(true);
    m_ui->treeDocs->headerItem()->setTextAlignment(DocumentRow::AmountColumn,
                                                   Qt::AlignRight | Qt::AlignVCenter);
    // The signal comes for resizes by code as well as by hand. One that arrives while
    // m_sizingColumns is off counts as the user's choice; from then on sizeColumns leaves the
    // widths alone and closeEvent saves them.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!m_sizingColumns)
            m_columnsChosen = true;
    });
    restoreLayout();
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
        // Without a working engine the constructor ends here: the messages are shown modally, the
        // folders get no codes and no documents are listed.
        m_startFailed = true;
        results->showResults(false);
        results->exec();
        close();
        return;
    }
    results->showResults(false);
    // Codes are given by position and not by name, so the form's first four folders must stand in
    // this order. They have to be set before selectFolder, which finds a folder by its code.
    const int codes[] = {Document::FolderInbox, Document::FolderReceived, Document::FolderOutbox,
                         Document::FolderSent};
    for (int row = 0; row < m_ui->treeWidget->topLevelItemCount() && row < 4; ++row)
        m_ui->treeWidget->topLevelItem(row)->setData(codeColumn, Qt::DisplayRole, codes[row]);
    selectFolder(Document::FolderOutbox);
}

// Sets computed defaults first and lets saved state override them. A missing setting gives an
// empty byte array, which the restore functions refuse with false, so a first start keeps the
// defaults.
void Corvana::restoreLayout()
{
    const QSettings settings;
    QHeaderView* header = m_ui->treeDocs->header();
    // Restoring resizes sections, which must not pass for a choice made just now. Whether the user
    // has ever chosen widths is told by the result of restoreState instead.
    m_sizingColumns = true;
    m_columnsChosen = header->restoreState(settings.value(QLatin1String(columnsKey)).toByteArray());
    m_sizingColumns = false;
    // The folders take what their names need; the documents get the rest.
    QTreeWidget* folders = m_ui->treeWidget;
    // Applies the style and its font now; otherwise the names would be measured in the font the
    // tree had before it was polished.
    folders->ensurePolished();
    int names = 0;
    for (int row = 0; row < folders->topLevelItemCount(); ++row)
        names =
            std::max(names, folders->fontMetrics().horizontalAdvance(folders->topLevelItem(row)->text(0)));
    // Icon, the gap after it and the style sheet's padding on either side.
    const int foldersWidth = std::max(folders->baseSize().width(),
                                      names + folders->iconSize().width() + 2 * folders->frameWidth() + 40);
    // With names 90 wide, icons of 16 and a frame of 1, the folders need 90 + 16 + 2 + 40 = 148,
    // unless the form's base width is larger. A window of 900 leaves 752 for the documents; in one
    // of 200 they get 148 and not the 52 left over.
    m_ui->splitter->setSizes({foldersWidth, std::max(width() - foldersWidth, foldersWidth)});
    m_ui->splitter->restoreState(settings.value(QLatin1String(splitterKey)).toByteArray());
    if (restoreGeometry(settings.value(QLatin1String(geometryKey)).toByteArray()))
        return;
    // The form's size, unless the screen (with its scale factor) has less room than that. The
    // window manager's frame is not known before the window is shown: room is left for one.
    constexpr QSize frameAllowance(16, 48);
    // Shrinks but does not enlarge: on a screen with 800 x 600 available, a form of 1000 x 700
    // becomes 784 x 552, and one of 600 x 400 stays as it is.
    if (const QScreen* screen = this->screen())
        resize(size().boundedTo(screen->availableSize() - frameAllowance));
}

void Corvana::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    settings.setValue(QLatin1String(geometryKey), saveGeometry());
    settings.setValue(QLatin1String(splitterKey), m_ui->splitter->saveState());
    // Widths that sizeColumns worked out are not saved: restoreLayout would take them for the
    // user's choice at the next start and automatic sizing would stay off.
    if (m_columnsChosen)
        settings.setValue(QLatin1String(columnsKey), m_ui->treeDocs->header()->saveState());
    QMainWindow::closeEvent(event);
}

// Fits the columns to their contents until the user has set widths, then caps the issuer and
// recipient columns at an equal share of the remaining room. With a viewport of 900 and 400 for
// the others the share is 250: a name column of 320 is cut to 250, one of 120 stays. With a
// viewport of 500 the share would be 50, so minimumNameWidth applies.
void Corvana::sizeColumns()
{
    if (m_columnsChosen)
        return;
    m_sizingColumns = true;
    QTreeWidget* list = m_ui->treeDocs;
    const int last = list->columnCount() - 1;
    // The last column is stretched to the edge, so its current width says nothing about its need;
    // the header's size hint stands in for it.
    int others = list->header()->sectionSizeHint(last);
    for (int column = 0; column < last; ++column) {
        list->resizeColumnToContents(column);
        if (column != DocumentRow::IssuerColumn && column != DocumentRow::RecipientColumn)
            others += list->columnWidth(column);
    }
    // The two names share what the other columns leave, so that a long name does not push the
    // amount out of sight; their tool tips have the whole text.
    const int share = std::max((list->viewport()->width() - others) / 2, minimumNameWidth);
    for (int column : {DocumentRow::IssuerColumn, DocumentRow::RecipientColumn}) {
        if (list->columnWidth(column) > share)
            list->setColumnWidth(column, share);
    }
    m_sizingColumns = false;
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored, and changes no widths. The first folder was listed in the constructor, before the
// layout had given the list its width, so its columns are sized again here.
void Corvana::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only now does the list know its width.
    if (!event->spontaneous())
        sizeColumns();
}

// Hides rows and does not remove them, so their Documents stay listed and return when the text is
// shortened. The text is matched as a substring of identifier, issuer or recipient, ignoring case
// and outer blanks.
void Corvana::applyFilter()
{
    const QString text = m_ui->txtSearch->text().trimmed();
    QTreeWidget* list = m_ui->treeDocs;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const bool shown = text.isEmpty() ||
                           item->text(DocumentRow::IdentifierColumn).contains(text, Qt::CaseInsensitive) ||
                           item->text(DocumentRow::IssuerColumn).contains(text, Qt::CaseInsensitive) ||
                           item->text(DocumentRow::RecipientColumn).contains(text, Qt::CaseInsensitive);
        // isHidden() equal to shown means that the row is in the opposite of the wanted state;
        // rows already right are left untouched.
        if (item->isHidden() == shown)
            item->setHidden(!shown);
    }
}

void Corvana::showSummary(const QString& summary)
{
    statusBar()->showMessage(summary);
}

// One has a text of its own; other counts, 0 included, take the plural with the locale's digit
// grouping, such as "1,200 invoices" in English.
QString Corvana::invoiceCount(qsizetype count) const
{
    return count == 1 ? tr("1 invoice") : tr("%1 invoices").arg(m_locale.toString(count));
}

// Clearing the list frees the rows, releaseListed the Documents, and only then does the engine
// shut down. It is done here because QObject deletes child objects after this body has run and the
// members, m_ui among them, are gone.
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

// Null for a null row and for a row without a Document. The pointer stays owned by m_listed and is
// good until the next listing.
Document* Corvana::documentOf(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::UserRole).value<Document*>() : nullptr;
}

// Divides before multiplying, so the result is in whole hundredths of the maximum: for a maximum
// of 250, percent(7) is 2 * 7 = 14, and a maximum below 100 gives 0.
int Corvana::percent(int count) const
{
    return m_ui->progressBar->maximum() / 100 * count;
}

// Serves both to change the folder and to list the current one afresh. setCurrentItem reaches
// switchFolder through currentItemChanged, but emits nothing when the item is current already,
// hence the direct call. Either way the folder is listed once and the Documents listed until now
// are deleted. A code no item carries changes nothing.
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

// Fetches a folder's Documents and shows them. An item without a known folder code leaves the
// list, the search and the actions as they are. The progress value set before fetching is where
// fillDocumentList starts counting, so the Outbox begins at 7 percent and the others at 0.
void Corvana::switchFolder(QTreeWidgetItem* item)
{
    WaitCursor wait;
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
        // A search belongs to the folder it was typed in; a refresh of that folder keeps it.
        if (code != m_shownFolder)
            m_ui->txtSearch->clear();
        m_shownFolder = code;
        // Hands over the fetched Documents: from here on m_listed owns them.
        fillDocumentList(documents);
        m_ui->progressBar->setValue(0);
        showFolderActions(code);
        const bool received = code == Document::FolderInbox || code == Document::FolderReceived;
        // Names the help page for the folder: on_actionHelp_triggered passes the focused widget's
        // accessible description to Desktop::showHelp.
        m_ui->treeWidget->setAccessibleDescription(received ? QStringLiteral("Import.html")
                                                            : QStringLiteral("Send.html"));
    }
}

// Inbox offers viewing, upload and removal, Outbox viewing and sending, the other two viewing and
// removal.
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
    // actions() returns a copy of the list, so removing while looping is sound. Without the
    // removal, the previous folder's commands would stay in the context menu.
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

// The rows hold plain pointers to these Documents, so the caller must have cleared the list first.
// Emptying m_listed makes a second call harmless.
void Corvana::releaseListed()
{
    qDeleteAll(m_listed);
    m_listed.clear();
}

// Replaces rows and Documents together: old rows first, then the Documents they point to, then the
// new ones. The passed Documents must not be among those in m_listed, as these are deleted before
// the new rows are made.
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
        // With start 7, maximum 100 and three documents the bar goes to 38, 69 and 100. An empty
        // list skips the loop, and with it the division by count.
        m_ui->progressBar->setValue(start + int((k + 1) * (maximum - start) / count));
        rows.append(makeRow(documents.at(k)));
    }
    list->addTopLevelItems(rows);
    // New rows start out visible, while the search text survives a refresh, so it has to be
    // applied to them again.
    applyFilter();
    sizeColumns();
    m_ui->progressBar->setValue(maximum);
}

// Leaves m_listed alone: the Document stays the caller's and has to outlive the row.
void Corvana::addDocumentItem(Document* document)
{
    m_ui->treeDocs->addTopLevelItem(makeRow(document));
}

// The texts must follow the column order that DocumentRow's constants name, since applyFilter and
// sizeColumns find columns by them. Amounts get two decimals and digit grouping, so 1234.5 reads
// "1,234.50" under an English default locale.
QTreeWidgetItem* Corvana::makeRow(Document* document) const
{
    // Filled before it joins the list, so that the list hears of it once and not per column.
    auto* row = new DocumentRow(
        QStringList{m_locale.toString(document->inDate(), QLocale::ShortFormat), document->identifier(),
                    m_locale.toString(document->date(), QLocale::ShortFormat), document->senderName(),
                    document->receiverName(),
                    QStringLiteral("%L1").arg(document->amount(), 0, 'f', 2, QLatin1Char(' '))},
        document);
    // Any status other than processed gets the pending icon.
    row->setIcon(0, document->status() == Document::StatusProcessed ? m_sentIcon : m_pendingIcon);
    if (document->isReceived() && document->status() == Document::StatusPending)
        row->showCheck(m_engine);
    return row;
}

void Corvana::viewDocument(QTreeWidgetItem* row)
{
    Document* document = documentOf(row);
    if (!document)
        return;
    WaitCursor wait;
    ResultForm* results = ResultForm::instance();
    results->clear();
    // An empty path means there is no PDF to open; the result window then shows whatever was
    // reported on the way.
    const QString pdf = document->ensurePdf();
    if (!pdf.isEmpty() && !Desktop::openFile(pdf))
        results->addError(tr("Unable to run Acrobat reader"));
    // The wait cursor ends before the result window may open, so that it does not hang over a
    // dialog the user has to answer.
    wait.end();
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

// Looks only for the presence of URLs; which of them are local files is sorted out at the drop.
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

// Returning true keeps drag and drop events from the views, whose own handling would otherwise
// decide whether to accept them. Move events need accepting here too, as the pointer may have no
// valid target after entering. Other events take their usual way.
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

// Gives the rows' own Documents, not copies: the caller must not delete them, nor use them after
// the folder is listed again.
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

// Imports all paths in one transaction; a file that is refused does not keep the others from being
// committed.
void Corvana::importFiles(const QStringList& paths, const QList<QUrl>& notLocal)
{
    WaitCursor wait;
    QProgressBar* bar = m_ui->progressBar;
    bar->setValue(percent(1));
    const int start = bar->value();
    ResultForm* results = ResultForm::instance();
    results->clear();
    // Reported after the results were cleared, which would otherwise drop these messages. Escaping
    // keeps characters such as "&" and "<" in a URL from being read as markup.
    for (const QUrl& url : notLocal)
        results->addError(
            tr("Cannot import %1. It is not a local file.").arg(url.toDisplayString().toHtmlEscaped()));
    m_engine->beginTransaction();
    qsizetype imported = 0;
    for (const QString& path : paths) {
        // The step is a whole number: from 1 to 100 with four paths it is 24, which ends at 97.
        // Setting the maximum after the loop makes up the rest.
        bar->setValue(bar->value() + (bar->maximum() - start) / int(paths.size()));
        // The imported Document is ours and referenced by nobody: the store keeps its record.
        Document* document = m_engine->importFile(path);
        // A null Document means refused; the comparison adds 1 or 0.
        imported += document != nullptr;
        delete document;
    }
    bar->setValue(bar->maximum());
    // Committed before the Inbox is listed below, so that the list follows the finished
    // transaction.
    m_engine->commit();
    results->showResults(false);
    selectFolder(Document::FolderInbox);
    bar->setValue(0);
    // Five paths and one URL that is not local, with four imported, give 5 + 1 - 4 = 2 refused.
    const qsizetype refused = paths.size() + notLocal.size() - imported;
    showSummary(refused == 0
                    ? tr("%1 imported").arg(invoiceCount(imported))
                    : tr("%1 imported, %2 refused").arg(invoiceCount(imported), m_locale.toString(refused)));
}

void Corvana::on_actionSend_All_triggered()
{
    ResultForm* results = ResultForm::instance();
    results->clear();
    // Fetched afresh and not taken from the rows, so invoices hidden by a search are sent as well.
    const QList<Document*> documents = m_engine->outboxDocuments();
    if (documents.isEmpty())
        return;
    if (confirmSending(documents)) {
        sendDocuments(documents);
        results->showResults(false);
    }
    // A list of our own: the sent ones have their records in the store now.
    qDeleteAll(documents);
    selectFolder(Document::FolderOutbox);
}

void Corvana::on_actionSend_Document_triggered()
{
    ResultForm* results = ResultForm::instance();
    results->clear();
    // These belong to the rows, so they are not deleted here; selectFolder does that once the
    // sending is over. When the user declines, the list stays as it is.
    const QList<Document*> documents = selectedDocuments();
    if (documents.isEmpty() || !confirmSending(documents))
        return;
    sendDocuments(documents);
    results->showResults(false);
    selectFolder(Document::FolderOutbox);
}

bool Corvana::confirmSending(const QList<Document*>& documents)
{
    // A single invoice is confirmed by what the sender shows; a batch may go out unasked.
    if (documents.size() < 2)
        return true;
    // Names differing in case or outer blanks count as one customer: "North Shop" and " north
    // shop" ask about 1 customer.
    QSet<QString> customers;
    for (const Document* document : documents)
        customers.insert(document->receiverName().trimmed().toCaseFolded());
    const QString question =
        customers.size() == 1
            ? tr("Send %1 invoices to 1 customer?").arg(documents.size())
            : tr("Send %1 invoices to %2 customers?").arg(documents.size()).arg(customers.size());
    return Interaction::current().askYesNo(this, tr("Send invoices"), question);
}

// Offers the documents to the engine one after another, asks about those handed to the mail
// program, and commits. The Documents stay the caller's and must live until this returns. A batch,
// meaning any count but 1, is bracketed by beginBatch and endBatch and ends with a message box; a
// single invoice ends with the status bar alone.
void Corvana::sendDocuments(const QList<Document*>& documents)
{
    WaitCursor wait;
    QProgressBar* bar = m_ui->progressBar;
    bar->setValue(percent(3));
    const int start = bar->value();
    const int count = int(documents.size());
    const bool batch = count != 1;
    // Shows which invoice is under way; Stop ends a batch between two messages. The senders keep
    // the event loop running meanwhile, so the window stays live, and the dialog being modal
    // keeps a second command from starting beneath this one.
    auto progress = std::make_unique<QProgressDialog>(this);
    progress->setObjectName(QStringLiteral("sendProgress"));
    progress->setWindowTitle(tr("Sending invoices"));
    progress->setCancelButtonText(tr("Stop"));
    progress->setRange(0, count);
    progress->setMinimumDuration(0);
    // The dialog must neither hide nor reset itself; it goes when the loop is over.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
    m_engine->beginTransaction();
    if (batch)
        m_engine->beginBatch();
    int sent = 0;
    int offered = 0;
    bool stopped = false;
    // Handed to the user's mail program: sent only once the user says so.
    QList<Document*> handedOver;
    for (Document* document : documents) {
        // Lets a waiting click on Stop arrive before it is looked for. A Stop during a message
        // therefore takes effect before the next one.
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) {
            stopped = true;
            break;
        }
        progress->setLabelText(tr("Sending invoice %1 to %2 (%3 of %4)...")
                                   .arg(document->identifier(), document->receiverName())
                                   .arg(offered + 1)
                                   .arg(count));
        // The bar shows invoices finished, the label the one under way: for the first of three, 0
        // and "1 of 3".
        progress->setValue(offered);
        // Counted before sending, so an invoice at which the user cancels the rest counts as
        // offered.
        ++offered;
        const int result = m_engine->sendDocument(document);
        if (result == Sender::ResultSent)
            ++sent;
        if (result == Sender::ResultHandedOver)
            handedOver << document;
        if (result == Sender::ResultCancelAll) {
            stopped = true;
            break;
        }
        bar->setValue(bar->value() + (bar->maximum() - start) / count);
    }
    bar->setValue(bar->maximum());
    // Leaving the loop early also comes through here, so the batch that was begun is ended.
    if (batch)
        m_engine->endBatch();
    progress.reset();
    // Asked after the progress dialog is gone, and before the commit, so that what fileSent
    // records belongs to the same transaction.
    sent += confirmHandedOver(handedOver);
    m_engine->commit();
    bar->setValue(0);
    wait.end();
    // Covers failed, declined and unoffered invoices alike. If two of five are sent and the third
    // is answered by cancelling all, 3 are not sent, and the warning below says that 2 of 5 were
    // not offered.
    const int notSent = count - sent;
    showSummary(notSent == 0
                    ? tr("%1 sent").arg(invoiceCount(sent))
                    : tr("%1 sent, %2 not sent").arg(invoiceCount(sent), m_locale.toString(notSent)));
    if (!batch)
        return;
    if (stopped)
        ResultLog::instance().addWarning(
            tr("Sending was stopped: %1 of %2 invoices were not offered.").arg(count - offered).arg(count));
    const QString sentText = sent == 1 ? tr("1 invoice sent") : tr("%1 invoices sent").arg(sent);
    const QString summary = notSent == 0
                                ? sentText + QLatin1Char('.')
                                : tr("%1, %2 not sent — see the result window").arg(sentText).arg(notSent);
    Interaction::current().inform(this, tr("Send invoices"), summary);
}

// Marks as sent the invoices the user confirms and returns their number. One invoice is asked
// about directly, several by a list to tick, none without a question. Those left unconfirmed are
// not passed to fileSent and count as not sent.
int Corvana::confirmHandedOver(const QList<Document*>& documents)
{
    QList<Document*> confirmed;
    if (documents.size() == 1) {
        if (Interaction::current().askYesNo(
                this, tr("Send invoice"),
                tr("Was invoice %1 sent from your mail program?").arg(documents.first()->identifier())))
            confirmed = documents;
    } else if (!documents.isEmpty()) {
        // The ticked indexes are used as positions in documents, so the entries must match it one
        // to one and in order.
        QStringList entries;
        for (const Document* document : documents)
            entries << tr("Invoice %1 to %2").arg(document->identifier(), document->receiverName());
        const QList<int> ticked = Interaction::current().tick(
            this, tr("Send invoices"), tr("Tick the invoices that were sent from your mail program:"),
            entries);
        for (const int index : ticked)
            confirmed << documents.at(index);
    }
    for (Document* document : confirmed)
        m_engine->fileSent(document);
    return int(confirmed.size());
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
    // All removals share one transaction. The engine gets each Document while it is still alive;
    // row and Document are freed after that.
    m_engine->beginTransaction();
    for (QTreeWidgetItem* row : rows) {
        bar->setValue(bar->value() + (bar->maximum() - start) / int(rows.size()));
        Document* document = documentOf(row);
        m_engine->removeDocument(document);
        // The row and its Document go together, so no row is left referring to a freed one.
        delete row;
        // Without this the next releaseListed would delete the Document a second time.
        m_listed.removeOne(document);
        delete document;
    }
    m_engine->commit();
    bar->setValue(bar->maximum());
    bar->setValue(0);
    // The pointers in rows are dangling by now; only their number may be used.
    showSummary(rows.size() == 1 ? tr("1 document removed")
                                 : tr("%1 documents removed").arg(m_locale.toString(rows.size())));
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
        // Collecting fills the first third of the bar: with maximum 100, start 1 and four rows the
        // steps of 8 end at 33. uploadDocuments goes on from there.
        bar->setValue(bar->value() + (bar->maximum() / 3 - start) / int(rows.size()));
        documents.append(documentOf(row));
    }
    uploadDocuments(documents);
}

void Corvana::on_actionUpload_All_triggered()
{
    m_ui->progressBar->setValue(percent(1));
    // Passes ownership along: uploadDocuments deletes the Documents that are not in m_listed.
    uploadDocuments(m_engine->inboxDocuments());
}

// Works in two passes. The first asks about bills with fatal findings and takes out those kept
// back, before the accounting connection is opened; the second uploads the rest one at a time. The
// list is passed by value because both passes remove entries from it.
void Corvana::uploadDocuments(QList<Document*> documents)
{
    // The rows' Documents stay with the rows until the Inbox is listed again below; the others
    // are released one by one as they are done.
    const QSet<Document*> listed(m_listed.cbegin(), m_listed.cend());
    // A bill is booked at once: one that breaks the rules is asked about first, and one the user
    // keeps back stays in the Inbox.
    for (auto it = documents.begin(); it != documents.end();) {
        const InvoiceCheck check = m_engine->receivedCheck(*it);
        const QString name = (*it)->id().isEmpty() ? (*it)->identifier() : (*it)->id();
        if (!check.hasFatal() ||
            Interaction::current().askYesNo(
                this, tr("Upload"),
                tr("Invoice %1 breaks %2. Upload it anyway?").arg(name, check.brokenRules()))) {
            ++it;
            continue;
        }
        if (!listed.contains(*it))
            delete *it;
        // erase returns the next entry, so the loop must not advance again.
        it = documents.erase(it);
    }
    WaitCursor wait;
    QProgressBar* bar = m_ui->progressBar;
    const int start = bar->value();
    const int maximum = bar->maximum();
    m_engine->openConnection();
    ResultForm* results = ResultForm::instance();
    results->clear();
    // Taken after the first pass, so bills kept back there are in none of the totals.
    const qsizetype count = documents.size();
    qsizetype uploaded = 0;
    // Documents the user chose to keep back count neither as uploaded nor as failed.
    qsizetype declined = 0;
    // k only drives the bar; the loop ends when the list has been emptied.
    for (qsizetype k = 1; !documents.isEmpty(); ++k) {
        bar->setValue(start + int(k * (maximum - start) / count));
        Document* document = documents.takeFirst();
        const QString question = m_engine->uploadQuestion(document);
        if (question.isEmpty() || Interaction::current().askYesNo(this, tr("Upload"), question))
            m_engine->uploadDocument(document);
        else
            ++declined;
        // Success is read from the Document's status, which has to happen before the Document is
        // deleted.
        uploaded += document->status() == Document::StatusProcessed;
        if (!listed.contains(document))
            delete document;
    }
    bar->setValue(maximum);
    m_engine->closeConnection();
    results->showResults(false);
    bar->setValue(0);
    selectFolder(Document::FolderInbox);
    // Of six bills with one kept back in the first pass, count is 5. With three processed and one
    // declined, 5 - 3 - 1 = 1 has failed.
    const qsizetype failed = count - uploaded - declined;
    showSummary(failed == 0
                    ? tr("%1 uploaded").arg(invoiceCount(uploaded))
                    : tr("%1 uploaded, %2 failed").arg(invoiceCount(uploaded), m_locale.toString(failed)));
}

// Tells whether the updater could be started, not what it found. In silent mode a failed start is
// reported through the return value alone.
bool Corvana::checkForUpdates(bool silent)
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
    return started;
}

void Corvana::on_actionCheck_for_updates_triggered()
{
    if (checkForUpdates(false))
        showSummary(tr("The updater looks for a newer version"));
}

void Corvana::on_action_Preferences_triggered()
{
    PreferencesForm preferences;
    if (preferences.exec() != QDialog::Accepted)
        return;
    // createSender reads the settings each time, so the new choice of sender applies without a
    // restart.
    m_engine->setSender(createSender());
    if (currentFolder() == Document::FolderOutbox)
        selectFolder(Document::FolderOutbox);
    showSummary(tr("Preferences saved"));
}

void Corvana::on_action_About_triggered()
{
    AboutForm about;
    about.exec();
}

void Corvana::on_actionHelp_triggered()
{
    // Without a focused widget the help is asked for with an empty page name.
    const QWidget* focused = QApplication::focusWidget();
    Desktop::showHelp(focused ? focused->accessibleDescription() : QString());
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
    // A checkable action has changed its state by the time triggered is emitted, so the tool bar
    // follows the new state.
    m_ui->toolBar->setVisible(m_ui->actionToolbar->isChecked());
}

void Corvana::bringForward()
{
    // raise and activateWindow alone would leave a minimised window minimised.
    showNormal();
    raise();
    activateWindow();
}

void Corvana::openFiles(const QStringList& files)
{
    bringForward();
    // Appended, so files that arrive while earlier ones still wait are imported together with
    // them.
    m_filesToOpen += files;
    importWhenIdle();
}

// Tries again until no modal dialog is open. Importing in the middle of a batch would list the
// Inbox and delete Documents that the sending loop still uses. Several calls may each have a timer
// running; the first to find the window idle takes all files, and the others find the queue empty.
void Corvana::importWhenIdle()
{
    if (m_filesToOpen.isEmpty())
        return;
    // A modal dialog means a command is under way (the send dialog of a batch) or waits to be
    // read (the result window); the import comes after it.
    if (QApplication::activeModalWidget()) {
        // The window is the timer's context object, so a pending call lapses when the window is
        // destroyed.
        QTimer::singleShot(idleRetryMs, this, &Corvana::importWhenIdle);
        return;
    }
    // The queue is emptied before the import starts. The import can open dialogs that run the
    // event loop, and files arriving then join a fresh queue, so none is imported twice or lost.
    importFiles(std::exchange(m_filesToOpen, {}));
}
