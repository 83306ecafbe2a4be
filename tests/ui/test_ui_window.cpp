/*
 * Drives the main window through its actions, keys, drops and lists and checks the rows, messages
 * and folders that come out. A case sets the fields first and then calls makeWindow(), whose
 * factories read them while the window is built and leave pointers to the store, the connection
 * and the sender they made. Questions, file dialogs and program starts go to one recorder
 * installed for the whole run, and errors are read from the ResultLog singleton. init() puts this
 * shared state back before a case and empties the data folder. The result window is not part of
 * that reset, so a case that depends on its state hides it itself.
 */
#include "TestFiles.h"
#include "TestHome.h"
#include "UiTestSupport.h"
#include "WatchedFifo.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "ui/Corvana.h"
#include "ui/ResultForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

using namespace Halvek::Invoicer;
using namespace UiTest;

// Qt Test runs the private slots as cases and pairs a slot with the one of the same name ending in
// _data, which gives its rows. Helpers therefore stand above the slots section, where they are not
// taken for cases.
class TestUiWindow : public QObject
{
    Q_OBJECT

    TestHome m_home;
    RecordingInteraction m_interaction;
    // This pointer and the next two belong to the window made last: a second makeWindow() in the
    // same case overwrites them. They own nothing, since the parts are handed a parent, so use
    // them only while that window lives.
    CountingStore* m_store = nullptr;
    CountingConnection* m_connection = nullptr;
    // Set only when the scripted sender is made. With m_programsSender true the factory returns
    // earlier, and this keeps its value from a former window, so such a case must not use it.
    ScriptedSender* m_sender = nullptr;
    // Counts calls of the sender factory whichever kind it returns. A new window accounts for 1,
    // and preferences() expects 2 once the dialog was closed with OK.
    int m_sendersMade = 0;
    bool m_programsSender = false;
    // Handed to the connection while the window is being built, so a case has to set it before
    // makeWindow(); a later change does not reach that window. The Outbox shows one row for each
    // id.
    QStringList m_invoiceIds;
    // Goes by position with m_invoiceIds: the first name is the customer of the first invoice.
    // When left empty, the batch of three in the handed-over case counts as 1 customer.
    QStringList m_receivers;
    // Gets the position of an invoice and its Document, to fill in fields a case cares about. The
    // cases store lambdas that hold references to their local lists, so those lists must be
    // declared before the window, and init() drops the function before the next case.
    std::function<void(int, Document*)> m_shape;

    // Replaces three parts of the program by factories that catch this, so the parts can be
    // configured and watched from the case. The caller owns the window, and it goes with the
    // unique_ptr at the end of the case. It is shown before it is returned, because isVisible() of
    // a child widget is false as long as its window is hidden.
    std::unique_ptr<Corvana> makeWindow()
    {
        CorvanaParts parts;
        parts.store = [this](QObject* parent) { return m_store = new CountingStore(parent); };
        parts.connection = [this](QObject* parent) {
            m_connection = new CountingConnection;
            m_connection->setParent(parent);
            m_connection->invoiceIds = m_invoiceIds;
            // Has one decimal on purpose of the check in rowsShowTheDocumentInTheLocalesForm():
            // with two decimals it must read 1234.50 in the C locale. Where m_shape sets an
            // amount, the sorting case expects that one to be shown instead.
            m_connection->amount = 1234.5;
            m_connection->receivers = m_receivers;
            m_connection->shape = m_shape;
            return m_connection;
        };
        // The return type is spelled out because the two branches return different pointer types,
        // from which a lambda cannot deduce one.
        parts.sender = [this](QObject* parent, EmailReview* review) -> Sender* {
            ++m_sendersMade;
            if (m_programsSender)
                return CorvanaParts::defaults().sender(parent, review);
            return m_sender = new ScriptedSender(parent);
        };
        auto window = std::make_unique<Corvana>(parts);
        window->show();
        return window;
    }

    // Looks an action up by its object name. findChild() gives null for a name that does not exist
    // and the callers dereference the result at once, so renaming an action means changing the
    // names here too.
    static QAction* action(Corvana& window, const char* name)
    {
        return window.findChild<QAction*>(QLatin1String(name));
    }
    // The cases address the columns of this list by number: 0 When, 1 Identifier, 2 Date, 3
    // Issuer, 4 Recipient, 5 Amount, 6 Currency. Inserting a column shifts the numbers throughout
    // the cases.
    static QTreeWidget* list(Corvana& window)
    {
        return window.findChild<QTreeWidget*>(QStringLiteral("treeDocs"));
    }
    static QTreeWidget* folders(Corvana& window)
    {
        return window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    }
    static QProgressBar* bar(Corvana& window)
    {
        return window.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    }

    // Imports the named test data files in a single importFiles() call. The cases go on with the
    // list right away and count on it showing the Inbox: returnAndDoubleClickOpenThePdf() expects
    // 1 row after it, where the Outbox had 2.
    void importInbox(Corvana& window, const QStringList& fixtures)
    {
        QStringList paths;
        for (const QString& fixture : fixtures)
            paths << testData(fixture);
        window.importFiles(paths);
    }

    // Plays a drag as Qt delivers it: the enter event has to be accepted before a drop may follow.
    // The events only point to the mime data, which is enough because sendEvent() returns after
    // the target has handled them. A failing QVERIFY here returns from this helper only; the
    // calling case is marked as failed but runs on.
    static void dropOn(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }

private slots:
    void initTestCase()
    {
        // init() removes the application data folder with everything in it, so no case may run
        // without a valid home of the test's own. Qt Test skips the cases when initTestCase()
        // fails.
        QVERIFY(m_home.isValid());
        Interaction::install(&m_interaction);
    }

