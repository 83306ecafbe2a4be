// The XML document store, through real files in an isolated data location.
#include "FileSizeLimit.h"
#include "SyncWatch.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <DBSchema.hxx>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <linux/capability.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::ResultLog;
using Halvek::Invoicer::XMLDBManager;

namespace {

// Gives the path of a test data file, not its content, so a caller can read it, copy it whole or
// write a changed version into the data directory.
QString fixture(const QString& name)
{
    return testData(QStringLiteral("store/") + name);
}

// Creates or replaces the file at path; its folder has to exist already. The QtTest macros return
// from this helper alone, so a failed write marks the test as failed while the calling test runs
// on to its next check.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // WriteOnly by itself truncates, so shorter content leaves no tail of a longer file written
    // earlier under the same name.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A failed write gives -1, which no content size equals. The cast is there because QCOMPARE
    // wants the same type on both sides. The local QFile closes on return, so the bytes are in
    // place before the caller opens the path.
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Builds the record most tests start from and leaves them to change only what they examine. ID and
// identifier get the same text. No UUID is set, so a test that needs a known one, for example to
// predict the name of a copy, sets it itself.
std::unique_ptr<Document> makeDocument(const QString& id, const QString& sender, bool received = true,
                                       int status = Document::StatusPending)
{
    // The test owns the result. Many tests pass makeDocument(...).get() straight to addDocument,
    // where the document dies at the end of that statement, so they also depend on the store
    // keeping data of its own and not the pointer.
    auto document = std::make_unique<Document>();
    document->setId(id);
    document->setIdentifier(id);
    document->setSenderName(sender);
    document->setReceiverName(QStringLiteral("Fenwick Joinery"));
    document->setIsReceived(received);
    document->setStatus(status);
    // The issue date differs from the entry date below in its day, so a reader or writer that
    // swapped the two fields would be noticed.
    document->setDate(QDate(2026, 12, 1));
    // Hours and minutes only: the store drops seconds, so a time with seconds would not compare
    // equal after being stored.
    document->setInDate(QDateTime(QDate(2026, 12, 18), QTime(9, 5)));
    // Tests that expect a record to be untouched compare with this amount, so changing it here
    // means changing those checks too.
    document->setAmount(12.5);
    return document;
}

// Keeps the order of the list and its duplicates, so comparing the result checks which records
// came back, how many there are and in what order.
QStringList ids(const QList<Document*>& documents)
{
    QStringList list;
    for (const Document* document : documents)
        list << document->id();
    return list;
}

// The text of every <InDate> element of a store file, in file order.
QStringList inDatesWritten(const QString& path)
{
    // Captures whatever stands between the tags, an empty text included. A self-closed element has
    // no such pair of tags and adds nothing to the list. Being static, the expression is compiled
    // once.
    static const QRegularExpression element(QStringLiteral("<InDate>([^<]*)</InDate>"));
    QStringList list;
    auto matches = element.globalMatch(QString::fromUtf8(readAll(path)));
    while (matches.hasNext())
        list << matches.next().captured(1);
    return list;
}

// The data location, the folder above the data directory; asking for it makes nothing.
QString dataLocation()
{
    return Utils::dataLocation();
}

// A store file whose first record's element holds text instead of what the program wrote.
QByteArray storeWith(const QByteArray& from, const QByteArray& to)
{
    // The fixture's first record is A-1, with the UUID "midnight". It and A-2 are the two Inbox
    // records, which is why callers look at the first one or two documents after reading the
    // result.
    QByteArray store = readAll(fixture(QStringLiteral("indate-forms-as-written-before.xml")));
    // Finds the first occurrence only. A caller that wants the second record changed searches the
    // returned bytes again, since the first match is gone by then.
    const qsizetype at = store.indexOf(from);
    // An empty result means that the fixture does not hold the searched text. Without that signal
    // a test would go on with an unchanged store and could pass without testing its case. The
    // replacement may be of another length than the text it replaces.
    return at < 0 ? QByteArray() : store.replace(at, from.size(), to);
}

// Makes a file unreadable for this process while in scope. Root reads every file through its
// capability to override file permissions, so a test run as root sets that capability aside
// meanwhile (for this thread); folders above the test's home stay as they are.
class Unreadable
{
public:
    // Takes away all permission bits first and then the capability that would override them. For
    // an ordinary user the bits alone are enough, and the second step changes nothing.
    explicit Unreadable(const QString& path) : m_path(path)
    {
        // An empty permission set is mode 000, so opening the file fails with EACCES even for its
        // owner.
        QFile::setPermissions(m_path, QFileDevice::Permissions());
        m_overrideDropped = setPermissionOverride(false);
    }
    // Undoes the constructor's work, so the file can be read again as soon as the scope ends. The
    // owner gets read and write back, which need not be the exact mode the file had before.
    ~Unreadable()
    {
        // Raises the capabilities only if this object lowered them.
        if (m_overrideDropped)
            setPermissionOverride(true);
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A copy would run the destructor twice, and the first run would make the file readable while
    // the other object still stands for its being unreadable.
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;

private:
    // True when the effective set changed: the process held the capabilities to begin with.
    static bool setPermissionOverride(bool on)
    {
        // Uses the kernel calls directly, so the test needs no capability library. Process number
        // 0 in the header means the calling thread. Version 3 of the interface passes two 32-bit
        // words per set, hence the array.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        // When the sets cannot be read, nothing has been changed, and false keeps the destructor
        // from raising anything later.
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        // CAP_DAC_OVERRIDE is number 1 and CAP_DAC_READ_SEARCH number 2, so the mask is 2 + 4 = 6
        // and both lie in the first word, data[0]. Both have to go, because either one alone still
        // lets a process read a file of mode 000.
        const __u32 bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        // A process that is not permitted these capabilities, such as one run by an ordinary user,
        // has nothing to set aside.
        if ((data[0].permitted & bits) == 0)
            return false;
        // Only the effective set changes. The permitted set keeps the bits, and that is what
        // allows them to be raised again later. Raising is masked with the permitted set because
        // the kernel refuses an effective capability that is not permitted.
        data[0].effective =
            on ? (data[0].effective | (data[0].permitted & bits)) : (data[0].effective & ~bits);
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QString m_path;
    // Stays false when the constructor had nothing to lower, and the destructor then leaves the
    // thread's capabilities alone.
    bool m_overrideDropped = false;
};
} // namespace

// Each private slot is one test. QtTest calls initTestCase once and init before every test, and
// for a slot with a _data partner before every row of it. What the tests share is the data
// directory and the result log, both emptied by init, and the folder m_sources, which is not. Most
// tests commit, close and open the store again, because only a fresh manager shows what really
// reached the file.
class TestStore : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // Has to run before a test asks for a path, since these names take part in placing the store.
    // The child programs set the same two names, which is how a store written by this process is
    // found by them and the other way round.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        // QTemporaryDir reports a failed creation only through isValid; without this check each
        // test that writes a source file would fail with a less telling message.
        QVERIFY(m_sources.isValid());
    }

    // Gives every test, and every data row, a data location without stores, copies or locks from
    // the one before.
    void init()
    {
        // Several tests write into dataDirectory() or filesDirectory() right after this without
        // making the folder, so they count on asking for the path to create it again.
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        // The log is one object for the whole process. Entries left by an earlier test would upset
        // the tests that count entries or expect none.
        ResultLog::instance().clear();
    }

    // Sends one document through a commit and a second manager and compares field by field. A new
    // field of the document belongs in both halves of this test, or its loss would go unseen.
    void everyFieldSurvivesCommitAndOpen()
    {
        XMLDBManager store;
        store.open(QStringLiteral("Fenwick Joinery"));
        // The ampersand and angle brackets need escaping in XML, and the accented letters need the
        // right encoding, so this one name covers both on the way out and back.
        auto document = makeDocument(QStringLiteral("INV-7"), QStringLiteral("Smith & <Sons> Ünïcode"));
        document->setUuid(QStringLiteral("0b8c3a5e-0000-4000-8000-000000000001"));
        document->setSendError(QStringLiteral("mailbox full"));
        // 1250.4 has no exact binary form. QCOMPARE allows doubles a tiny relative difference, so
        // the test asks for the amount and not for identical bits.
        document->setAmount(1250.4);
        // A status other than the helper's default, so a reader that ignored the stored value
        // would not find the record in the folder asked for below.
        document->setStatus(Document::StatusProcessed);
        store.addDocument(document.get());
        QVERIFY(store.commit());
        QVERIFY(QFile::exists(XMLDBManager::dataDirectory() + QStringLiteral("/Fenwick Joinery")));

        store.close(); // a store is open in one place at a time
        XMLDBManager reopened;
        reopened.open(QStringLiteral("Fenwick Joinery"));
        const QList<Document*> back = reopened.documents(true, Document::StatusProcessed);
        QCOMPARE(back.size(), 1);
        const Document* read = back.first();
        // The documents handed out are children of the manager, and Qt deletes them with it. Test
        // code can therefore drop the list, but must not use the pointers after the manager is
        // gone.
        QCOMPARE(read->parent(), &reopened);
        // uuid() cannot be called through a pointer to const, unlike the other getters used here,
        // hence the cast.
        QCOMPARE(const_cast<Document*>(read)->uuid(), document->uuid());
        QCOMPARE(read->id(), QStringLiteral("INV-7"));
        QCOMPARE(read->identifier(), QStringLiteral("INV-7"));
        QCOMPARE(read->senderName(), QStringLiteral("Smith & <Sons> Ünïcode"));
        QCOMPARE(read->receiverName(), QStringLiteral("Fenwick Joinery"));
        QCOMPARE(read->date(), QDate(2026, 12, 1));
        QCOMPARE(read->inDate(), QDateTime(QDate(2026, 12, 18), QTime(9, 5)));
        QCOMPARE(read->amount(), 1250.4);
        QCOMPARE(read->status(), int(Document::StatusProcessed));
        QVERIFY(read->isReceived());
        QCOMPARE(read->sendError(), QStringLiteral("mailbox full"));
    }