    // Runs before each data row too, not just once for each test function, so the rows of one case
    // do not see what the former row stored, asked or logged.
    void init()
    {
        // Assigned over in place: install() was given the address of this very object, and the
        // recorder must stay there for the whole run.
        m_interaction = RecordingInteraction();
        m_invoiceIds = {QStringLiteral("INV-1"), QStringLiteral("INV-2")};
        m_sendersMade = 0;
        m_programsSender = false;
        m_shape = nullptr;
        m_receivers.clear();
        // Undoes the locale set by sortingByTheValueBehindTheText(), also when that case ended
        // early on a failed check.
        QLocale::setDefault(QLocale::system());
        // Each case opens the window as a first start would.
        QSettings().remove(QStringLiteral("MainWindow"));
        ResultLog::instance().clear();
        // Every case starts from an empty store of its own.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    // The folder codes used throughout are 100 for the Inbox, 101 for Received, 102 for the Outbox
    // and 103 for Sent. The two rows are the two ids set in init().
    void startsInTheOutboxWithItsActions()
    {
        auto window = makeWindow();
        QCOMPARE(window->currentFolder(), int(Document::FolderOutbox));
        QCOMPARE(window->windowTitle(), QStringLiteral("Halvek Corvana"));
        QCOMPARE(list(*window)->topLevelItemCount(), 2);
        QVERIFY(action(*window, "actionSend_All")->isVisible());
        QVERIFY(action(*window, "actionSend_Document")->isVisible());
        QVERIFY(!action(*window, "actionUpload_All")->isVisible());
        QVERIFY(!action(*window, "actionUpload_document")->isVisible());
        QVERIFY(!action(*window, "action_Remove_Selected")->isVisible());
        QCOMPARE(bar(*window)->value(), 0);
        QCOMPARE(bar(*window)->maximum(), 10000);
    }

    void menusAndToolBarHoldTheirEntriesInOrder()
    {
        auto window = makeWindow();
        // The form's size, or less where the screen has less room, frame included.
        const QSize room = window->screen()->availableSize();
        // boundedTo() takes the smaller width and the smaller height separately. With 1920x1080
        // available the limit is 1904x1032 and the size stays 904x453; with 800x600 the limit is
        // 784x552 and the window becomes 784x453. The 16 and 48 leave room for the frame, which
        // the next two checks measure.
        QCOMPARE(window->size(), QSize(904, 453).boundedTo(room - QSize(16, 48)));
        QVERIFY(window->frameGeometry().width() <= room.width());
        QVERIFY(window->frameGeometry().height() <= room.height());
        QCOMPARE(window->font().family(), QStringLiteral("Lucida Sans Unicode"));
        // Separators have no name worth comparing and are written as "-", so that a separator that
        // moved or went missing fails the comparison just like an action.
        auto names = [](const QList<QAction*>& actions) {
            QStringList list;
            for (const QAction* item : actions)
                list << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
            return list;
        };
        QStringList titles;
        for (const QAction* menu : window->menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Action", "&View", "&Help"}));
        auto menu = [&](const char* name) {
            return window->findChild<QMenu*>(QLatin1String(name))->actions();
        };
        QCOMPARE(names(menu("menuFile")), (QStringList{"actionImport", "-", "actionExit"}));
        QCOMPARE(names(menu("menuAction")),
                 (QStringList{"action_View_PDF", "actionSend_All", "actionSend_Document",
                              "action_Remove_Selected", "actionUpload_document", "actionUpload_All"}));
        QCOMPARE(names(menu("menuHelp")),
                 (QStringList{"actionHelp", "-", "actionCheck_for_updates", "action_About"}));
        QCOMPARE(names(window->findChild<QToolBar*>(QStringLiteral("toolBar"))->actions()),
                 (QStringList{"actionImport", "actionUpload_All", "actionSend_All"}));
        QCOMPARE(action(*window, "actionUpload_All")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+U")));
        QCOMPARE(action(*window, "action_View_PDF")->shortcut(), QKeySequence(Qt::Key_Return));
    }

    // The column "visible" is the complete set for the folder among the five actions that depend
    // on it: the case also requires those left out to be hidden. In "contextMenu" the order
    // counts.
    void folderActions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("contextMenu");
        QTest::addColumn<QString>("helpTopic");
        const QString upload = QStringLiteral("actionUpload_document");
        const QString uploadAll = QStringLiteral("actionUpload_All");
        const QString remove = QStringLiteral("action_Remove_Selected");
        const QString sendAll = QStringLiteral("actionSend_All");
        const QString send = QStringLiteral("actionSend_Document");
        const QString view = QStringLiteral("action_View_PDF");
        QTest::newRow("Inbox") << 100 << QStringList{uploadAll, upload, remove}
                               << QStringList{view, upload, remove} << "Import.html";
        QTest::newRow("Received") << 101 << QStringList{remove} << QStringList{view, remove} << "Import.html";
        QTest::newRow("Outbox") << 102 << QStringList{sendAll, send} << QStringList{view, send}
                                << "Send.html";
        QTest::newRow("Sent") << 103 << QStringList{remove} << QStringList{view, remove} << "Send.html";
    }

    void folderActions()
    {
        QFETCH(int, code);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, contextMenu);
        QFETCH(QString, helpTopic);
        auto window = makeWindow();
        // The window opens in the Outbox. Going to another folder first makes the selection under
        // test a real change, also for code 102, which is reached by way of 100.
        window->selectFolder(code == 102 ? 100 : 102);
        window->selectFolder(code);
        QCOMPARE(window->currentFolder(), code);
        // Compares two truth values, so it fails both for a missing action and for one too many.
        // For Received, action_Remove_Selected must be visible and the other four hidden.
        for (const char* name : {"actionUpload_All", "actionUpload_document", "action_Remove_Selected",
                                 "actionSend_All", "actionSend_Document"})
            QVERIFY2(action(*window, name)->isVisible() == visible.contains(QLatin1String(name)), name);
        for (const char* name :
             {"action_View_PDF", "actionImport", "action_Preferences", "actionResult_Form", "actionToolbar",
              "actionCheck_for_updates", "action_About", "actionExit", "actionHelp"})
            QVERIFY2(action(*window, name)->isVisible(), name);
        QStringList shown;
        for (const QAction* item : list(*window)->actions())
            shown << item->objectName();
        QCOMPARE(shown, contextMenu);
        QCOMPARE(folders(*window)->accessibleDescription(), helpTopic);
    }

    void rowsShowTheDocumentInTheLocalesForm()
    {
        auto window = makeWindow();
        QTreeWidgetItem* row = list(*window)->topLevelItem(0);
        QCOMPARE(row->text(5), QLocale::system().toString(1234.5, 'f', 2));
        // Only the prefix is compared, because the order of the two rows is not what this case is
        // about: either INV-1 or INV-2 may come first.
        QCOMPARE(row->text(1).left(4), QStringLiteral("INV-"));
        QVERIFY(Corvana::documentOf(row));
        QCOMPARE(list(*window)->columnCount(), 7);
        const QStringList headers{"When", "Identifier", "Date", "Issuer", "Recipient", "Amount", "Currency"};
        // Holds for the Outbox shown here. In the Inbox the tool tip of column 1 tells the result
        // of the invoice's check instead of repeating the text.
        for (int column = 0; column < 7; ++column) {
            QCOMPARE(list(*window)->headerItem()->text(column), headers.at(column));
            // What a narrow column cuts can be read in full.
            QCOMPARE(row->data(column, Qt::ToolTipRole).toString(), row->text(column));
        }
        QVERIFY(list(*window)->header()->stretchLastSection());
        QVERIFY(row->textAlignment(5) & Qt::AlignRight);
    }

    void currencyIsReadFromTheInvoice()
    {
        // The temporary window is destroyed at the end of this statement, after the import. The
        // second window therefore has to read the invoice back from the store, which shows that
        // the currency does not depend on the window that imported the file.
        importInbox(*makeWindow(), {"store/invoice-with-contacts.xml"});
        auto window = makeWindow();
        window->selectFolder(100);
        QTreeWidgetItem* row = list(*window)->topLevelItem(0);
        QVERIFY(row);
        QVERIFY(!Corvana::documentOf(row)->heldUBLFile().isEmpty());
        // Cuts the expected code out of the XML itself. The first section() takes what stands
        // between the opening and the closing mention of the tag name, such as "EUR</cbc:", and
        // the second keeps the part before "<", here "EUR".
        QCOMPARE(row->text(6), QString::fromLatin1(readAll(testData("store/invoice-with-contacts.xml")))
                                   .section(QLatin1String("DocumentCurrencyCode>"), 1, 1)
                                   .section(QLatin1Char('<'), 0, 0));
        // Without this, a file lacking the element would give an empty text on both sides and the
        // comparison above would still hold.
        QVERIFY(!row->text(6).isEmpty());
    }

    // Dates sort as dates and amounts as numbers, whatever the locale writes them as; the texts
    // shown stay the locale's.
    void sortingByTheValueBehindTheText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("de_DE") << "de_DE";
    }

    void sortingByTheValueBehindTheText()
    {
        QFETCH(QString, locale);
        // Has to come before makeWindow(), as the rows get their texts while the window lists the
        // folder.
        QLocale::setDefault(QLocale(locale));
        m_invoiceIds = {"A", "B", "C"};
        // Built so that order by value and order by text differ. The amounts 1125.94, 142.29 and
        // 9.5 sort as text to A, B, C, because "1" comes before "9", while by value they give C,
        // B, A.
        const QList<QDateTime> when{QDateTime(QDate(2027, 1, 1), QTime(9, 0)),
                                    QDateTime(QDate(2026, 12, 31), QTime(23, 0)),
                                    QDateTime(QDate(2027, 1, 1), QTime(10, 0))};
        const QList<QDate> dates{QDate(2026, 12, 5), QDate(2027, 1, 3), QDate(2026, 11, 20)};
        const QList<double> amounts{1125.94, 142.29, 9.5};
        // The position serves as index into the three lists, and at() does not allow one past the
        // end. Another id in m_invoiceIds needs an entry in each of them.
        m_shape = [&](int i, Document* document) {
            document->setInDate(when.at(i));
            document->setDate(dates.at(i));
            document->setAmount(amounts.at(i));
        };
        auto window = makeWindow();
        QTreeWidget* documents = list(*window);
        // Sorts by a column and returns the identifiers from top to bottom run together. That
        // reads clearly because the ids are single letters: "BAC" means B on top.
        const auto order = [&](int column, Qt::SortOrder direction) {
            documents->sortByColumn(column, direction);
            QString ids;
            for (int row = 0; row < documents->topLevelItemCount(); ++row)
                ids += documents->topLevelItem(row)->text(1);
            return ids;
        };
        // B is from 31 December 2026 at 23:00, A and C from 1 January 2027 at 9:00 and 10:00. Only
        // the time separates the last two, so the sort must not stop at the date.
        QCOMPARE(order(0, Qt::AscendingOrder), QStringLiteral("BAC"));
        QCOMPARE(order(2, Qt::AscendingOrder), QStringLiteral("CAB"));
        QCOMPARE(order(5, Qt::AscendingOrder), QStringLiteral("CBA"));
        QCOMPARE(order(5, Qt::DescendingOrder), QStringLiteral("ABC"));
        QCOMPARE(order(1, Qt::DescendingOrder), QStringLiteral("CBA"));
        const QLocale shown(locale);
        // Brings invoice A to the top, so that the entries at position 0 of the lists are the ones
        // to compare with.
        documents->sortByColumn(1, Qt::AscendingOrder);
        QTreeWidgetItem* first = documents->topLevelItem(0);
        QCOMPARE(first->text(0), shown.toString(when.at(0), QLocale::ShortFormat));
        QCOMPARE(first->text(2), shown.toString(dates.at(0), QLocale::ShortFormat));
        QCOMPARE(first->text(5), shown.toString(1125.94, 'f', 2));
    }

    void searchFiltersTheCurrentFolderAsOneTypes()
    {
        m_invoiceIds = {"INV-100", "INV-200", "CR-300"};
        const QStringList issuers{"Brightwater", "Brightwater", "Oakhurst"};
        const QStringList recipients{"Acme Supply", "Lindqvist AB", "Acme Supply"};
        m_shape = [&](int i, Document* document) {
            document->setSenderName(issuers.at(i));
            document->setReceiverName(recipients.at(i));
        };
        auto window = makeWindow();
        auto* search = window->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        QVERIFY(search);
        // The filter hides rows rather than removing them, so a plain row count would not notice
        // it. The ids are sorted here to be independent of the order in the list, which means that
        // the expected lists have to be written in sorted order, "CR-300" before "INV-100".
        const auto shown = [&] {
            QStringList ids;
            for (int row = 0; row < list(*window)->topLevelItemCount(); ++row) {
                if (!list(*window)->topLevelItem(row)->isHidden())
                    ids << list(*window)->topLevelItem(row)->text(1);
            }
            ids.sort();
            return ids;
        };
        struct Case
        {
            const char* typed;
            QStringList ids;
        };
        // The lower and upper case in the rows is deliberate: "inv-" matches the identifier, "OAK"
        // the issuer and "acme" the recipient. The blanks around "lindqvist" must not count. The
        // last row types nothing and so checks that clearing the field brings back the three rows.
        const Case cases[] = {{"inv-", {"INV-100", "INV-200"}},
                              {"acme", {"CR-300", "INV-100"}},
                              {"OAK", {"CR-300"}},
                              {"  lindqvist ", {"INV-200"}},
                              {"nothing like it", {}},
                              {"", {"CR-300", "INV-100", "INV-200"}}};
        for (const Case& test : cases) {
            // Emptied first, since keyClicks() adds to what the field holds.
            search->clear();
            QTest::keyClicks(search, QLatin1String(test.typed));
            QVERIFY2(shown() == test.ids, test.typed);
        }
        // A refresh of the folder keeps the search; another folder starts without one.
        QTest::keyClicks(search, QStringLiteral("acme"));
        // The window is already in the Outbox, so this only lists it again: the new rows have to
        // be filtered by the text still in the field. The change to 103 below is a real one and
        // must empty the field.
        window->selectFolder(102);
        QCOMPARE(shown(), (QStringList{"CR-300", "INV-100"}));
        window->selectFolder(103);
        QVERIFY(search->text().isEmpty());
    }