    // A record is recognised by its ID together with its sender, both compared without regard to
    // case. Adding "inv-7" from "ACME" therefore changes the record "INV-7" from "Acme" and does
    // not make a third one.
    void addMatchingIgnoringCaseUpdatesTheRecord()
    {
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        // A record that does not match stands first, so the test also shows that the update
        // reaches the matching record and not simply the first.
        store.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Other")).get());
        store.addDocument(makeDocument(QStringLiteral("INV-7"), QStringLiteral("Acme")).get());
        auto again = makeDocument(QStringLiteral("inv-7"), QStringLiteral("ACME"));
        again->setAmount(99);
        store.addDocument(again.get());
        const QList<Document*> inbox = store.documents(true, Document::StatusPending);
        // Two records and not three, and the matched one has taken over the new spelling of the
        // ID, not only the new amount.
        QCOMPARE(ids(inbox), QStringList({QStringLiteral("INV-1"), QStringLiteral("inv-7")}));
        QCOMPARE(inbox.at(1)->amount(), 99.0);
        QCOMPARE(inbox.at(1)->senderName(), QStringLiteral("ACME"));
    }

    // The ID is known but the sender is not, so no record matches. An update must then neither
    // change the record with the same ID nor add a new one, which is where it differs from
    // addDocument.
    void updateOfUnknownRecordChangesNothing()
    {
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        store.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
        auto stranger = makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme Two"));
        stranger->setAmount(5);
        store.updateDocument(stranger.get());
        const QList<Document*> inbox = store.documents(true, Document::StatusPending);
        QCOMPARE(ids(inbox), QStringList(QStringLiteral("INV-1")));
        QCOMPARE(inbox.first()->senderName(), QStringLiteral("Acme"));
        QCOMPARE(inbox.first()->amount(), 12.5);
    }

    // A folder is a pair of the received flag and the status. The records cover three of the four
    // pairs with 1 and 2, and the fourth must come back empty.
    void foldersSelectExactlyTheirRecords()
    {
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        store.addDocument(makeDocument(QStringLiteral("in"), QStringLiteral("s"), true, 1).get());
        store.addDocument(makeDocument(QStringLiteral("rec"), QStringLiteral("s"), true, 2).get());
        store.addDocument(makeDocument(QStringLiteral("sent"), QStringLiteral("s"), false, 2).get());
        // Added last, after records of other folders, to show that a folder lists its records in
        // the order they were added.
        store.addDocument(makeDocument(QStringLiteral("in2"), QStringLiteral("s"), true, 1).get());
        QCOMPARE(ids(store.documents(true, 1)), QStringList({QStringLiteral("in"), QStringLiteral("in2")}));
        QCOMPARE(ids(store.documents(true, 2)), QStringList(QStringLiteral("rec")));
        QCOMPARE(ids(store.documents(false, 2)), QStringList(QStringLiteral("sent")));
        QVERIFY(store.documents(false, 1).isEmpty());
        // Found in spite of the other case, by the same rule that addDocument uses to match.
        QVERIFY(store.containsDocument(true, 2, QStringLiteral("REC"), QStringLiteral("S")));
        // The same ID and sender in another folder do not count: the record has status 2 and the
        // question is about status 1.
        QVERIFY(!store.containsDocument(true, 1, QStringLiteral("rec"), QStringLiteral("s")));
    }

    // Two records carry one UUID, and the lookup gives the first of them. The result is a new
    // document that the caller may delete itself or leave to the store, its parent.
    void documentByUuidIsTheStoresChildOfTheFirstRecordWithIt()
    {
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        const QString uuid = QStringLiteral("5d1f0e2a-0000-4000-8000-000000000007");
        // The ID also serves as the sender, so the two documents differ in both. With equal ones
        // the second would update the first and only one record would exist.
        for (const QString& id : {QStringLiteral("first"), QStringLiteral("second")}) {
            auto document = makeDocument(id, id, false, Document::StatusProcessed);
            document->setUuid(uuid);
            store.addDocument(document.get());
        }
        // Deleting a QObject child takes it off its parent's list, so owning it here is allowed.
        // It must be declared after the store: locals are destroyed in reverse order, and a store
        // that went first would delete the document before this pointer does.
        const std::unique_ptr<Document> found(store.document(uuid));
        QVERIFY(found);
        QCOMPARE(found->parent(), &store);
        QCOMPARE(found->id(), QStringLiteral("first"));
        QVERIFY(!found->isReceived());
        QCOMPARE(found->status(), int(Document::StatusProcessed));
        // Compared exactly, as removal finds its record.
        QVERIFY(!store.document(uuid.toUpper()));
        // An empty UUID matches nothing.
        QVERIFY(!store.document(QString()));
    }