    void shortcutsAndMnemonics()
    {
        const QList<std::pair<const char*, QString>> shortcuts{{"actionImport", "Ctrl+O"},
                                                               {"actionExit", "Ctrl+Q"},
                                                               {"actionSend_All", "Ctrl+Shift+S"},
                                                               {"actionResult_Form", "Ctrl+R"},
                                                               {"actionHelp", "F1"},
                                                               {"actionUpload_document", "Ctrl+U"},
                                                               {"actionUpload_All", "Ctrl+Shift+U"}};
        auto window = makeWindow();
        for (const auto& [name, keys] : shortcuts)
            QVERIFY2(action(*window, name)->shortcut() == QKeySequence(keys), name);
        // Shortcuts reach a window only while it is active. That is why activation is asked for
        // and waited for again after the steps that bring up another window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        // Keys reach the commands: Send All, the result window, the import dialog, the search.
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_sender->sent, (QStringList{"INV-1", "INV-2"}));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("2 invoices sent"));
        // The send's progress dialog has gone; the keys go to the window again.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(ResultForm::instance()->isVisible());
        ResultForm::instance()->hide();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // filesToOpen is empty after init(), so this dialog ends as if cancelled. Only the fact
        // that it was asked for matters here.
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_interaction.fileDialogs.size(), 1);
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), window->findChild<QLineEdit*>(QStringLiteral("txtSearch")));
        // Comes last because it closes the window, after which no further key would arrive.
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    // The numbers build on one another, so the steps cannot be reordered. Of three files one is
    // refused, leaving 2 rows; the same invoice a second time is refused and adds none; removing
    // one leaves 1. That one fails to upload, stays in the Inbox, and is uploaded on the second
    // try.
    void statusBarSaysWhatACommandDid()
    {
        auto window = makeWindow();
        importInbox(*window, {"store/invoice-with-contacts.xml", "core/order-not-invoice.xml",
                              "core/invoice-with-uuid.xml"});
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("2 invoices imported, 1 refused"));
        // The refusal is an error: the result window came up by itself.
        QVERIFY(ResultForm::instance()->isVisible());
        ResultForm::instance()->hide();
        importInbox(*window, {"store/invoice-with-contacts.xml"});
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("0 invoices imported, 1 refused"));
        ResultForm::instance()->hide();
        list(*window)->topLevelItem(0)->setSelected(true);
        action(*window, "action_Remove_Selected")->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("1 document removed"));
        // Makes the connection report failure for the upload. The invoice has to stay in the
        // Inbox, or the second try below would have nothing to count.
        m_connection->uploadResult = false;
        action(*window, "actionUpload_All")->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("0 invoices uploaded, 1 failed"));
        m_connection->uploadResult = true;
        action(*window, "actionUpload_All")->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("1 invoice uploaded"));
        action(*window, "actionCheck_for_updates")->trigger();
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("The updater looks for a newer version"));
    }

    void sizeAndColumnsAreRemembered()
    {
        // Declared outside the block because the values measured on the first window are compared
        // on the second. init() has removed the MainWindow settings, so the first window starts
        // without a remembered size.
        QSize size;
        int width = 0;
        {
            auto window = makeWindow();
            QHeaderView* header = list(*window)->header();
            // Sized to their content: no column cuts its widest text.
            QTreeWidgetItem* row = list(*window)->topLevelItem(0);
            QVERIFY(header->sectionSize(1) >= list(*window)->fontMetrics().horizontalAdvance(row->text(1)));
            window->resize(QSize(640, 380).boundedTo(window->screen()->availableSize()));
            // Read back instead of taken for granted, as the window may end up at another size
            // than the one asked for, for instance on a small screen.
            size = window->size();
            // The extra 37 pixels make the width differ from what sizing to the content gives.
            // Without them a window that forgot the width could pass by computing the same one
            // again.
            width = header->sectionSize(3) + 37;
            header->resizeSection(3, width);
            // Closed before the block ends and destroys it, as a user would leave the window. The
            // second one is only made after that, so it can find what was saved.
            window->close();
        }
        auto window = makeWindow();
        QCOMPARE(window->size(), size);
        QCOMPARE(list(*window)->header()->sectionSize(3), width);
        // Rows listed anew keep the widths the user chose.
        window->selectFolder(100);
        window->selectFolder(102);
        QCOMPARE(list(*window)->header()->sectionSize(3), width);
    }

    // Identifiers sort as text, unlike dates and amounts. Descending, "B-9" comes first because
    // "9" is greater than "1", and "B-100" precedes "B-10" because the longer text is the greater
    // one. By number the order would be 100, 10, 9.
    void rowsFollowTheSortOrderOfTheDisplayedTexts()
    {
        m_invoiceIds = {"B-10", "B-9", "B-100"};
        auto window = makeWindow();
        QTreeWidget* documents = list(*window);
        documents->sortByColumn(1, Qt::DescendingOrder);
        window->selectFolder(102); // listed anew under the chosen order
        QStringList shown;
        for (int row = 0; row < documents->topLevelItemCount(); ++row)
            shown << documents->topLevelItem(row)->text(1);
        QCOMPARE(shown, (QStringList{"B-9", "B-100", "B-10"}));
    }

    void statusIcon_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("icon");
        QTest::newRow("pending") << 1 << ":/Corvana/Resources/inbox-document-16x16.png";
        QTest::newRow("processed") << 2 << ":/Corvana/Resources/sent-document-16x16.png";
    }

    void statusIcon()
    {
        QFETCH(int, status);
        QFETCH(QString, icon);
        auto window = makeWindow();
        // Declared after the window and hence destroyed before it. The row made from it holds a
        // pointer to it, so that row has to be deleted before the case ends.
        Document document;
        document.setStatus(status);
        window->addDocumentItem(&document);
        // Takes the new row from the end of the list; the check that follows makes sure that it
        // really is the one for this document.
        QTreeWidgetItem* row = list(*window)->topLevelItem(list(*window)->topLevelItemCount() - 1);
        QVERIFY(Corvana::documentOf(row) == &document);
        // QIcon has no comparison of its own, so both are drawn at the same size and compared as
        // images.
        QCOMPARE(row->icon(0).pixmap(16).toImage(), QIcon(icon).pixmap(16).toImage());
        delete row; // the Document is this test's
    }

    void returnAndDoubleClickOpenThePdf()
    {
        OpenedUrls opened;
        auto window = makeWindow();
        importInbox(*window, {QStringLiteral("store/invoice-with-contacts.xml")});
        QTreeWidget* documents = list(*window);
        QCOMPARE(documents->topLevelItemCount(), 1);
        window->activateWindow();
        documents->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == documents; }));
        // View PDF works on the current row, not on the selection, so the row is made current
        // before the key is sent.
        documents->setCurrentItem(documents->topLevelItem(0));
        QTest::keyClick(documents, Qt::Key_Return);
        // Also guards the at(0) below. When nothing was opened, the first log entry is printed as
        // the reason, if there is one.
        QVERIFY2(opened.urls.size() == 1, ResultLog::instance().entries().isEmpty()
                                              ? "nothing opened"
                                              : qPrintable(ResultLog::instance().entries().at(0).text));
        QVERIFY(opened.urls.at(0).toLocalFile().endsWith(QLatin1String(".pdf")));
        QVERIFY(QFileInfo::exists(opened.urls.at(0).toLocalFile()));
        // The signal is emitted directly, which saves finding the row's place on the screen. The
        // count of 2 afterwards means one opened file for the key and one for the double click.
        emit documents->itemDoubleClicked(documents->topLevelItem(0), 0);
        QCOMPARE(opened.urls.size(), 2);
    }

    void aPdfThatCannotBeMadeStartsNoViewer()
    {
        OpenedUrls opened;
        auto window = makeWindow();
        Document document;
        // A file that is no invoice cannot be turned into a PDF, so the double click has to end in
        // an error entry and must not pass any address on to a viewer.
        document.setUBLFile(testData("store/not-an-invoice.xml"));
        window->addDocumentItem(&document);
        QTreeWidget* documents = list(*window);
        QTreeWidgetItem* row = documents->topLevelItem(documents->topLevelItemCount() - 1);
        QVERIFY(Corvana::documentOf(row) == &document);
        emit documents->itemDoubleClicked(row, 0);
        // Done before the checks, because a failing one returns from the case and would leave the
        // row pointing to a destroyed Document.
        delete row; // the Document is this test's
        QVERIFY(opened.urls.isEmpty());
        QVERIFY(!ResultLog::instance().entries().isEmpty());
        QCOMPARE(ResultLog::instance().entries().first().kind, int(KindError));
        QVERIFY(ResultForm::instance()->isVisible());
        ResultForm::instance()->hide();
    }

    void viewPdfWithoutCurrentRowDoesNothing()
    {
        OpenedUrls opened;
        auto window = makeWindow();
        window->selectFolder(100);
        QCOMPARE(list(*window)->topLevelItemCount(), 0);
        // The log is set to exactly one known entry. A size of 1 after the action shows that it
        // added nothing.
        ResultLog::instance().clear();
        ResultLog::instance().addMessage(QStringLiteral("kept"));
        action(*window, "action_View_PDF")->trigger();
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(ResultLog::instance().entries().size(), 1);
    }

    // The action for removing is hidden in the Outbox, and the key must not get round that: no
    // question may be asked, and both invoices stay.
    void deleteInTheOutboxDoesNothing()
    {
        auto window = makeWindow();
        QTreeWidget* documents = list(*window);
        window->activateWindow();
        documents->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == documents; }));
        documents->setCurrentItem(documents->topLevelItem(0));
        QTest::keyClick(documents, Qt::Key_Delete);
        QVERIFY(m_interaction.questions.isEmpty());
        QCOMPARE(documents->topLevelItemCount(), 2);
    }

    void importByDialog_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<int>("rows");
        QTest::newRow("two files") << QStringList{testData("store/invoice-with-contacts.xml"),
                                                  testData("core/invoice-with-uuid.xml")}
                                   << 2;
        QTest::newRow("cancelled") << QStringList() << 0;
    }

    void importByDialog()
    {
        QFETCH(QStringList, chosen);
        QFETCH(int, rows);
        // What the recorder answers to the file dialog. An empty list stands for a cancelled
        // dialog.
        m_interaction.filesToOpen = chosen;
        auto window = makeWindow();
        action(*window, "actionImport")->trigger();
        QCOMPARE(m_interaction.fileDialogs,
                 QStringList{"Import eDocuments|eDocument Files (*.xml *.pdf);;All Files (*.*)"});
        // Also a cancelled dialog commits and shows the Inbox.
        QCOMPARE(m_store->commits, 1);
        // Shows that the commit reached the disk: init() had removed the data folder together with
        // any former database.
        QVERIFY(QFileInfo::exists(m_store->databasePath()));
        QCOMPARE(window->currentFolder(), 100);
        QCOMPARE(list(*window)->topLevelItemCount(), rows);
        QCOMPARE(bar(*window)->value(), 0);
    }

    // The window's thread must never wait in open() on a pipe, whichever way the file came.
    void aPipeIsRefusedWithoutHoldingTheWindow_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("File > Import") << false;
        QTest::newRow("handed over by a second start") << true;
    }

    void aPipeIsRefusedWithoutHoldingTheWindow()
    {
        QTemporaryDir dir;
        // Opening a pipe for reading blocks until somebody opens it for writing. The file has to
        // be refused by its kind before that, and its name ends in .pdf so that the ending is no
        // reason for the refusal.
        const WatchedFifo fifo(dir.filePath(QStringLiteral("pipe.pdf")));
        QVERIFY(fifo.isValid());
        auto window = makeWindow();
        QFETCH(bool, handedOver);
        if (handedOver) {
            window->openFiles({fifo.path()});
        } else {
            m_interaction.filesToOpen = QStringList{fifo.path()};
            action(*window, "actionImport")->trigger();
        }
        // openFiles() may put the import off, so the commit is waited for. For the menu it has
        // usually been made by then and the wait ends at once. The commit comes although the only
        // file was refused.
        QVERIFY(QTest::qWaitFor([&] { return m_store->commits == 1; }, 10000));
        QVERIFY2(!fifo.readerWasStuck(), "the window opened the pipe");
        const QList<ResultEntry> entries = ResultLog::instance().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].kind, int(KindError));
        QCOMPARE(entries[0].text,
                 QStringLiteral("Cannot import file %1. It is not a regular file.").arg(fifo.path()));
        QCOMPARE(list(*window)->topLevelItemCount(), 0);
    }

    void dropOfThreeFilesImportsThemInOrderInOneCommit_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("document list") << "treeDocs";
        QTest::newRow("folder tree") << "treeWidget";
        QTest::newRow("tool bar") << "toolBar";
    }

    void dropOfThreeFilesImportsThemInOrderInOneCommit()
    {
        QFETCH(QString, target);
        auto window = makeWindow();
        QWidget* widget = window->findChild<QWidget*>(target);
        // A scroll area such as a list or tree receives its drag events on the viewport. The tool
        // bar is no such view and takes them itself.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            widget = view->viewport();
        const QStringList files{testData("store/invoice-with-contacts.xml"),
                                testData("core/invoice-with-uuid.xml"),
                                testData("core/supplier-identified-only.xml")};
        dropOn(widget,
               {QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1]), QUrl::fromLocalFile(files[2]),
                QUrl(QStringLiteral("https://example.org/remote.xml"))});
        QCOMPARE(m_store->commits, 1);
        QCOMPARE(window->currentFolder(), 100);
        QCOMPARE(list(*window)->topLevelItemCount(), 3);
        // The web address was dropped last but its error is expected first: it is sorted out
        // before the import begins. The three local files follow in the order of the drop, hence
        // the i + 1 below.
        const QList<ResultEntry> entries = ResultLog::instance().entries();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0].kind, int(KindError));
        QVERIFY(entries[0].text.contains(QLatin1String("https://example.org/remote.xml")));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(entries[i + 1].text.startsWith(
                         QStringLiteral("Successfuly imported file: %1 (SHA-256 ").arg(files[i])),
                     qPrintable(entries[i + 1].text));
    }

    void filesHandedOverAreImportedOnceNoDialogIsOpen()
    {
        auto window = makeWindow();
        QDialog dialog(window.get());
        // exec() blocks, so the call is queued beforehand and runs inside the dialog's own event
        // loop. Using the dialog as context cancels it should the dialog be gone.
        QTimer::singleShot(0, &dialog, [&] {
            window->openFiles({testData("store/invoice-with-contacts.xml")});
            // The dialog stands for a command under way: nothing is imported beneath it.
            QCOMPARE(m_store->commits, 0);
            // Keeps the dialog open for a while after the files were handed over, so the import
            // has to wait for the dialog to end and not merely for the next turn of the event
            // loop.
            QTimer::singleShot(400, &dialog, &QDialog::accept);
        });
        dialog.exec();
        QVERIFY(QTest::qWaitFor([&] { return m_store->commits == 1; }, 5000));
        QCOMPARE(window->currentFolder(), 100);
        QCOMPARE(list(*window)->topLevelItemCount(), 1);
    }

    void sendAllWithAnEmptyOutboxOnlyClearsTheLog()
    {
        m_invoiceIds.clear();
        auto window = makeWindow();
        // Opening the window has fetched already, so the count is compared with this starting
        // value and not with a fixed number.
        const int fetches = m_connection->fetches;
        ResultLog::instance().addError(QStringLiteral("old"));
        action(*window, "actionSend_All")->trigger();
        QVERIFY(ResultLog::instance().entries().isEmpty());
        QVERIFY(m_sender->sent.isEmpty());
        QCOMPARE(m_connection->fetches, fetches + 1); // the list itself, no folder switch after
        QCOMPARE(m_store->commits, 0);
    }

    void cancelAllOnTheSecondOfFive()
    {
        m_invoiceIds = {"A1", "A2", "A3", "A4", "A5"};
        auto window = makeWindow();
        // The results are used up in the order of the messages: A1 is sent, A2 answers Cancel All.
        // A3 to A5 must not reach the sender at all, and A2 counts among the 4 not sent. Cases
        // that script no results expect their messages to count as sent.
        m_sender->results = {Sender::ResultSent, Sender::ResultCancelAll};
        action(*window, "actionSend_All")->trigger();
        QCOMPARE(m_sender->sent, (QStringList{"A1", "A2"}));
        QVERIFY(m_sender->batchSeen);
        // The batch mark has to be taken back also when the batch was cut short, or a later single
        // send would be treated as a batch.
        QVERIFY(!m_sender->isBatch());
        QCOMPARE(m_store->commits, 1);
        QCOMPARE(window->currentFolder(), 102);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("1 invoice sent, 4 not sent"));
        QCOMPARE(list(*window)->topLevelItemCount(), 4); // fetched again, without the sent one
        window->selectFolder(103);
        QCOMPARE(list(*window)->topLevelItemCount(), 1);
        QCOMPARE(Corvana::documentOf(list(*window)->topLevelItem(0))->id(), QStringLiteral("A1"));
    }

    // A batch asks first, shows each invoice under way with a Stop button that ends it between two
    // messages, and sums up at the end.
    void sendAllAsksAndCanBeStopped_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("stopDuringFirst");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("informed");

        const QStringList all{"A1", "A2", "A3", "A4", "A5"};
        QTest::newRow("answered No") << false << false << QStringList() << QStringList();
        // Stop is pressed while A1 is going out. That message is still completed, and the batch
        // ends before A2: 1 sent and 4 not sent.
        QTest::newRow("Stop after the first")
            << true << true << QStringList{"A1"}
            << QStringList(
                   QStringLiteral("Send invoices|1 invoice sent, 4 not sent \u2014 see the result window"));
        QTest::newRow("all of them") << true << false << all
                                     << QStringList(QStringLiteral("Send invoices|5 invoices sent."));
    }

    void sendAllAsksAndCanBeStopped()
    {
        QFETCH(bool, answer);
        QFETCH(bool, stopDuringFirst);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, informed);

        m_invoiceIds = {"A1", "A2", "A3", "A4", "A5"};
        // Three customers, however their names are written.
        m_receivers = {"Kestrel Outfitters", "kestrel outfitters ", "Fenwick Joinery", "Brightwater",
                       "Fenwick Joinery"};
        auto window = makeWindow();
        m_interaction.answerYes = answer;
        QStringList labels;
        // Called from within the sending of a message, the only moment at which the progress
        // dialog can be looked at. The checks inside return from this function only, not from the
        // case.
        m_sender->whileSending = [&] {
            auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("sendProgress"));
            QVERIFY(progress && progress->isVisible());
            labels << progress->labelText();
            // One label is added for each message, so a size of 1 means that the first is under
            // way.
            if (stopDuringFirst && labels.size() == 1) {
                auto* stop = progress->findChild<QPushButton*>();
                QCOMPARE(stop->text(), QStringLiteral("Stop"));
                QTest::mouseClick(stop, Qt::LeftButton);
            }
        };
        action(*window, "actionSend_All")->trigger();
        // Case and outer blanks do not make another customer: the two spellings of Kestrel
        // Outfitters are one, Fenwick Joinery appears twice, and with Brightwater that makes 3.
        QCOMPARE(m_interaction.questions,
                 QStringList(QStringLiteral("Send invoices|Send 5 invoices to 3 customers?")));
        QCOMPARE(m_sender->sent, sent);
        QCOMPARE(m_interaction.informed, informed);
        QCOMPARE(m_store->commits, answer ? 1 : 0);
        QVERIFY(!window->findChild<QProgressDialog*>());
        // After the answer No no message went out, so there is no first label to look at.
        if (!sent.isEmpty())
            QCOMPARE(labels.first(), QStringLiteral("Sending invoice A1 to Kestrel Outfitters (1 of 5)..."));
        window->selectFolder(103);
        QCOMPARE(list(*window)->topLevelItemCount(), int(sent.size()));
        window->selectFolder(102);
        // Sent and Outbox together must still hold the five invoices: with A1 alone sent, 1 and 4.
        QCOMPARE(list(*window)->topLevelItemCount(), 5 - int(sent.size()));
        m_receivers.clear();
    }

    // The mail program cannot tell whether the user sent or discarded the message: an invoice
    // handed to it is filed as sent only when the user confirms, one question for a batch.
    void handedOverInvoicesAreFiledOnlyWhenConfirmed_data()
    {
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<bool>("answer");       // to the question about one invoice
        QTest::addColumn<QList<int>>("ticked"); // in the list of a batch
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("ticks"); // the entries follow in the order they were sent
        QTest::addColumn<int>("filed");

        QTest::newRow("one, confirmed")
            << QStringList{"INV-1"} << true << QList<int>()
            << QStringList(QStringLiteral("Send invoice|Was invoice INV-1 sent from your mail program?"))
            << QStringList() << 1;
        QTest::newRow("one, not confirmed")
            << QStringList{"INV-1"} << false << QList<int>()
            << QStringList(QStringLiteral("Send invoice|Was invoice INV-1 sent from your mail program?"))
            << QStringList() << 0;
        // The answer here is to the question before the batch and has to be yes, or nothing would
        // go out. Ticking positions 0 and 2 files two of the three invoices, and the third stays
        // in the Outbox.
        QTest::newRow("three, two ticked")
            << QStringList{"A1", "A2", "A3"} << true << QList<int>{0, 2}
            << QStringList(QStringLiteral("Send invoices|Send 3 invoices to 1 customer?"))
            << QStringList(
                   QStringLiteral("Send invoices|Tick the invoices that were sent from your mail program:"))
            << 2;
    }

    void handedOverInvoicesAreFiledOnlyWhenConfirmed()
    {
        QFETCH(QStringList, invoices);
        QFETCH(bool, answer);
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, ticks);
        QFETCH(int, filed);

        m_invoiceIds = invoices;
        auto window = makeWindow();
        for (int i = 0; i < invoices.size(); ++i)
            m_sender->results << Sender::ResultHandedOver;
        m_interaction.answerYes = answer;
        m_interaction.toTick = ticked;
        for (int row = 0; row < invoices.size(); ++row)
            list(*window)->topLevelItem(row)->setSelected(true);
        action(*window, "actionSend_Document")->trigger();
        // Compared in sorted order, since the rows selected above need not stand in the order of
        // m_invoiceIds.
        QStringList offered = m_sender->sent;
        offered.sort();
        QCOMPARE(offered, invoices);
        QCOMPARE(m_interaction.questions, questions);
        // The data row holds only the heading, as the order of the entries is known after sending.
        // For A1, A2, A3 the list becomes "Invoice A1 to ;Invoice A2 to ;Invoice A3 to ", where
        // the name is missing because this case sets no receivers.
        if (!ticks.isEmpty()) {
            QStringList entries;
            for (const QString& id : m_sender->sent)
                entries << QStringLiteral("Invoice %1 to ").arg(id);
            ticks.first() += QLatin1Char('|') + entries.join(QLatin1Char(';'));
        }
        QCOMPARE(m_interaction.ticks, ticks);
        window->selectFolder(103);
        QCOMPARE(list(*window)->topLevelItemCount(), filed);
        window->selectFolder(102);
        QCOMPARE(list(*window)->topLevelItemCount(), int(invoices.size()) - filed);
    }

    void sendSelectedOfOneRowIsNoBatch()
    {
        auto window = makeWindow();
        list(*window)->topLevelItem(1)->setSelected(true);
        // The event loop runs while a message goes out: a modal dialog keeps the window's
        // commands from starting a second send beneath it, also for a single invoice.
        bool modalProgress = false;
        m_sender->whileSending = [&modalProgress] {
            const QWidget* modal = QApplication::activeModalWidget();
            modalProgress = modal && modal->inherits("QProgressDialog");
        };
        action(*window, "actionSend_Document")->trigger();
        QVERIFY(modalProgress);
        QCOMPARE(m_sender->sent.size(), 1);
        QVERIFY(!m_sender->batchSeen);
        QCOMPARE(list(*window)->topLevelItemCount(), 1);
        QVERIFY(m_interaction.questions.isEmpty());
        QVERIFY(m_interaction.informed.isEmpty());
    }

    void ownMailersDialogOffersCancelAllOnlyInABatch_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("cancelAllShown");
        QTest::newRow("one row") << 1 << false;
        QTest::newRow("two rows") << 2 << true;
    }

    void ownMailersDialogOffersCancelAllOnlyInABatch()
    {
        QFETCH(int, selected);
        QFETCH(bool, cancelAllShown);
        // Set before makeWindow(), because the program's own sender is made while the window is
        // built. The last line of the case puts the setting back for those that follow.
        CorvanaSettings::setSender(CorvanaSettings::SenderSmtp);
        m_programsSender = true;
        auto window = makeWindow();
        for (int row = 0; row < selected; ++row)
            list(*window)->topLevelItem(row)->setSelected(true);
        int dialogs = 0;
        std::function<void(QWidget*)> answer = [&](QWidget* dialog) {
            ++dialogs;
            QCOMPARE(dialog->objectName(), QStringLiteral("SendEmailFormClass"));
            auto* cancelAll = dialog->findChild<QPushButton*>(QStringLiteral("cancelAll"));
            QCOMPARE(cancelAll->isVisible(), cancelAllShown);
            (cancelAllShown ? cancelAll : dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")))
                ->click();
        };
        // Registered before the action is triggered: the action returns only after the dialog has
        // closed, so nothing after it could answer the dialog.
        onNextModal(answer);
        action(*window, "actionSend_Document")->trigger();
        // Cancel All ends the batch at its first message; a single one is only cancelled.
        QCOMPARE(dialogs, 1);
        // Cancelling sends nothing, so both invoices are still in the Outbox, whichever button was
        // pressed.
        QCOMPARE(list(*window)->topLevelItemCount(), 2);
        CorvanaSettings::setSender(CorvanaSettings::SenderMapi);
    }

    // An import leaves the bar at 0, so the 100 after No is the progress made before the question,
    // out of 10000. After Yes the removal runs to its end and the bar goes back to 0.
    void removeSelected_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("rowsLeft");
        QTest::addColumn<int>("barAfter");
        QTest::newRow("answered No") << false << 2 << 100;
        QTest::newRow("answered Yes") << true << 1 << 0;
    }

    void removeSelected()
    {
        QFETCH(bool, yes);
        QFETCH(int, rowsLeft);
        QFETCH(int, barAfter);
        auto window = makeWindow();
        importInbox(*window, {"store/invoice-with-contacts.xml", "core/invoice-with-uuid.xml"});
        // The import has committed too, so only the difference counts: one more commit after Yes,
        // none after No.
        const int commits = m_store->commits;
        m_interaction.answerYes = yes;
        list(*window)->topLevelItem(0)->setSelected(true);
        action(*window, "action_Remove_Selected")->trigger();
        QCOMPARE(m_interaction.questions, QStringList{"Delete|Delete selected documents?"});
        QCOMPARE(list(*window)->topLevelItemCount(), rowsLeft);
        QCOMPARE(bar(*window)->value(), barAfter);
        QCOMPARE(m_store->commits, commits + (yes ? 1 : 0));
        window->selectFolder(101);
        window->selectFolder(100); // listed anew from the store
        QCOMPARE(list(*window)->topLevelItemCount(), rowsLeft);
    }

    void uploadAllWithAnEmptyInboxStillOpensTheSession()
    {
        auto window = makeWindow();
        // Listing the Outbox may have opened sessions already, so the counts are taken here.
        // Beginning and end must both grow by one: a session opened for an empty Inbox also has to
        // be closed.
        const int sessions = m_connection->sessions;
        const int ends = m_connection->sessionEnds;
        action(*window, "actionUpload_All")->trigger();
        QCOMPARE(m_connection->sessions, sessions + 1);
        QCOMPARE(m_connection->sessionEnds, ends + 1);
        QCOMPARE(window->currentFolder(), 100);
        QCOMPARE(bar(*window)->value(), 0);
    }

    void uploadMovesDocumentsToReceived()
    {
        auto window = makeWindow();
        importInbox(*window, {"store/invoice-with-contacts.xml", "core/invoice-with-uuid.xml"});
        // Uploads one of the two by selection and leaves the other to Upload All, so that both
        // ways have to file into Received for the final count of 2.
        list(*window)->topLevelItem(0)->setSelected(true);
        action(*window, "actionUpload_document")->trigger();
        QCOMPARE(list(*window)->topLevelItemCount(), 1);
        action(*window, "actionUpload_All")->trigger();
        QCOMPARE(list(*window)->topLevelItemCount(), 0);
        window->selectFolder(101);
        QCOMPARE(list(*window)->topLevelItemCount(), 2);
    }

    // Each Inbox row shows whether its invoice passed its check, with what was found in the tool
    // tip of the identifier; an invoice with fatal findings is asked about before it is uploaded,
    // and answered No it stays in the Inbox.
    void inboxMarksTheCheckAndUploadAsksAboutBrokenRules_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }

    void inboxMarksTheCheckAndUploadAsksAboutBrokenRules()
    {
        QFETCH(bool, yes);
        auto window = makeWindow();
        importInbox(*window, {"verifier/seller-without-vat-id-and-a-line-off-by-a-cent.xml",
                              "verifier/complete-invoice.xml"});
        ResultForm::instance()->hide();
        QTreeWidget* rows = list(*window);
        QCOMPARE(rows->topLevelItemCount(), 2);
        // Finds a row by its document's id, since the order in the list is not fixed here. The
        // rows are replaced when a folder is listed anew, so it has to be called again after each
        // change instead of keeping the pointers. Null means that the invoice is not in the list.
        auto rowOf = [rows](const QString& id) -> QTreeWidgetItem* {
            for (int i = 0; i < rows->topLevelItemCount(); ++i)
                if (Corvana::documentOf(rows->topLevelItem(i))->id() == id)
                    return rows->topLevelItem(i);
            return nullptr;
        };
        auto shows = [](const QTreeWidgetItem* row, QStyle::StandardPixmap picture) {
            return row->icon(1).pixmap(16).toImage() ==
                   QApplication::style()->standardIcon(picture).pixmap(16).toImage();
        };
        QTreeWidgetItem* breaking = rowOf(QStringLiteral("INV-2027-0043"));
        QTreeWidgetItem* passing = rowOf(QStringLiteral("INV-2027-0042"));
        QVERIFY(breaking && passing);
        QCOMPARE(breaking->toolTip(1), QStringLiteral("Checked against EN 16931: 3 errors, 1 warning"));
        QVERIFY(shows(breaking, QStyle::SP_MessageBoxCritical));
        QCOMPARE(passing->toolTip(1), QStringLiteral("Checked against EN 16931: passed"));
        QVERIFY(shows(passing, QStyle::SP_DialogApplyButton));
        // Makes sure that the two pictures differ in the style in use; were they the same, the
        // checks before it would say nothing.
        QVERIFY(!shows(passing, QStyle::SP_MessageBoxCritical));
        // The other columns keep their own text as tool tip.
        QCOMPARE(breaking->toolTip(3), breaking->text(3));

        m_interaction.answerYes = yes;
        // Both rows are set explicitly, so that no selection left by the import adds the other
        // invoice to the upload.
        breaking->setSelected(true);
        passing->setSelected(false);
        action(*window, "actionUpload_document")->trigger();
        // The 3 are the errors from the tool tip; the warning is not counted and would not be a
        // reason to ask.
        QCOMPARE(m_interaction.questions,
                 QStringList{"Upload|Invoice INV-2027-0043 breaks 3 rules of EN 16931. Upload it anyway?"});
        QCOMPARE(rows->topLevelItemCount(), yes ? 1 : 2);
        window->selectFolder(101);
        QCOMPARE(rows->topLevelItemCount(), yes ? 1 : 0);

        // An invoice that passed is uploaded without a question.
        m_interaction.questions.clear();
        window->selectFolder(100);
        rowOf(QStringLiteral("INV-2027-0042"))->setSelected(true);
        // Present only in the run answered No. It might still be selected, and uploading it along
        // would bring up the question again.
        if (QTreeWidgetItem* kept = rowOf(QStringLiteral("INV-2027-0043")))
            kept->setSelected(false);
        action(*window, "actionUpload_document")->trigger();
        QVERIFY(m_interaction.questions.isEmpty());
        QVERIFY(!rowOf(QStringLiteral("INV-2027-0042")));
        ResultForm::instance()->hide();
    }

    // A document whose buyer is clearly another company is uploaded only when the user agrees.
    void uploadAsksFirstWhenTheLinkHasAQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: uploaded") << true;
        QTest::newRow("no: stays in the Inbox") << false;
    }

    void uploadAsksFirstWhenTheLinkHasAQuestion()
    {
        QFETCH(bool, yes);
        auto window = makeWindow();
        importInbox(*window, {"store/invoice-with-contacts.xml"});
        // Set after the import, as it is the upload that has to ask it. The text is expected word
        // for word after the title "Upload".
        m_connection->question = QStringLiteral("Invoice 7 is addressed to another company.");
        m_interaction.answerYes = yes;
        action(*window, "actionUpload_All")->trigger();
        QCOMPARE(m_interaction.questions, QStringList{"Upload|Invoice 7 is addressed to another company."});
        QCOMPARE(m_connection->uploaded.size(), yes ? 1 : 0);
        QCOMPARE(list(*window)->topLevelItemCount(), yes ? 0 : 1);
        m_connection->question.clear();
    }

    void updater_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("errorShown");
        // A start on the user's request reports a missing updater in the log and in the result
        // window. The silent one passes "-silent" on and leaves no trace when it fails.
        QTest::newRow("missing") << false << false << "Skyrig.ini" << true;
        QTest::newRow("missing, silent") << false << true << "Skyrig.ini -silent" << false;
        QTest::newRow("started") << true << false << "Skyrig.ini" << false;
    }

    void updater()
    {
        QFETCH(bool, starts);
        QFETCH(bool, silent);
        QFETCH(QString, arguments);
        QFETCH(bool, errorShown);
        auto window = makeWindow();
        // The window is shared by the whole run and may still be open from an earlier case, which
        // would be taken for an error shown by this one.
        ResultForm::instance()->hide();
        ResultLog::instance().clear();
        m_interaction.startResult = starts;
        Corvana::checkForUpdates(silent);
        QCOMPARE(m_interaction.starts,
                 QStringList{
                     QStringLiteral("Skyrig|%1|%2").arg(arguments, qEnvironmentVariable("CORVANA_APP_DIR"))});
        QCOMPARE(ResultForm::instance()->isVisible(), errorShown);
        QCOMPARE(ResultLog::instance().entries().size(), errorShown ? 1 : 0);
        if (errorShown)
            QCOMPARE(ResultLog::instance().entries().at(0).text, QStringLiteral("Failed to start Updater"));
        ResultForm::instance()->hide();
    }

    void preferences_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void preferences()
    {
        QFETCH(bool, ok);
        auto window = makeWindow();
        const int fetches = m_connection->fetches;
        onNextModal([ok](QWidget* dialog) {
            QVERIFY(dialog->objectName() == QLatin1String("PreferencesFormClass"));
            dialog->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))
                ->click();
        });
        action(*window, "action_Preferences")->trigger();
        // OK makes a new sender, since the settings may name another one, and fetches the folder
        // once more. Cancel must leave the first sender and the list alone.
        QCOMPARE(m_sendersMade, ok ? 2 : 1);
        QCOMPARE(m_connection->fetches, fetches + (ok ? 1 : 0));
    }

    void clickingTheCurrentFolderDoesNotRefreshIt()
    {
        auto window = makeWindow();
        const int fetches = m_connection->fetches;
        QTreeWidget* tree = folders(*window);
        // Setting the item that is current already is no change for the tree, so nothing is
        // fetched. selectFolder() with the current code, by contrast, is the way to refresh and
        // does fetch.
        tree->setCurrentItem(tree->currentItem());
        QCOMPARE(m_connection->fetches, fetches);
        window->selectFolder(102);
        QCOMPARE(m_connection->fetches, fetches + 1);
    }

    void helpOpensTheTopicOfTheFocusedWidget()
    {
        OpenedUrls opened;
        auto window = makeWindow();
        window->activateWindow();
        list(*window)->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == list(*window); }));
        // The list has a topic of its own, while that of the folder tree changes with the folder:
        // it is the one folderActions() finds in the tree's accessible description, Import.html
        // for the Inbox.
        action(*window, "actionHelp")->trigger();
        window->selectFolder(100);
        folders(*window)->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == folders(*window); }));
        action(*window, "actionHelp")->trigger();
        QCOMPARE(opened.urls.size(), 2);
        QVERIFY(opened.urls[0].path().endsWith(QLatin1String("/CorvanaHelp/First-launch.html")));
        QVERIFY(opened.urls[1].path().endsWith(QLatin1String("/CorvanaHelp/Import.html")));
    }

    void switchingFoldersReleasesTheListedDocuments()
    {
        auto window = makeWindow();
        importInbox(*window, {"store/invoice-with-contacts.xml", "core/invoice-with-uuid.xml"});
        for (int round = 0; round < 20; ++round) {
            window->selectFolder(101);
            window->selectFolder(100);
        }
        // Counts the documents that have the store as parent. The loop ends in the Inbox with its
        // 2 invoices; if the listings kept theirs, the 20 returns to it would have left at least
        // 40.
        QCOMPARE(m_store->findChildren<Document*>().size(), 2);
    }

    void toolbarActionHidesAndShowsTheToolBar()
    {
        auto window = makeWindow();
        auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("toolBar"));
        action(*window, "actionToolbar")->trigger();
        QVERIFY(!toolBar->isVisible());
        action(*window, "actionToolbar")->trigger();
        QVERIFY(toolBar->isVisible());
    }

    // The recorder is a field of this class and goes with it, so the program must not keep its
    // address beyond the last case.
    void cleanupTestCase() { Interaction::install(nullptr); }
};

// Also creates the QApplication the widgets need. The include after it brings in the code moc
// generates for this class, which is needed because the class is declared in a source file and not
// in a header.
QTEST_MAIN(TestUiWindow)
#include "test_ui_window.moc"