    // Adding copies the document's files into the store's own folder and points the caller's
    // document at the copies. The files the user supplied stay where they are.
    void addedFilesAreCopiedUnderTheUuid()
    {
        // The upper-case suffix is deliberate: the copy is expected to end in ".pdf", whatever the
        // case of the source's name.
        const QString pdf = m_sources.filePath(QStringLiteral("received.PDF"));
        const QString ubl = m_sources.filePath(QStringLiteral("received.xml"));
        writeFile(pdf, "%PDF-1.4 pretend");
        writeFile(ubl, "<Invoice/>");
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-3"), QStringLiteral("Acme"));
        document->setUuid(QStringLiteral("5f0e7a3c-1111-4222-8333-444455556666"));
        document->setPDFFile(pdf);
        document->setUBLFile(ubl);
        store.addDocument(document.get());

        const QString stem =
            XMLDBManager::filesDirectory() + QStringLiteral("/5f0e7a3c-1111-4222-8333-444455556666");
        // Read from the document that was passed in, not from one the store returned: addDocument
        // replaces the paths in its argument.
        QCOMPARE(document->heldPDFFile(), stem + QStringLiteral(".pdf"));
        QCOMPARE(document->heldUBLFile(), stem + QStringLiteral(".xml"));
        QCOMPARE(readAll(stem + QStringLiteral(".pdf")), QByteArray("%PDF-1.4 pretend"));
        QCOMPARE(readAll(stem + QStringLiteral(".xml")), QByteArray("<Invoice/>"));
        QVERIFY(QFile::exists(pdf));

        // Already adopted: a later update keeps the paths and copies nothing.
        const QList<Document*> stored = store.documents(true, 1);
        QCOMPARE(stored.first()->heldPDFFile(), stem + QStringLiteral(".pdf"));
        stored.first()->setAmount(7);
        store.updateDocument(stored.first());
        QCOMPARE(stored.first()->heldPDFFile(), stem + QStringLiteral(".pdf"));
        QCOMPARE(store.documents(true, 1).first()->heldUBLFile(), stem + QStringLiteral(".xml"));
        // Two files in all, so the update made no second copies. Hidden files are counted because
        // the store's temporary files start with a dot.
        QCOMPARE(QDir(XMLDBManager::filesDirectory()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The copies and their folder are flushed to disk before the new store file takes its name:
    // after a crash a committed record never names a copy that is not there.
    void copiesReachTheDiskBeforeTheStoreNamesThem()
    {
        // The change is made by a child process, whose file calls are recorded, and the test then
        // compares positions in that record. The positions to hold are both copies, then their
        // folder, then the renaming of the store file.
        const QString pdf = m_sources.filePath(QStringLiteral("received.pdf"));
        const QString ubl = m_sources.filePath(QStringLiteral("received.xml"));
        writeFile(pdf, "%PDF-1.4 pretend");
        writeFile(ubl, "<Invoice/>");
        const SyncWatch watch(m_sources.filePath(QStringLiteral("calls.log")));
        QString error;
        QVERIFY2(runStoreTask(watch, {QStringLiteral("add"), ubl, pdf}, QString(), error), qPrintable(error));

        // The comparisons below are of plain text, so the path is taken with its symbolic links
        // resolved.
        const QString files = QFileInfo(XMLDBManager::filesDirectory()).canonicalFilePath();
        // Makes a test for one kind of copy: a file directly in the files folder with the given
        // suffix. The full name cannot be given, because the child sets no UUID on its document.
        // The last argument of a recorded call is taken as the path it concerns.
        const auto copy = [files](const char* suffix) {
            return [files, suffix](const QStringList& call) {
                const QFileInfo file(call.last());
                return file.path() == files && file.fileName().endsWith(QLatin1String(suffix));
            };
        };
        // The renaming onto the name "co" is the moment the commit takes effect. For a rename the
        // last argument is the new name.
        const qsizetype named = watch.indexOf(QStringLiteral("rename"), [](const QStringList& call) {
            return QFileInfo(call.last()).fileName() == QLatin1String("co");
        });
        const QString trace = watch.trace();
        QVERIFY2(named >= 0, qPrintable(trace));
        const qsizetype pdfFlushed = watch.indexOf(QStringLiteral("fdatasync"), copy(".pdf"));
        const qsizetype ublFlushed = watch.indexOf(QStringLiteral("fdatasync"), copy(".xml"));
        const qsizetype folderFlushed = watch.indexOf(
            QStringLiteral("fsync"), [files](const QStringList& call) { return call.last() == files; });
        // A call that was not found gives a negative position, which would count as early enough
        // if only the order were compared, so both parts are needed.
        QVERIFY2(pdfFlushed >= 0 && pdfFlushed < named, qPrintable(trace));
        QVERIFY2(ublFlushed >= 0 && ublFlushed < named, qPrintable(trace));
        // The folder has to be flushed after the later of the two copies. With the copies at 3 and
        // 5 and the renaming at 9, a folder flush at 7 passes, while one at 4 fails, as it came
        // before the second copy was complete.
        QVERIFY2(folderFlushed > std::max(pdfFlushed, ublFlushed) && folderFlushed < named,
                 qPrintable(trace));
    }

    // Unchanged records are copied from the store file read before; a read that fails or ends
    // early there fails the commit, and the last committed store stays as it was.
    void failedCopyFromTheFileReadBeforeFailsTheCommit_data()
    {
        // The first column names the failure that the watching library is to cause, the second the
        // words the error must end with. The text for EIO comes from strerror, so the comparison
        // follows the C library's wording.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read fails") << QStringLiteral("pread") << QString::fromLocal8Bit(std::strerror(EIO));
        QTest::newRow("file ends early") << QStringLiteral("pread-eof") << QStringLiteral("it ended early");
    }

    // Three records are committed, then a child changes the first. The other two are unchanged and
    // have to be copied from the old file, which is the step made to fail here.
    void failedCopyFromTheFileReadBeforeFailsTheCommit()
    {
        QFETCH(QString, call);
        QFETCH(QString, reason);
        {
            // The block ends the manager's life before the child starts. While it was open the
            // child would be refused the store and fail for another reason.
            XMLDBManager store;
            store.open(QStringLiteral("co"));
            for (const char* id : {"INV-1", "INV-2", "INV-3"})
                store.addDocument(makeDocument(QString::fromLatin1(id), QStringLiteral("Acme")).get());
            QVERIFY(store.commit());
        }
        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/co");
        const QByteArray committed = readAll(path);
        const SyncWatch watch(m_sources.filePath(QStringLiteral("calls.log")));
        QString error;
        // The failure is given as the call, a colon and the path, so that only reads of this one
        // file fail and not those of other files the child needs.
        QVERIFY(!runStoreTask(watch, {QStringLiteral("change-first")},
                              call + QLatin1Char(':') + QFileInfo(path).canonicalFilePath(), error));
        QCOMPARE(error,
                 QStringLiteral("The store file read before could not be copied from: %1.").arg(reason));
        // Byte for byte the earlier commit: the failed one may not leave even a partly written
        // store under this name.
        QCOMPARE(readAll(path), committed);
        XMLDBManager reader;
        reader.open(QStringLiteral("co"));
        QCOMPARE(reader.documents(true, 1).size(), 3);
    }

    // The UUID is used to name copies, but it is free text. Whatever it holds, the copy has to
    // land directly in the files folder.
    void hostileUuidCannotPlaceFilesOutside()
    {
        const QString ubl = m_sources.filePath(QStringLiteral("hostile.xml"));
        writeFile(ubl, "<Invoice/>");
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-4"), QStringLiteral("Acme"));
        document->setUuid(QStringLiteral("../../../escaped"));
        document->setUBLFile(ubl);
        store.addDocument(document.get());
        // The name is not pinned, only its place and that no ".." is left in it, so the way of
        // replacing characters may change without breaking this test.
        const QFileInfo copy(document->heldUBLFile());
        QCOMPARE(copy.absolutePath(), XMLDBManager::filesDirectory());
        QVERIFY(copy.exists());
        QVERIFY(!copy.fileName().contains(QLatin1String("..")));
        QVERIFY(!QFile::exists(XMLDBManager::dataDirectory() + QStringLiteral("/../../../escaped.xml")));
    }

    // When a file cannot be copied in, the whole document is refused: no record, no partial copy,
    // and the caller's document still names its source file. Both forms of addDocument are tried,
    // the one that returns the reason and the one that logs it.
    void failedCopyRefusesTheDocument()
    {
        const QString ubl = m_sources.filePath(QStringLiteral("large.xml"));
        // 256 KB against a limit of 64 KB, so a quarter of the file can be written before the
        // failure. That leaves a partial copy which the store has to clear away.
        writeFile(ubl, QByteArray(256 * 1024, 'x'));
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-9"), QStringLiteral("Acme"));
        document->setUuid(QStringLiteral("cut-short"));
        document->setUBLFile(ubl);
        QString error;
        {
            // Writes beyond 64 KB fail, as on a full disk, once the copy has begun.
            const FileSizeLimit limit(64 * 1024);
            QVERIFY(!store.addDocument(document.get(), error));
        }
        QCOMPARE(error, QStringLiteral("%1 could not be copied into the document database: %2.")
                            .arg(ubl, QString::fromLocal8Bit(std::strerror(EFBIG))));
        // The path in the document changes only when the copy has succeeded, so the same document
        // can be added again once there is room, as is tried below.
        QCOMPARE(document->heldUBLFile(), ubl);
        QVERIFY(store.documents(true, 1).isEmpty());
        // Hidden files are included, so a partial copy under a temporary name would show up too.
        QCOMPARE(QDir(XMLDBManager::filesDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The form without an error argument tells the user through the result log.
        {
            const FileSizeLimit limit(64 * 1024);
            store.addDocument(document.get());
        }
        QCOMPARE(ResultLog::instance().entries().size(), 1);
        QCOMPARE(ResultLog::instance().entries().first().kind, int(Halvek::Invoicer::KindError));
        // The log holds HTML, so the same sentence appears there in escaped form.
        QCOMPARE(ResultLog::instance().entries().first().text, error.toHtmlEscaped());
        QVERIFY(store.documents(true, 1).isEmpty());
        // The refusal leaves the store usable. The limit ended with its block, so this commit can
        // write.
        QVERIFY(store.commit());
        store.close();
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        QVERIFY(reopened.documents(true, 1).isEmpty());
    }

    void fullDiskDuringCommitKeepsTheLastCommit_data()
    {
        // The column room is the number of bytes allowed beyond the size of the last committed
        // file. A negative number makes the limit smaller than that file.
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("room");
        // Room for part of the new file: the write fails midway, or only at its very end, when
        // the last bytes would reach the disk as the file is committed. A store that fits in a
        // write buffer fails only there.
        QTest::newRow("midway") << 200 << qint64(-60000);
        // All but the last part fits: the old content plus 10 bytes, while the added record needs
        // far more than that.
        QTest::newRow("at the end") << 200 << qint64(10);
        QTest::newRow("small store, at the end") << 3 << qint64(10);
        QTest::newRow("small store, no room") << 3 << qint64(0);
    }

    // Commits a store, adds one more record and commits under a limit on the file size. The failed
    // commit must change nothing on disk and lose nothing in memory.
    void fullDiskDuringCommitKeepsTheLastCommit()
    {
        QFETCH(int, records);
        QFETCH(qint64, room);
        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/Full Disk");
        XMLDBManager store;
        store.open(QStringLiteral("Full Disk"));
        for (int i = 0; i < records; ++i)
            store.addDocument(makeDocument(QStringLiteral("INV-%1").arg(i), QStringLiteral("Acme")).get());
        QVERIFY(store.commit());
        const QByteArray committed = readAll(path);
        // The rows with 3 records stand for a store that fits in a write buffer, so their file has
        // to stay below 16 KB, or 16384 bytes. The second half of the condition lets the rows with
        // 200 records through.
        QVERIFY(committed.size() < 16 * 1024 || records > 100);

        // Makes the next file longer than the committed one, so that even the rows with 0 or 10
        // bytes of room run out of space.
        store.addDocument(makeDocument(QStringLiteral("INV-LAST"), QStringLiteral("Acme")).get());
        QString error;
        {
            // rlim_t is unsigned, so the sum must not fall below zero: it would turn into a huge
            // limit and no write would fail. With -60000 this needs a committed file of more than
            // 60000 bytes, which is why that row uses 200 records.
            const FileSizeLimit limit(rlim_t(committed.size() + room));
            QVERIFY(!store.commit(error));
        }
        QCOMPARE(error, QStringLiteral("Cannot save %1: cannot write it (%2).")
                            .arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(readAll(path), committed);
        // The store and its lock are all that is left, so the partly written new file was removed
        // as well.
        QCOMPARE(QDir(XMLDBManager::dataDirectory()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("Full Disk"), QStringLiteral("Full Disk.lock")}));
        // The same manager commits again once there is room. The added record was still in memory,
        // so 3 records become 4 and 200 become 201.
        QVERIFY(store.commit());
        store.close();
        XMLDBManager reopened;
        reopened.open(QStringLiteral("Full Disk"));
        QCOMPARE(reopened.documents(true, 1).size(), records + 1);
    }

    // A copy never overwrites what is already in the files folder, whichever record it may belong
    // to. It moves on to a numbered name instead.
    void aFileHoldingTheCopysNameIsNeverReplaced()
    {
        const QString ubl = m_sources.filePath(QStringLiteral("again.xml"));
        writeFile(ubl, "<Invoice>new</Invoice>");
        const QString earlier = XMLDBManager::filesDirectory() + QStringLiteral("/kept.xml");
        writeFile(earlier, "<Invoice>earlier</Invoice>");
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-10"), QStringLiteral("Acme"));
        // With this UUID the copy would be called kept.xml, the name that is already taken, so it
        // becomes kept-2.xml.
        document->setUuid(QStringLiteral("kept"));
        document->setUBLFile(ubl);
        QString error;
        QVERIFY2(store.addDocument(document.get(), error), qPrintable(error));
        QCOMPARE(document->heldUBLFile(), XMLDBManager::filesDirectory() + QStringLiteral("/kept-2.xml"));
        QCOMPARE(readAll(document->heldUBLFile()), QByteArray("<Invoice>new</Invoice>"));
        QCOMPARE(readAll(earlier), QByteArray("<Invoice>earlier</Invoice>"));
        QVERIFY(store.commit());
    }

    // The copies go when a commit without the record succeeds. The user's own files, from which
    // the copies were made, stay.
    void removalDeletesItsCopiesOnce()
    {
        const QString pdf = m_sources.filePath(QStringLiteral("removed.pdf"));
        const QString ubl = m_sources.filePath(QStringLiteral("removed.xml"));
        writeFile(pdf, "%PDF-1.4 pretend");
        writeFile(ubl, "<Invoice/>");
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-5"), QStringLiteral("Acme"));
        document->setPDFFile(pdf);
        document->setUBLFile(ubl);
        store.addDocument(document.get());
        store.addDocument(makeDocument(QStringLiteral("INV-6"), QStringLiteral("Acme")).get());
        // Noted before the removal, so that the later checks do not depend on what the document
        // says after it.
        const QString copiedPdf = document->heldPDFFile();
        const QString copiedUbl = document->heldUBLFile();
        QVERIFY(QFile::exists(copiedPdf) && QFile::exists(copiedUbl));

        store.removeDocument(document.get());
        QCOMPARE(ids(store.documents(true, 1)), QStringList(QStringLiteral("INV-6")));
        // The record is already gone, so the second call finds nothing. It must not take the next
        // record in its place.
        store.removeDocument(document.get());
        QCOMPARE(ids(store.documents(true, 1)), QStringList(QStringLiteral("INV-6")));
        QVERIFY(store.commit());
        QVERIFY(!QFile::exists(copiedPdf));
        QVERIFY(!QFile::exists(copiedUbl));
        QVERIFY(QFile::exists(pdf) && QFile::exists(ubl));
        store.close(); // a store is open in one place at a time
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        QCOMPARE(ids(reopened.documents(true, 1)), QStringList(QStringLiteral("INV-6")));
    }

    // The committed store still names the copies of a removed record until a commit without it
    // succeeds: deleting them earlier loses the document when that commit fails.
    void removalKeepsItsCopiesUntilCommitted()
    {
        // Follows one copy through a removal whose commit fails, a new start of the store, and a
        // second removal whose commit fails first and then succeeds. The copy has to exist up to
        // that last commit.
        const QString pdf = m_sources.filePath(QStringLiteral("kept.pdf"));
        writeFile(pdf, "%PDF-1.4 pretend");
        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/Removal");
        QByteArray committed;
        QString copied;
        {
            XMLDBManager store;
            store.open(QStringLiteral("Removal"));
            auto document = makeDocument(QStringLiteral("INV-7"), QStringLiteral("Acme"));
            document->setPDFFile(pdf);
            store.addDocument(document.get());
            QVERIFY(store.commit());
            committed = readAll(path);
            copied = document->heldPDFFile();

            store.removeDocument(document.get());
            QVERIFY(QFile::exists(copied));
            // With a limit of 0 no file can grow, so every commit fails. Declared last in the
            // block, the limit is lifted before the store is destroyed. The comparison after the
            // block therefore also shows that destroying the store does not write the removal
            // after all.
            const FileSizeLimit limit(0);
            QString error;
            QVERIFY(!store.commit(error));
            QVERIFY(QFile::exists(copied));
            // close commits first, so under the limit it fails as well and says so.
            QVERIFY(!store.close(error));
        }
        QCOMPARE(readAll(path), committed);
        XMLDBManager reopened;
        reopened.open(QStringLiteral("Removal"));
        const QList<Document*> kept = reopened.documents(true, 1);
        QCOMPARE(ids(kept), QStringList(QStringLiteral("INV-7")));
        // The record is back and its copy still has its content, as if the removal had not been
        // asked for.
        QCOMPARE(readAll(kept.first()->heldPDFFile()), QByteArray("%PDF-1.4 pretend"));

        // Removed again, a failed commit and then one that succeeds: the copy goes with the second.
        reopened.removeDocument(kept.first());
        {
            const FileSizeLimit limit(0);
            QVERIFY(!reopened.commit());
        }
        // The second manager also keeps the copy after its own failed commit; the deletion is put
        // off, not forgotten, and happens with the next commit.
        QVERIFY(QFile::exists(copied));
        QVERIFY(reopened.commit());
        QVERIFY(!QFile::exists(copied));
        QCOMPARE(ids(reopened.documents(true, 1)), QStringList());
    }

    // A removal deletes the files a record names only if they lie in the store's own folders. Here
    // the record names a file elsewhere, and that has to survive.
    void removalLeavesFilesOutsideTheDataDirectory()
    {
        // Written by hand: a record naming a file that is not one of the store's copies.
        const QString outside = m_sources.filePath(QStringLiteral("not-ours.xml"));
        writeFile(outside, "precious");
        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/co");
        QByteArray store = readAll(fixture(QStringLiteral("indate-forms-as-written-before.xml")));
        store.replace("<UBLFile></UBLFile>", QByteArray("<UBLFile>" + outside.toUtf8() + "</UBLFile>"));
        writeFile(path, store);
        XMLDBManager probe;
        probe.open(QStringLiteral("co"));
        // Only the UUID is set. That is enough for removeDocument, which finds its record by it
        // and not by ID and sender.
        auto document = std::make_unique<Document>();
        document->setUuid(QStringLiteral("midnight"));
        probe.removeDocument(document.get());
        QCOMPARE(ids(probe.documents(true, 1)), QStringList(QStringLiteral("A-2")));
        QVERIFY(probe.commit());
        QCOMPARE(readAll(outside), QByteArray("precious"));
    }

    void textsXmlCannotCarryAreRefused_data()
    {
        // The element column is used twice: to choose which field of the document gets the text,
        // and as the name that the error message must show.
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::newRow("control character in the sender name")
            << "SenderName" << QStringLiteral("Quarry\u0001Lane Tools");
        QTest::newRow("escape in the identifier") << "Identifier" << QStringLiteral("INV\u001B7");
        QTest::newRow("U+FFFE in the ID") << "ID" << QString(QStringLiteral("INV-") + QChar(0xFFFE));
        QTest::newRow("lone surrogate in the receiver name")
            << "ReceiverName" << QString(QStringLiteral("Fenwick ") + QChar(0xD800));
        // The NUL is made from a QChar because a C string would end at it. The result is a text of
        // two characters, NUL and x.
        QTest::newRow("NUL in the send error") << "SendError" << QString(QChar(0)) + QStringLiteral("x");
        QTest::newRow("control character in the UUID") << "UUID" << QStringLiteral("abc\u0002def");
    }

    // XML 1.0 cannot hold these characters, not even as character references, so writing one would
    // leave a store that cannot be read. The document is refused when it is added, which keeps one
    // bad text from spoiling the commit of all the others.
    void textsXmlCannotCarryAreRefused()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        const QString ubl = m_sources.filePath(QStringLiteral("hostile.xml"));
        writeFile(ubl, "<Invoice/>");
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        store.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
        QVERIFY(store.commit());

        auto hostile = makeDocument(QStringLiteral("INV-2"), QStringLiteral("Acme"));
        // The document also brings a file, to show that the texts are checked before anything is
        // copied.
        hostile->setUBLFile(ubl);
        if (element == QLatin1String("SenderName"))
            hostile->setSenderName(text);
        else if (element == QLatin1String("Identifier"))
            hostile->setIdentifier(text);
        else if (element == QLatin1String("ID"))
            hostile->setId(text);
        else if (element == QLatin1String("ReceiverName"))
            hostile->setReceiverName(text);
        else if (element == QLatin1String("SendError"))
            hostile->setSendError(text);
        else
            hostile->setUuid(text);
        store.addDocument(hostile.get());
        QCOMPARE(ResultLog::instance().entries().size(), 1);
        QCOMPARE(
            ResultLog::instance().entries().first().text,
            QStringLiteral("Its %1 holds a character that the document database cannot store.").arg(element));
        // The path was not replaced, so no copy was taken over into the document.
        QCOMPARE(hostile->heldUBLFile(), ubl);
        // The folder is spelled out from the data location. Listing a folder that does not exist
        // gives an empty list as well, so the check holds whether or not the store has made it.
        QCOMPARE(QDir(dataLocation() + QStringLiteral("/db/files")).entryList(QDir::Files | QDir::Hidden),
                 QStringList());

        // The rest of the batch goes on and is committed.
        store.addDocument(makeDocument(QStringLiteral("INV-3"), QStringLiteral("Acme")).get());
        QVERIFY(store.commit());
        store.close(); // a store is open in one place at a time
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        QCOMPARE(ids(reopened.documents(true, 1)),
                 QStringList({QStringLiteral("INV-1"), QStringLiteral("INV-3")}));
    }

    // A copy the store already holds keeps its path, which is checked once final: each path is
    // named by its own element.
    void heldCopyPathsXmlCannotCarryAreRefused()
    {
        // Both kinds of file are tried, because the message has to name the element of the path
        // that is at fault. The manager lives for one round, so the store can be opened again in
        // the next.
        for (const bool ubl : {true, false}) {
            const QString element = ubl ? QStringLiteral("UBLFile") : QStringLiteral("PDFFile");
            XMLDBManager store;
            store.open(QStringLiteral("co"));
            // The file lies in the store's own folder, so it is adopted where it is and keeps this
            // name with the control character. A file from elsewhere would have been copied under
            // a name made from the UUID.
            const QString held = XMLDBManager::filesDirectory() + QStringLiteral("/held\u0001") +
                                 (ubl ? QStringLiteral(".xml") : QStringLiteral(".pdf"));
            writeFile(held, "held");
            auto document = makeDocument(QStringLiteral("INV-2"), QStringLiteral("Acme"));
            if (ubl)
                document->setUBLFile(held);
            else
                document->setPDFFile(held);
            QString error;
            QVERIFY(!store.addDocument(document.get(), error));
            QCOMPARE(error,
                     QStringLiteral("Its %1 holds a character that the document database cannot store.")
                         .arg(element));
            QVERIFY(store.documents(true, 1).isEmpty());
        }
    }

    // Real invoices repeat UUIDs: templates copied between suppliers, public sample sets.
    void documentsSharingAUuidKeepFilesOfTheirOwn()
    {
        // Two invoices from different senders share a UUID. Each has to get files of its own, so
        // that removing one does not take the other's files with it.
        const QString first = m_sources.filePath(QStringLiteral("quarry.xml"));
        const QString second = m_sources.filePath(QStringLiteral("mill.xml"));
        const QString secondPdf = m_sources.filePath(QStringLiteral("mill.pdf"));
        writeFile(first, "<Invoice>quarry</Invoice>");
        writeFile(second, "<Invoice>mill</Invoice>");
        writeFile(secondPdf, "%PDF-1.4 mill");
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto quarry = makeDocument(QStringLiteral("Q-1"), QStringLiteral("Quarry Lane Tools"));
        quarry->setUuid(QStringLiteral("repeated-template-uuid"));
        quarry->setUBLFile(first);
        auto mill = makeDocument(QStringLiteral("M-1"), QStringLiteral("Mill Road Timber"));
        mill->setUuid(QStringLiteral("repeated-template-uuid"));
        mill->setUBLFile(second);
        mill->setPDFFile(secondPdf);
        store.addDocument(quarry.get());
        store.addDocument(mill.get());
        QVERIFY(ResultLog::instance().entries().isEmpty());
        // The second copy gets another name instead of replacing the first or being refused.
        QVERIFY(quarry->heldUBLFile() != mill->heldUBLFile());
        QCOMPARE(readAll(quarry->heldUBLFile()), QByteArray("<Invoice>quarry</Invoice>"));
        QCOMPARE(readAll(mill->heldUBLFile()), QByteArray("<Invoice>mill</Invoice>"));
        // One document's two copies share their name.
        QCOMPARE(QFileInfo(mill->heldPDFFile()).completeBaseName(),
                 QFileInfo(mill->heldUBLFile()).completeBaseName());

        // Both records carry this UUID, and the one that goes is the first added, with its own
        // file. The checks below show that the other record's files are still in place.
        store.removeDocument(quarry.get());
        QVERIFY(store.commit());
        QVERIFY(!QFile::exists(quarry->heldUBLFile()));
        QCOMPARE(readAll(mill->heldUBLFile()), QByteArray("<Invoice>mill</Invoice>"));
        QCOMPARE(readAll(mill->heldPDFFile()), QByteArray("%PDF-1.4 mill"));
        store.close();
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        const QList<Document*> left = reopened.documents(true, 1);
        QCOMPARE(ids(left), QStringList(QStringLiteral("M-1")));
        QCOMPARE(readAll(left.first()->heldUBLFile()), QByteArray("<Invoice>mill</Invoice>"));
    }

    // Stores written before each document had copies of its own can name one file twice.
    void fileSharedByOlderRecordsStaysWhileOneNamesIt()
    {
        // A shared file may be deleted only when the last record that names it goes. Two removals,
        // each followed by a commit, show the state between and after.
        const QString directory = XMLDBManager::dataDirectory();
        const QString shared = directory + QStringLiteral("/repeated-template-uuid.xml");
        writeFile(shared, "<Invoice>one of two</Invoice>");
        // Records hold full paths, and the data directory of a test run is not known in advance.
        // The fixture therefore has a mark in its place, which is replaced here.
        writeFile(directory + QStringLiteral("/co"),
                  readAll(fixture(QStringLiteral("two-records-sharing-one-copy.xml")))
                      .replace("@DIR@", directory.toUtf8()));
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = std::make_unique<Document>();
        document->setUuid(QStringLiteral("repeated-template-uuid"));
        store.removeDocument(document.get());
        // The first of the two records went, although the UUID fits both: one call removes one
        // record.
        QCOMPARE(ids(store.documents(true, 1)), QStringList(QStringLiteral("M-1")));
        QVERIFY(store.commit());
        QCOMPARE(readAll(shared), QByteArray("<Invoice>one of two</Invoice>"));
        // The same document again now matches the second record, after which nothing names the
        // file any more.
        store.removeDocument(document.get());
        QVERIFY(store.documents(true, 1).isEmpty());
        QVERIFY(store.commit());
        QVERIFY(!QFile::exists(shared));
    }

    void uuidNamingAnotherStoreTouchesNoStore_data()
    {
        // Stores are plain files in the data directory and may carry any ending, so a store can
        // have just the name that a copy made from a UUID would get.
        QTest::addColumn<QString>("otherStore");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("store named like a UBL copy") << "Other.xml" << false;
        QTest::newRow("store named like a PDF copy") << "Other.pdf" << true;
    }

    // The UUID "Other" with the suffix .xml or .pdf gives the name of the other store. Adding and
    // then removing the document must neither overwrite nor delete that store.
    void uuidNamingAnotherStoreTouchesNoStore()
    {
        QFETCH(QString, otherStore);
        QFETCH(bool, pdf);
        {
            // Closed at the end of the block, with its content committed, so that it can be
            // compared now and opened again at the end.
            XMLDBManager other;
            other.open(otherStore);
            other.addDocument(makeDocument(QStringLiteral("KEEP-1"), QStringLiteral("Acme")).get());
            QVERIFY(other.commit());
        }
        const QString otherPath = XMLDBManager::dataDirectory() + QLatin1Char('/') + otherStore;
        const QByteArray otherContent = readAll(otherPath);
        const QString source =
            m_sources.filePath(pdf ? QStringLiteral("named.pdf") : QStringLiteral("named.xml"));
        writeFile(source, "received");

        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-8"), QStringLiteral("Acme"));
        document->setUuid(QStringLiteral("Other"));
        if (pdf)
            document->setPDFFile(source);
        else
            document->setUBLFile(source);
        store.addDocument(document.get());
        const QString copy = pdf ? document->heldPDFFile() : document->heldUBLFile();
        // The copies live in the files folder beside the stores, not among them.
        QVERIFY(copy != otherPath);
        QCOMPARE(readAll(copy), QByteArray("received"));
        store.removeDocument(document.get());
        QVERIFY(store.commit());
        store.close();
        QCOMPARE(readAll(otherPath), otherContent);
        XMLDBManager other;
        other.open(otherStore);
        QCOMPARE(ids(other.documents(true, 1)), QStringList(QStringLiteral("KEEP-1")));
    }

    // "Lies in the data directory" decides what is copied in and what a removal deletes: the
    // data directory itself and its "files" folder, nothing beside them and nothing below.
    void onlyTheStoresOwnFoldersHoldItsCopies_data()
    {
        // The folder is given relative to the data location, where "db" is the data directory. The
        // siblings share the beginning of its name, which catches a check that only compares the
        // start of the path.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("ours");
        QTest::newRow("the data directory") << "db" << true;
        QTest::newRow("its files folder") << "db/files" << true;
        QTest::newRow("sibling db.bak") << "db.bak" << false;
        QTest::newRow("sibling db-old") << "db-old" << false;
        QTest::newRow("sibling files.bak") << "db/files.bak" << false;
        QTest::newRow("subfolder of the data directory") << "db/sub" << false;
        QTest::newRow("subfolder of the files folder") << "db/files/sub" << false;
    }

    // Tries the same rule from both ends. First a document brings the file: in the store's folders
    // it is adopted as it is, elsewhere it is copied. Then a record that names the file is
    // removed: in the store's folders the file is deleted, elsewhere it stays.
    void onlyTheStoresOwnFoldersHoldItsCopies()
    {
        QFETCH(QString, folder);
        QFETCH(bool, ours);
        const QString directory = dataLocation() + QLatin1Char('/') + folder;
        QVERIFY(QDir().mkpath(directory));
        const QString file = directory + QStringLiteral("/placed.xml");
        writeFile(file, "<Invoice>placed</Invoice>");

        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme"));
        document->setUuid(QStringLiteral("adopted"));
        document->setUBLFile(file);
        store.addDocument(document.get());
        // The path stays the same exactly when the folder belongs to the store.
        QCOMPARE(document->heldUBLFile() == file, ours);
        QCOMPARE(readAll(document->heldUBLFile()), QByteArray("<Invoice>placed</Invoice>"));
        // Closing comes first because it commits. Done after the next step, it would write over
        // the store file placed there by hand.
        store.close();

        // A record that names the file itself, as one written by hand would.
        writeFile(XMLDBManager::dataDirectory() + QStringLiteral("/co"),
                  storeWith("<UBLFile></UBLFile>", "<UBLFile>" + file.toUtf8() + "</UBLFile>"));
        XMLDBManager probe;
        probe.open(QStringLiteral("co"));
        auto named = std::make_unique<Document>();
        named->setUuid(QStringLiteral("midnight"));
        probe.removeDocument(named.get());
        QVERIFY(probe.commit());
        // For "db/files" the file is gone after the commit; for "db/files.bak" or "db/files/sub"
        // it is still there.
        QCOMPARE(QFile::exists(file), !ours);
    }

    // A record never names a file relative to where a program happened to run.
    void pathsAreKeptInFull_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("a file of the data directory") << "db";
        QTest::newRow("a file from elsewhere") << "elsewhere";
    }

    // A bare file name is added while its folder is the current one. The stored path must still
    // lead to the file after the program has moved elsewhere.
    void pathsAreKeptInFull()
    {
        QFETCH(QString, folder);
        const QString directory = dataLocation() + QLatin1Char('/') + folder;
        QVERIFY(QDir().mkpath(directory));
        writeFile(directory + QStringLiteral("/relative.xml"), "<Invoice/>");
        const QString before = QDir::currentPath();
        // No check stands between this and the return to the earlier folder, so a failing one
        // cannot leave later tests running in this folder.
        QVERIFY(QDir::setCurrent(directory));
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme"));
        document->setUuid(QStringLiteral("relative"));
        document->setUBLFile(QStringLiteral("relative.xml"));
        store.addDocument(document.get());
        // Done before the path is examined: a relative path would now lead nowhere, and reading
        // the file would fail.
        QVERIFY(QDir::setCurrent(before));
        const QString held = store.documents(true, 1).first()->heldUBLFile();
        QVERIFY2(QFileInfo(held).isAbsolute(), qPrintable(held));
        QCOMPARE(readAll(held), QByteArray("<Invoice/>"));
    }

    // One manager holds the store while another asks for it. The second has to be refused with a
    // message that tells the user where to close it, and must not be able to change the file.
    void secondOpenIsRefusedNamingTheHolder()
    {
        XMLDBManager holder;
        holder.open(QStringLiteral("co"));
        holder.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
        QVERIFY(holder.commit());
        const QString path = holder.databasePath();
        const QByteArray committed = readAll(path);
        // Held for hours by a program left open: age alone never frees the lock.
        QFile lockFile(path + QStringLiteral(".lock"));
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
        lockFile.close();

        XMLDBManager second;
        second.open(QStringLiteral("co"));
        QVERIFY(!second.isOpen());
        QCOMPARE(ResultLog::instance().entries().size(), 1);
        // Path and program name are filled in by one call, so a percent sign in the path is not
        // taken for a later place holder. Process number and host follow. The holder is this very
        // process, so the message has to name the test program itself.
        QCOMPARE(
            ResultLog::instance().entries().first().text,
            QStringLiteral("The document database %1 is in use by %2 (process %3 on %4). Close it there and "
                           "try again.")
                .arg(path, QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                .arg(QCoreApplication::applicationPid())
                .arg(QSysInfo::machineHostName())
                .toHtmlEscaped());
        // The store is not open in this manager, so the added document goes nowhere and the commit
        // reports failure.
        second.addDocument(makeDocument(QStringLiteral("INV-2"), QStringLiteral("Acme")).get());
        QVERIFY(!second.commit());
        second.close();
        QCOMPARE(readAll(path), committed);

        holder.close();
        // A refused manager is not spent: once the holder has closed, the same object can open the
        // store.
        second.open(QStringLiteral("co"));
        QVERIFY(second.isOpen());
        QCOMPARE(ids(second.documents(true, 1)), QStringList(QStringLiteral("INV-1")));
    }

    void storeThatCannotBeOpenedIsLeftAlone_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("permission denied") << false;
        QTest::newRow("a folder where the file belongs") << true;
    }

    // A store that exists but cannot be read must not be treated as new or damaged. Otherwise the
    // next commit would replace it with an almost empty one.
    void storeThatCannotBeOpenedIsLeftAlone()
    {
        QFETCH(bool, folder);
        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/co");
        QByteArray committed;
        if (folder) {
            // A folder under the store's name. It cannot be read as a file, whatever its
            // permissions.
            QVERIFY(QDir().mkpath(path));
        } else {
            XMLDBManager writer;
            writer.open(QStringLiteral("co"));
            writer.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
            // Closing writes the store, so there is content to compare with afterwards.
            writer.close();
            committed = readAll(path);
            QVERIFY(!committed.isEmpty());
        }
        {
            // Only the row about permissions needs this, so it is made on the heap or not at all.
            // It is declared before the store and outlives it; the file becomes readable again
            // when the block ends, in time for the comparison below.
            const std::unique_ptr<Unreadable> unreadable(folder ? nullptr : new Unreadable(path));
            XMLDBManager store;
            store.open(QStringLiteral("co"));
            QVERIFY(!store.isOpen());
            store.addDocument(makeDocument(QStringLiteral("INV-2"), QStringLiteral("Acme")).get());
            QVERIFY(!store.commit());
            store.close();
        }
        const QString reason = folder ? QStringLiteral("The document database %1 is not a file.").arg(path)
                                      : QStringLiteral("The document database %1 cannot be opened: %2.")
                                            .arg(path, QString::fromLocal8Bit(std::strerror(EACCES)));
        // Only the first entry is compared, the one made by open.
        QCOMPARE(ResultLog::instance().entries().first().text, reason.toHtmlEscaped());
        // Nothing but the store itself is left: neither a lock file nor a copy set aside.
        QCOMPARE(QDir(XMLDBManager::dataDirectory())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("co")));
        if (!folder) {
            QCOMPARE(readAll(path), committed);
            XMLDBManager reopened;
            reopened.open(QStringLiteral("co"));
            QCOMPARE(ids(reopened.documents(true, 1)), QStringList(QStringLiteral("INV-1")));
        }
    }

    // What a killed import or commit left is cleared when the store is opened; what a running
    // one is writing stays.
    void abandonedTemporaryFilesAreClearedOnOpen()
    {
        const QString directory = XMLDBManager::dataDirectory();
        const QString files = directory + QStringLiteral("/files");
        QVERIFY(QDir().mkpath(files));
        // The names follow the store's pattern: a leading dot, the target's name, then ".part-"
        // for a copy or ".save-" for a store file, and a random ending. Copies are looked for in
        // the data directory as well as in its files folder.
        const QStringList abandoned = {files + QStringLiteral("/.a.xml.part-AbC123"),
                                       directory + QStringLiteral("/.b.pdf.part-XyZ789"),
                                       directory + QStringLiteral("/.co.save-k3j2m9")};
        // Each is kept for a reason of its own: the first is locked, the second belongs to another
        // store, and the third lacks the leading dot, so it is not one of the program's temporary
        // files. The locked one must stay first, as it is picked by position below.
        const QStringList kept = {files + QStringLiteral("/.busy.xml.part-Run000"),
                                  directory + QStringLiteral("/.other.save-abc123"),
                                  files + QStringLiteral("/not-ours.xml.part-AbC123")};
        for (const QString& path : abandoned + kept)
            writeFile(path, "partial");
        // A copy another process is still writing holds its lock.
        QFile busy(kept.first());
        QVERIFY(busy.open(QIODevice::ReadOnly));
        // flock belongs to the open file and not to the process, so the store meets this lock
        // although it runs in the same process. It holds until busy is closed at the end of the
        // test.
        QCOMPARE(::flock(busy.handle(), LOCK_EX), 0);

        XMLDBManager store;
        store.open(QStringLiteral("co"));
        QVERIFY(store.isOpen());
        for (const QString& path : abandoned)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString& path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    void readOnlyStoreChangesNothing()
    {
        // A fresh home: nothing is made, not even the data directory.
        QVERIFY(QDir(XMLDBManager::dataDirectory()).removeRecursively());
        {
            XMLDBManager store;
            // Set before open, since open is what would otherwise make the directory and the lock.
            store.setReadOnly(true);
            store.open(QStringLiteral("co"));
            // A store that has no file yet opens as an empty one, without an error.
            QVERIFY(store.isOpen());
            QVERIFY(store.documents(true, 1).isEmpty());
            store.close();
        }
        // Asks through dataLocation(), because asking for the data directory itself could create
        // what must not be there.
        QVERIFY(!QFileInfo::exists(dataLocation() + QStringLiteral("/db")));

        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/co");
        {
            XMLDBManager writer;
            writer.open(QStringLiteral("co"));
            writer.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
            writer.close();
        }
        const QByteArray committed = readAll(path);
        XMLDBManager store;
        store.setReadOnly(true);
        store.open(QStringLiteral("co"));
        QCOMPARE(ids(store.documents(true, 1)), QStringList(QStringLiteral("INV-1")));
        // The addition is accepted in memory; it is the commit that refuses. Nothing of it may
        // reach the file, not even through close.
        store.addDocument(makeDocument(QStringLiteral("INV-2"), QStringLiteral("Acme")).get());
        QString error;
        QVERIFY(!store.commit(error));
        QCOMPARE(error, QStringLiteral("The document database co was opened only for reading."));
        store.close();
        QCOMPARE(readAll(path), committed);
        // No lock file either: looking at a store leaves no trace in the directory.
        QCOMPARE(QDir(XMLDBManager::dataDirectory())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("co")));

        // A damaged store is reported, not set aside.
        writeFile(path, readAll(fixture(QStringLiteral("truncated-store.xml"))));
        XMLDBManager looker;
        looker.setReadOnly(true);
        QVERIFY(!looker.open(QStringLiteral("co"), error));
        QCOMPARE(error,
                 QStringLiteral("The document database %1 is damaged and could not be read.").arg(path));
        // A writing manager would have renamed the damaged file and started an empty store. The
        // reader returns the reason and leaves the file under its name.
        QCOMPARE(readAll(path), readAll(fixture(QStringLiteral("truncated-store.xml"))));
        QCOMPARE(QDir(XMLDBManager::dataDirectory())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("co")));
    }

    // A reader keeps a steady view: a commit puts a new file under the store's name, while the
    // reader goes on with the one it opened. A mixture of the two would give records from one
    // state and lookups from another.
    void readOnlyStoreReadsTheFileItOpened()
    {
        // Plays the other process: opens the store, adds the records to what is there and commits
        // by closing. The macro inside returns from the lambda only. It works while the reader is
        // open because a reader takes no lock.
        const auto commitIds = [](const QStringList& ids) {
            XMLDBManager writer;
            writer.open(QStringLiteral("snap"));
            for (const QString& id : ids)
                writer.addDocument(makeDocument(id, QStringLiteral("Acme")).get());
            QString error;
            QVERIFY2(writer.close(error), qPrintable(error));
        };
        commitIds({QStringLiteral("INV-1"), QStringLiteral("INV-2")});
        XMLDBManager looker;
        looker.setReadOnly(true);
        looker.open(QStringLiteral("snap"));
        // Another process commits meanwhile: the look stays with the file it opened.
        commitIds({QStringLiteral("INV-3")});
        // The file now holds three records, but the reader still lists the two it had when it
        // opened.
        QCOMPARE(ids(looker.documents(true, 1)),
                 QStringList({QStringLiteral("INV-1"), QStringLiteral("INV-2")}));
        // The lookup by UUID also comes after the other commit, so it has to find its record in
        // the file opened before and not at a position in the new one.
        const std::unique_ptr<Document> second(looker.document(looker.documents(true, 1).last()->uuid()));
        QVERIFY(second);
        QCOMPARE(second->id(), QStringLiteral("INV-2"));
        QCOMPARE(second->parent(), &looker);

        // A change in memory is seen by what is asked after it, as in a store that writes.
        auto changed = makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme"));
        changed->setAmount(99);
        // Matches the record by ID and sender and changes it in memory; a reader can do this, it
        // just cannot commit.
        looker.updateDocument(changed.get());
        looker.addDocument(makeDocument(QStringLiteral("INV-4"), QStringLiteral("Acme")).get());
        const QList<Document*> seen = looker.documents(true, 1);
        // INV-3 is still absent, although the store was changed in memory: the change is laid over
        // the opened file and does not cause the new one to be read.
        QCOMPARE(ids(seen),
                 QStringList({QStringLiteral("INV-1"), QStringLiteral("INV-2"), QStringLiteral("INV-4")}));
        QCOMPARE(seen.first()->amount(), 99.0);
        looker.close();
    }

    // The binding leaves the fields of a date it cannot read unset; such a date reads as none.
    // The leap-year rows are the calendar's: 1900 and 2100 have no 29 February, 2000 has.
    void datesAsStoredReadAsDatesOrNone_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDate>("expected");
        // Both date elements get the same rows, since either could go wrong by itself.
        for (const QByteArray& element : {QByteArray("Date"), QByteArray("InDate")}) {
            // Starts a row with the element filled in, so each line below adds only the text and
            // the expected date. The return type is written out because the row must be passed on
            // by reference, not copied.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", element.constData(), name) << element;
            };
            row("junk") << QByteArray("junk") << QDate();
            row("empty") << QByteArray() << QDate();
            row("shorter than a date") << QByteArray("2026-3-1") << QDate();
            row("year and month only") << QByteArray("2026-03") << QDate();
            // Exactly ten characters, as long as a real date, so a check of the length alone would
            // let it through.
            row("no separators") << QByteArray("20260301xx") << QDate();
            row("letters for the day") << QByteArray("2026-03-ab") << QDate();
            row("1900-02-29") << QByteArray("1900-02-29") << QDate();
            row("2100-02-29") << QByteArray("2100-02-29") << QDate();
            row("2000-02-29") << QByteArray("2000-02-29") << QDate(2000, 2, 29);
            row("2024-02-29") << QByteArray("2024-02-29") << QDate(2024, 2, 29);
            // Blanks around a date carry no meaning in XML Schema, so this one is a valid date.
            row("surrounded by blanks") << QByteArray("  2026-03-01\n ") << QDate(2026, 3, 1);
        }
    }

    void datesAsStoredReadAsDatesOrNone()
    {
        QFETCH(QByteArray, element);
        QFETCH(QByteArray, text);
        QFETCH(QDate, expected);
        // The text that the fixture holds in the first record. The two have to agree, or the
        // search below finds nothing and the next check stops the test.
        const QByteArray written = element == "Date" ? QByteArray("2026-03-01") : QByteArray("2026-03-02Z");
        const QByteArray open = "<" + element + ">";
        const QByteArray close = "</" + element + ">";
        const QByteArray store = storeWith(open + written + close, open + text + close);
        QVERIFY(!store.isEmpty());
        writeFile(XMLDBManager::dataDirectory() + QStringLiteral("/co"), store);
        XMLDBManager reader;
        reader.open(QStringLiteral("co"));
        const QList<Document*> inbox = reader.documents(true, 1);
        // A date that cannot be read costs the record its date, not its place in the store.
        QCOMPARE(inbox.size(), 2);
        QVERIFY(ResultLog::instance().entries().isEmpty());
        const QDate read = element == "Date" ? inbox.first()->date() : inbox.first()->inDate().date();
        QCOMPARE(read, expected);
        // For the entry date it is not enough that the day is null: date and time together must
        // count as invalid.
        if (expected.isNull() && element == "InDate")
            QVERIFY(!inbox.first()->inDate().isValid());
    }

    // The same dates read by a process under valgrind: a date whose fields the binding left
    // unset reads as none by chance alone, but valgrind sees the unset memory being used.
    void datesThatAreNoDatesUseNoUnsetMemory()
    {
        // Puts a bad date into each of the two Inbox records, the issue date of the first and the
        // entry date of the second, so one slow run covers both.
        QByteArray store = storeWith("<Date>2026-03-01</Date>", "<Date>junk</Date>");
        const qsizetype second = store.indexOf("<InDate>2026-03-02+14:30</InDate>");
        QVERIFY(second > 0);
        // 33 is the length of the element being replaced: 8 for the opening tag, 16 for
        // 2026-03-02+14:30 and 9 for the closing tag.
        store.replace(second, 33, "<InDate>2026-3</InDate>");
        QString output;
        if (const QString skip = readUnderValgrind(store, output); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        // The bad dates show as null while the good date of the same record is still printed. The
        // first entry date was stored with Z, which stands for midnight.
        QCOMPARE(output, QStringLiteral("A-1 null 2026-03-02T00:00:00\nA-2 2026-03-01 null\n"));
    }

    // A status that is no number reads as 0, a status of neither folder, in both readers: the
    // binding's number reading leaves a blank one unset, so it showed as sent or not by chance.
    // The comment makes the store's own reader decline the file, so the binding reads it.
    void statusThatIsNoNumberReadsAsNone_data()
    {
        QTest::addColumn<bool>("throughBinding");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<int>("expected");
        // Every case runs through both readers, which have to agree.
        for (const bool throughBinding : {false, true}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", throughBinding ? "binding" : "own reader", name)
                       << throughBinding;
            };
            row("empty element") << QByteArray("<Status/>") << 0;
            row("no text") << QByteArray("<Status></Status>") << 0;
            row("blanks") << QByteArray("<Status>  </Status>") << 0;
            // A digit after a character that is no digit does not count: the whole text is refused
            // and reads as 0, not as 1.
            row("backquote") << QByteArray("<Status>`1</Status>") << 0;
            row("semicolon") << QByteArray("<Status>;2</Status>") << 0;
            row("sign alone") << QByteArray("<Status>-</Status>") << 0;
            // Blanks around a number are allowed and dropped, in contrast to the row that holds
            // nothing but blanks.
            row("surrounded by blanks") << QByteArray("<Status> 2 </Status>") << 2;
            row("plain") << QByteArray("<Status>2</Status>") << 2;
        }
    }

    void statusThatIsNoNumberReadsAsNone()
    {
        QFETCH(bool, throughBinding);
        QFETCH(QByteArray, element);
        QFETCH(int, expected);
        // Changes the status of A-1, the first record, and leaves the rest of the fixture as it
        // is.
        QByteArray store = storeWith("<Status>1</Status>", element);
        QVERIFY(!store.isEmpty());
        if (throughBinding)
            store.replace("?>\n", "?>\n<!-- kept by hand -->\n");
        writeFile(XMLDBManager::dataDirectory() + QStringLiteral("/co"), store);
        // Twice: a value taken from memory that nothing wrote may differ between reads.
        for (int round = 0; round < 2; ++round) {
            XMLDBManager reader;
            reader.setReadOnly(true);
            QString error;
            QVERIFY2(reader.open(QStringLiteral("co"), error), qPrintable(error));
            // Collects each of the three statuses under which A-1 is listed. An empty element must
            // give exactly "0". A record with a stray value such as 7 would be in none of the
            // folders, and the list would be empty.
            QStringList folders;
            for (const int status : {0, 1, 2}) {
                if (ids(reader.documents(true, status)).contains(QStringLiteral("A-1")))
                    folders << QString::number(status);
            }
            QCOMPARE(folders, QStringList(QString::number(expected)));
        }
    }

    // Under valgrind, which sees a status compared that nothing wrote even when it reads as 0.
    void statusThatIsNoNumberUsesNoUnsetMemory_data()
    {
        QTest::addColumn<bool>("throughBinding");
        QTest::newRow("own reader") << false;
        QTest::newRow("binding") << true;
    }

    void statusThatIsNoNumberUsesNoUnsetMemory()
    {
        QFETCH(bool, throughBinding);
        QByteArray store = storeWith("<Status>1</Status>", "<Status/>");
        // The first record's status is already replaced, so this finds the one of the second Inbox
        // record.
        const qsizetype second = store.indexOf("<Status>1</Status>");
        QVERIFY(second > 0);
        // 18 is the length of the element being replaced: 8 for the opening tag, 1 for the digit
        // and 9 for the closing tag. One record gets an element without text and the other a blank
        // one.
        store.replace(second, 18, "<Status> </Status>");
        if (throughBinding)
            store.replace("?>\n", "?>\n<!-- kept by hand -->\n");
        QString output;
        if (const QString skip = readUnderValgrind(store, output); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        // Both records now have status 0 and have left the Inbox, so the child prints nothing at
        // all.
        QCOMPARE(output, QString());
    }

    // Pinned: the XML declaration, the indentation, the schema location and the lexical forms.
    void writtenFormOfTheStore()
    {
        // Compares a whole store file with a fixture, so an unintended change of the format shows
        // up even when the program can still read its own files.
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-7"), QStringLiteral("Smith & <Sons>"));
        document->setUuid(QStringLiteral("0b8c3a5e-0000-4000-8000-000000000001"));
        document->setAmount(310.25);
        document->setStatus(Document::StatusProcessed);
        store.addDocument(document.get());
        QVERIFY(store.commit());
        // The path of the schema depends on where the program lies, so the fixture holds a mark
        // for it that is filled in here.
        const QByteArray expected = readAll(fixture(QStringLiteral("written-form-one-record.xml")))
                                        .replace("@SCHEMA@", XMLDBManager::schemaPath().toUtf8());
        // Line by line, so a difference shows where it is.
        QCOMPARE(QString::fromUtf8(readAll(store.databasePath())).split(QLatin1Char('\n')),
                 QString::fromUtf8(expected).split(QLatin1Char('\n')));
    }

    void inDateKeepsTheTimeOfDay_data()
    {
        // The file has only a date for this field, so the time of day travels in the place of the
        // time zone. Midnight is Z, and times up to 14:59 are written as they are with a plus
        // sign. From 15:00 on, 12 hours are taken off and the sign is minus: 15:30 becomes -03:30
        // and is read back as 12 + 3 hours and 30 minutes.
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("written");
        QTest::newRow("00:00") << QTime(0, 0) << "2026-12-18Z";
        QTest::newRow("00:45") << QTime(0, 45) << "2026-12-18+00:45";
        QTest::newRow("14:30") << QTime(14, 30) << "2026-12-18+14:30";
        QTest::newRow("14:59") << QTime(14, 59) << "2026-12-18+14:59";
        // The first time on the other side of the change of sign; together with 14:59 above it
        // pins the border.
        QTest::newRow("15:00") << QTime(15, 0) << "2026-12-18-03:00";
        QTest::newRow("15:30") << QTime(15, 30) << "2026-12-18-03:30";
        QTest::newRow("23:59") << QTime(23, 59) << "2026-12-18-11:59";
    }

    void inDateKeepsTheTimeOfDay()
    {
        QFETCH(QTime, time);
        QFETCH(QString, written);
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme"));
        document->setInDate(QDateTime(QDate(2026, 12, 18), time));
        store.addDocument(document.get());
        QVERIFY(store.commit());
        // Checks the text in the file as well as the value read back. Two errors that cancel out,
        // one in writing and one in reading, would pass the second check alone.
        QCOMPARE(inDatesWritten(store.databasePath()), QStringList(written));

        store.close(); // a store is open in one place at a time
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        const QList<Document*> back = reopened.documents(true, 1);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first()->inDate(), QDateTime(QDate(2026, 12, 18), time));
    }

    void inDateDropsSeconds()
    {
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        auto document = makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme"));
        document->setInDate(QDateTime(QDate(2026, 12, 18), QTime(16, 20, 45, 120)));
        store.addDocument(document.get());
        // The seconds are gone already in the store's memory, before any commit, so a document
        // looks the same before and after the store is opened again. 16:20:45.120 becomes 16:20,
        // cut off and not rounded.
        QCOMPARE(store.documents(true, 1).first()->inDate(), QDateTime(QDate(2026, 12, 18), QTime(16, 20)));
    }

    // Stores from earlier use have to keep their meaning. The fixture holds one record for each
    // form in which an entry date may be found.
    void filesWrittenBeforeReadAsBefore()
    {
        QVERIFY(QFile::copy(fixture(QStringLiteral("indate-forms-as-written-before.xml")),
                            XMLDBManager::dataDirectory() + QStringLiteral("/Old Mill")));
        XMLDBManager store;
        store.open(QStringLiteral("Old Mill"));
        // The three folders are joined in this order, and the fixture's records are spread over
        // them so that the result runs from A-1 to A-5.
        QList<Document*> all =
            store.documents(true, 1) + store.documents(true, 2) + store.documents(false, 2);
        QCOMPARE(ids(all), QStringList({QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3"),
                                        QStringLiteral("A-4"), QStringLiteral("A-5")}));
        const QDate day(2026, 3, 2);
        QCOMPARE(all.at(0)->inDate(), QDateTime(day, QTime(0, 0)));
        QCOMPARE(all.at(1)->inDate(), QDateTime(day, QTime(14, 30)));
        QCOMPARE(all.at(2)->inDate(), QDateTime(day, QTime(0, 45)));
        QCOMPARE(all.at(3)->inDate(), QDateTime(day, QTime(0, 0))); // lone "+": the time was lost
        QCOMPARE(all.at(4)->inDate(), QDateTime(day, QTime(0, 0)));
        QCOMPARE(all.at(1)->amount(), 20.5);
        QVERIFY(ResultLog::instance().entries().isEmpty());
    }

    void unreadableStoreIsKeptAside_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("cut short by a crash") << fixture(QStringLiteral("truncated-store.xml"));
        // Stands for a store file of no bytes at all; it needs no fixture.
        QTest::newRow("empty") << QString();
        QTest::newRow("not a store") << fixture(QStringLiteral("not-an-invoice.xml"));
    }

    // A file that is no readable store is renamed, not deleted and not overwritten, so its content
    // can still be rescued. The program goes on with an empty store under the usual name.
    void unreadableStoreIsKeptAside()
    {
        QFETCH(QString, source);
        const QByteArray broken = source.isEmpty() ? QByteArray() : readAll(source);
        const QString directory = XMLDBManager::dataDirectory();
        writeFile(directory + QStringLiteral("/co"), broken);
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        QVERIFY(store.documents(true, 1).isEmpty());
        // The ending of the new name is left open by the pattern; the test needs only that there
        // is exactly one such file.
        const QStringList aside = QDir(directory).entryList({QStringLiteral("co.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(directory + QLatin1Char('/') + aside.first()), broken);
        QVERIFY(!QFile::exists(directory + QStringLiteral("/co")));
        const auto entries = ResultLog::instance().entries();
        QCOMPARE(entries.size(), 1);
        // The message has to give the new name, since this is how the user learns where the old
        // data went.
        QVERIFY(entries.first().text.contains(aside.first()));

        store.addDocument(makeDocument(QStringLiteral("INV-9"), QStringLiteral("Acme")).get());
        QVERIFY(store.commit());
        // Checked again after a commit, which must write a new file and leave the one set aside as
        // it is.
        QCOMPARE(readAll(directory + QLatin1Char('/') + aside.first()), broken);
        store.close(); // a store is open in one place at a time
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        QCOMPARE(ids(reopened.documents(true, 1)), QStringList(QStringLiteral("INV-9")));
    }

    void missingStoreStartsEmptySilently()
    {
        XMLDBManager store;
        // A name without a file is a new store, the normal case at the first start, and so no
        // reason for a message.
        store.open(QStringLiteral("never written"));
        QVERIFY(store.documents(true, 1).isEmpty());
        QVERIFY(ResultLog::instance().entries().isEmpty());
        // Only the lock of the open store; no store file is written before a commit.
        QCOMPARE(QDir(XMLDBManager::dataDirectory()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("never written.lock")));
    }

    void storeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        // True when the name may be used as it is. An ordinary company name must stay readable as
        // a file name.
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("plain") << "Fenwick Joinery, Inc." << true;
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("slash") << "Smith/Sons" << false;
        QTest::newRow("backslash") << "Smith\\Sons" << false;
        QTest::newRow("colon") << "Smith:Sons" << false;
        QTest::newRow("nul") << QString(QStringLiteral("Smith") + QChar(0) + QStringLiteral("Sons")) << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("climbing") << "../../../etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
        // 300 bytes are more than the 255 that a file name may have on Linux.
        QTest::newRow("too long") << QString(300, QLatin1Char('x')) << false;
        // This name is already used in the data directory for the folder that holds the copies.
        QTest::newRow("the copies' folder") << "files" << false;
        // The store "Acme" keeps its lock under this name, so a store called the same would
        // collide with it.
        QTest::newRow("a lock's name") << "Acme.lock" << false;
    }

    void storeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, unchanged);
        const QString mapped = XMLDBManager::storeFileName(name);
        QCOMPARE(mapped == name, unchanged);
        // As the expression reads it, the set holds slash, backslash, colon and NUL.
        QVERIFY(!mapped.contains(QRegularExpression(QStringLiteral("[/\\\\:\\x{0}]"))));
        QVERIFY(mapped != QLatin1String(".") && mapped != QLatin1String("..") && !mapped.isEmpty());
        // Counted in UTF-8 bytes, not characters: the limit is one of the file system, and an
        // accented letter takes more than one byte.
        QVERIFY(mapped.toUtf8().size() <= 255);

        XMLDBManager store;
        store.open(name);
        store.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
        // Goes beyond the mapping itself: a store under each of the names can really be opened and
        // written, and it ends up directly in the data directory.
        QVERIFY(store.commit());
        const QFileInfo file(store.databasePath());
        QCOMPARE(file.absolutePath(), XMLDBManager::dataDirectory());
        QVERIFY(file.isFile());
    }

    // Replacing the characters alone would turn both A/B and A:B into A_B, and two companies would
    // share one store. They must also differ from A_B, which is a proper name itself.
    void distinctUnsafeNamesStayDistinct()
    {
        QVERIFY(XMLDBManager::storeFileName(QStringLiteral("A/B")) !=
                XMLDBManager::storeFileName(QStringLiteral("A:B")));
        QVERIFY(XMLDBManager::storeFileName(QStringLiteral("A/B")) != QLatin1String("A_B"));
        // The mapping has to give the same result each time, or a store would not be found again
        // at the next start.
        QCOMPARE(XMLDBManager::storeFileName(QStringLiteral("A/B")),
                 XMLDBManager::storeFileName(QStringLiteral("A/B")));
    }

    // The calls are tried before the first open and after close. In both states nothing may be
    // kept or written, and commit reports that by returning false.
    void closedStoreDoesNothing()
    {
        XMLDBManager store;
        QVERIFY(!store.commit());
        store.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
        QVERIFY(store.documents(true, 1).isEmpty());
        store.open(QStringLiteral("co"));
        store.addDocument(makeDocument(QStringLiteral("INV-1"), QStringLiteral("Acme")).get());
        store.close();
        QVERIFY(!store.commit());
        QVERIFY(store.documents(true, 1).isEmpty());
        XMLDBManager reopened;
        reopened.open(QStringLiteral("co"));
        QCOMPARE(reopened.documents(true, 1).size(), 1); // close wrote it
    }

    void dataDirectoryThatCannotBeMade()
    {
        // Fetched while the folder can still be made, and used from here on as plain text.
        const QString directory = XMLDBManager::dataDirectory();
        XMLDBManager store;
        store.open(QStringLiteral("co"));
        QVERIFY(QDir(directory).removeRecursively());
        // A file under the folder's name keeps the folder from being made again, whatever the
        // rights of the user running the test.
        writeFile(directory, "a file where the folder belongs");
        QVERIFY(!store.commit());
        XMLDBManager other;
        // This failure is thrown, unlike a refused or unreadable store, which open reports and
        // returns from. Callers of open have to be ready for both.
        try {
            other.open(QStringLiteral("co"));
            QFAIL("open did not throw");
        } catch (const std::exception& error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Halvek: Can't create DB directory."));
        }
        QVERIFY(!other.isOpen());
        // init clears a folder and not a file, so without this the tests that follow could not get
        // their data directory.
        QVERIFY(QFile::remove(directory));
    }

private:
    // Writes store as the store "co" and lists its Inbox through store_read_child under
    // valgrind, which fails the run for any use of memory that nothing wrote. Gives why it
    // cannot run here, or empty with the child's output (a failed run fails the test).
    static QString readUnderValgrind(const QByteArray& store, QString& output)
    {
#ifdef __SANITIZE_ADDRESS__
        Q_UNUSED(store);
        Q_UNUSED(output);
        return QStringLiteral("valgrind cannot run a program built with AddressSanitizer");
#else
        const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
        if (valgrind.isEmpty())
            return QStringLiteral("valgrind is not installed (scripts/setup installs it)");
        // The test run passes the path of the child program in the environment, so the test need
        // not know where it was built.
        const QString reader = qEnvironmentVariable("CORVANA_STORE_READER");
        // QVERIFY contains a plain return, which does not fit a function that returns a QString.
        // Inside this lambda it does. After a failed check the lambda ends, output stays as it
        // was, and the empty reason makes the caller go on instead of skipping.
        [&] {
            QVERIFY2(QFileInfo(reader).isExecutable(), "CORVANA_STORE_READER names no program");
            writeFile(XMLDBManager::dataDirectory() + QStringLiteral("/co"), store);
            QProcess child;
            // Exit code 3 tells an error found by valgrind from the child's own codes, 0, 1 and 2.
            // With --quiet its error output holds little but such reports, which then become the
            // message of the failed test.
            child.start(valgrind, {QStringLiteral("--error-exitcode=3"), QStringLiteral("--quiet"), reader,
                                   QStringLiteral("co")});
            // Two minutes, because a program runs many times slower under valgrind.
            QVERIFY(child.waitForFinished(120000));
            QVERIFY2(child.exitCode() == 0, qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
            output = QString::fromLocal8Bit(child.readAllStandardOutput());
        }();
        return QString();
#endif
    }

    // Runs store_task_child under libsyncwatch; false with the child's reason when it failed.
    static bool runStoreTask(const SyncWatch& watch, const QStringList& arguments, const QString& failure,
                             QString& error)
    {
        QProcess child;
        // An empty failure only records the calls; otherwise it names the call that is to fail and
        // the file concerned.
        child.setProcessEnvironment(watch.environment(failure));
        child.start(qEnvironmentVariable("CORVANA_STORE_TASK"), arguments);
        // Also false when the program could not be started at all. A child that still runs is
        // killed when the QProcess is destroyed on return.
        if (!child.waitForFinished(60000)) {
            error = QStringLiteral("the store child did not finish");
            return false;
        }
        // The child ends its message with a line break, which is trimmed so that callers can
        // compare the exact sentence.
        error = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        // Both parts are needed, since the exit code means nothing after a crash.
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    // Holds the files a user would bring, outside the data directory. It lives as long as the test
    // object and is not cleared between tests, so a test has to write each source file itself and
    // not count on what another left there. The folder is deleted at the end.
    QTemporaryDir m_sources;
};

// Runs the tests with a QCoreApplication and no graphical interface, so no display is needed. The
// class is defined in a .cpp file, so its generated meta-object code has to be included here at
// the end.
QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
