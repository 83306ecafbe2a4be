// The session manager's call order, company files that cannot be opened, where the company
// file comes from, the sample company as the link needs it, and the qbxml-request program.
#include "TestFiles.h"
#include "TestHome.h"

#include <qbsdk/CompanyFileLocation.h>
#include <qbsdk/SessionManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <set>

using namespace QbSdk;

namespace {

// Names are relative to the qbsdk folder of the test data, so "requests/x.xml" reaches a
// subfolder. An empty name gives that folder itself, which exists; beginSessionRefusesBadFiles()
// has to allow for that.
QString fixture(const QString& name)
{
    return testData(QStringLiteral("qbsdk/") + name);
}

// Turns a throwing call into a value that QCOMPARE can check. A call that returns normally yields
// 0, so a missing refusal shows up as a wrong code. An exception that is not an SdkError passes
// through to the test.
SdkError::Code failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const SdkError& error) {
        return error.code();
    }
    return SdkError::Code(0);
}

// Sends one request set and hands back the records of its first response, so fill should append a
// single request. The session must already be open. A response without detail becomes an empty
// vector, which lets callers loop without a null check.
std::vector<Element> query(SessionManager& session, const std::function<void(MsgSetRequest&)>& fill)
{
    auto set = session.createMsgSetRequest(QStringLiteral("US"), 4, 0);
    fill(*set);
    const MsgSetResponse answer = session.doRequests(*set);
    const Response& response = answer.responseList().at(0);
    // The records are copied out because the answer that owns the response ends with this
    // function.
    return response.detail() ? *response.detail() : std::vector<Element>();
}

// Adds up the lines directly under parent, leaving out those whose item is named exactly
// "Subtotal". Lines of 100, 50, Subtotal 150 and 25 give 175, not 325. sawSubtotal is set but not
// cleared here, so one flag can gather over an invoice and its groups.
double lineAmounts(const Element& parent, bool& sawSubtotal)
{
    double sum = 0;
    for (const Element* line : parent.childrenNamed(u"InvoiceLineRet")) {
        // A line may have no ItemRef; the pointer is tested before its name is read, and such a
        // line counts as an ordinary amount.
        const Element* item = line->child(u"ItemRef");
        if (item && item->value(u"FullName") == QLatin1String("Subtotal"))
            sawSubtotal = true;
        else
            sum += line->value(u"Amount").toDouble();
    }
    return sum;
}

// With CORVANA_APP_DIR unset the path becomes "/qbxml-request". If nothing can be started there,
// runProgram() reports -1 and not an exit code of the program.
QString requestProgram()
{
    return qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/qbxml-request");
}

// A failed check here returns from this helper, not from the test that called it: the failure is
// recorded, but the caller runs on. An existing file is replaced.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

struct ProgramRun
{
    // Stays -1 when the program could not start, crashed or was killed, so a comparison with one
    // of the real exit codes used here, 0, 1 or 2, fails.
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

// Runs qbxml-request; a run that does not end within 20 seconds is killed and fails the test.
ProgramRun runProgram(const QString& company, const QString& request)
{
    QProcess process;
    process.start(requestProgram(), {company, request});
    ProgramRun run;
    // False means a timeout or a failed start. After kill() the second wait lets the process end
    // before its QProcess is destroyed, and the run goes back with no output.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code has a meaning only after a normal exit, so a crash is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.error = process.readAllStandardError();
    return run;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. init() runs before each row
// too, because the environment variable, the stored setting and the default company file outlive a
// single test. The TestHome member is constructed before the first slot runs and lasts as long as
// the test object.
class TestQbSdkSession : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase();
    void init();
    void callsInOrder();
    void beginSessionRefusesBadFiles_data();
    void beginSessionRefusesBadFiles();
    void companyFileLocation();
    void perUserCopyOfTheSample();
    void sampleCompanyServesTheLink();
    void qbxmlRequestProgram();
    void programReadsOnlyRegularFiles_data();
    void programReadsOnlyRegularFiles();
    void programDecodesAsDeclared_data();
    void programDecodesAsDeclared();
    void programFailsOnErrorStatus();
    void twoProgramsAddingVendorsKeepEveryAdd();
};

// The two names come first because QSettings and the AppDataLocation folder are derived from them.
// If the sample is missing the run stops here, as QTest runs no test after a failed
// initTestCase().
void TestQbSdkSession::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    QVERIFY2(QFile::exists(CompanyFileLocation::samplePath()), qPrintable(CompanyFileLocation::samplePath()));
}

// Puts the choice of company file back to its default by clearing the three places that can hold
// one. companyFileLocation() relies on it when it expects configuredPath() to equal defaultPath(),
// and perUserCopyOfTheSample() relies on the old copy being gone.
void TestQbSdkSession::init()
{
    qunsetenv(CompanyFileLocation::environmentVariable());
    CompanyFileLocation::setConfiguredPath(QString());
    QFile::remove(CompanyFileLocation::defaultPath());
}

// Takes one manager through its states (not connected, connected, session open, closed again) and
// makes a call out of turn in each, checking the code it gets. A refused call must leave the state
// as it was, since the next step builds on it.
void TestQbSdkSession::callsInOrder()
{
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.xml"));
    // The session works on a copy, so nothing done here can reach the fixture that other tests
    // share.
    QVERIFY(QFile::copy(fixture(QStringLiteral("small-company.xml")), company));
    SessionManager session;
    QCOMPARE(failureOf([&] { session.beginSession(company, SessionManager::DoNotCare); }),
             SdkError::NotConnected);
    session.authPreferences().setAuthFlags(15);
    session.openConnection(QString(), QStringLiteral("Corvana"));
    QCOMPARE(failureOf([&] { session.openConnection(QString(), QStringLiteral("Corvana")); }),
             SdkError::AlreadyConnected);
    // A connection is enough to create a request set; a session is needed only to send it. The
    // same set is refused here and answered further down, so a refusal does not use it up.
    auto set = session.createMsgSetRequest(QStringLiteral("US"), 4, 0);
    set->appendCompanyQueryRq();
    QCOMPARE(failureOf([&] { session.doRequests(*set); }), SdkError::NoSession);
    // Country and version are checked when the set is created, before anything is sent: US 4.0 is
    // accepted, while CA 4.0 and US 13.0 are refused.
    QCOMPARE(failureOf([&] { session.createMsgSetRequest(QStringLiteral("CA"), 4, 0); }),
             SdkError::UnsupportedVersion);
    QCOMPARE(failureOf([&] { session.createMsgSetRequest(QStringLiteral("US"), 13, 0); }),
             SdkError::UnsupportedVersion);

    session.beginSession(company, SessionManager::DoNotCare);
    QCOMPARE(failureOf([&] { session.beginSession(company, SessionManager::DoNotCare); }),
             SdkError::SessionAlreadyOpen);
    QCOMPARE(session.doRequests(*set).responseList().at(0).statusCode(), 0);
    // This text is well-formed XML, but its element is not part of a request. That is reported as
    // an exception, not as a status code inside an answer.
    QCOMPARE(failureOf([&] { session.doRequestsFromXMLString(QStringLiteral("<QBXML><Oops/></QBXML>")); }),
             SdkError::MalformedRequest);
    // The vendor's name refers to an entity that stands for a local file. The request has to be
    // refused as a whole, so the text of that file cannot become a name in the company file.
    const QString withEntity =
        QStringLiteral("<!DOCTYPE QBXML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><QBXML>"
                       "<QBXMLMsgsRq onError=\"stopOnError\"><VendorAddRq><VendorAdd>"
                       "<Name>&x;</Name></VendorAdd></VendorAddRq></QBXMLMsgsRq></QBXML>");
    QCOMPARE(failureOf([&] { session.doRequestsFromXMLString(withEntity); }), SdkError::MalformedRequest);
    // Called while the session is still open: closing the connection ends the session as well,
    // which is why the later endSession() finds none.
    session.closeConnection();
    QVERIFY(!session.isSessionOpen());
    QVERIFY(!session.isConnected());
    QCOMPARE(failureOf([&] { session.endSession(); }), SdkError::NoSession);
}

void TestQbSdkSession::beginSessionRefusesBadFiles_data()
{
    // An empty file name stands for the temporary folder itself. The codes are stored as int,
    // which QTest can hold and print without a registration of the enum.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");

    QTest::newRow("missing") << "no-such-company.xml" << int(SdkError::CompanyFileMissing)
                             << "does not exist";
    QTest::newRow("a folder") << "" << int(SdkError::CompanyFileUnreadable) << "cannot be read";
    QTest::newRow("cut short") << "truncated-company.xml" << int(SdkError::CompanyFileMalformed)
                               << "is damaged";
    QTest::newRow("external entity") << "company-with-entity.xml" << int(SdkError::CompanyFileMalformed)
                                     << "document type declaration is not accepted";
    QTest::newRow("not records") << "not-records-company.xml" << int(SdkError::CompanyFileMalformed)
                                 << "\"Customer\" is not a record";
    QTest::newRow("Latin-1 bytes in a UTF-8 file")
        << "company-in-latin1-without-declaring-it.xml" << int(SdkError::CompanyFileMalformed)
        << "not valid UTF-8";
    // The message names 32 as the limit, so 33 is the smallest count that must be refused.
    QTest::newRow("33 attributes") << "company-with-33-attributes-on-a-record.xml"
                                   << int(SdkError::CompanyFileMalformed) << "more than 32 attributes";
}

// A refused company file must stay exactly as it was: the same bytes afterwards, and no file made
// where there was none. The error must carry the right code, say what is wrong and name the path.
void TestQbSdkSession::beginSessionRefusesBadFiles()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = file.isEmpty() ? dir.path() : dir.filePath(file);
    // The test for an empty name is needed because fixture() then gives an existing folder, which
    // QFile::copy() cannot copy. A name without a fixture is left uncopied and so becomes the
    // missing file.
    if (QFile::exists(fixture(file)) && !file.isEmpty())
        QVERIFY(QFile::copy(fixture(file), path));
    const QByteArray before = readAll(path);
    {
        // The inner block destroys the manager before the file is read again, so whatever happens
        // at its end is covered by the comparison too.
        SessionManager session;
        session.openConnection(QString(), QStringLiteral("Corvana"));
        try {
            session.beginSession(path, SessionManager::DoNotCare);
            QFAIL("the session began");
        } catch (const SdkError& error) {
            QCOMPARE(int(error.code()), code);
            QVERIFY2(error.description().contains(says), qPrintable(error.description()));
            QVERIFY2(error.description().contains(QDir::toNativeSeparators(path)),
                     qPrintable(error.description()));
        }
        QVERIFY(!session.isSessionOpen());
    }
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFile::exists(path), file != QLatin1String("no-such-company.xml"));
}

// Checks the order of the sources by adding them one at a time: first the default path, then the
// stored setting over it, then the environment variable over both.
void TestQbSdkSession::companyFileLocation()
{
    // The slash at the end of the prefix makes sure the file lies inside the data folder, not
    // beside it in a folder whose name merely begins the same way.
    QVERIFY(CompanyFileLocation::defaultPath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')));
    QVERIFY(CompanyFileLocation::defaultPath().contains(QLatin1String("Corvana")));
    QCOMPARE(CompanyFileLocation::configuredPath(), CompanyFileLocation::defaultPath());

    CompanyFileLocation::setConfiguredPath(QStringLiteral("/data/books/company.xml"));
    // Read through a QSettings of its own, which pins down the key under which the path is stored.
    QCOMPARE(QSettings().value(QStringLiteral("QBSdk/CompanyFile")).toString(),
             QStringLiteral("/data/books/company.xml"));
    QCOMPARE(CompanyFileLocation::configuredPath(), QStringLiteral("/data/books/company.xml"));
    qputenv(CompanyFileLocation::environmentVariable(), "/tmp/test-company.xml");
    QCOMPARE(CompanyFileLocation::configuredPath(), QStringLiteral("/tmp/test-company.xml"));
    // A configured file is never made up: a missing one is the session's error to report.
    QCOMPARE(CompanyFileLocation::resolve(), QStringLiteral("/tmp/test-company.xml"));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/test-company.xml")));
}

void TestQbSdkSession::perUserCopyOfTheSample()
{
    // init() has removed the copy, so this call has to make it: with nothing configured, resolve()
    // creates the file at the default path as well as naming it.
    const QString path = CompanyFileLocation::resolve();
    QCOMPARE(path, CompanyFileLocation::defaultPath());
    QVERIFY(QFile::exists(path));

    SessionManager session;
    session.openConnection(QString(), QStringLiteral("Corvana"));
    // An empty name leaves the choice of the company file to the session.
    session.beginSession(QString(), SessionManager::DoNotCare);
    const std::vector<Element> invoices = query(session, [](MsgSetRequest& set) {
        set.appendInvoiceQueryRq().includeRetElementList().add(QStringLiteral("TxnDate"));
    });
    session.endSession();
    // A default QDate is invalid and sorts before every valid date, so the first invoice replaces
    // it. Without invoices it stays invalid and the comparison with today fails.
    QDate newest;
    for (const Element& invoice : invoices)
        newest = qMax(newest, fromOleDate(invoice.dateValue(u"TxnDate")));
    QCOMPARE(newest, QDate::currentDate());

    // Made once: changes to the copy survive the next session.
    QFile file(path);
    // XML allows a comment after the root element. The file still opens, but its bytes now differ
    // from a fresh copy, so making the copy again would be noticed.
    QVERIFY(file.open(QIODevice::Append));
    file.write("<!-- kept -->\n");
    file.close();
    const QByteArray changed = readAll(path);
    session.beginSession(QString(), SessionManager::DoNotCare);
    session.endSession();
    QCOMPARE(readAll(path), changed);
}

// Opens the sample itself, not a copy, and sends nothing but queries. The checks ask that each
// case the link has to handle occurs at least once, so a change to the sample cannot quietly drop
// one.
void TestQbSdkSession::sampleCompanyServesTheLink()
{
    SessionManager session;
    session.openConnection(QString(), QStringLiteral("Corvana"));
    session.beginSession(CompanyFileLocation::samplePath(), SessionManager::DoNotCare);

    const std::vector<Element> company =
        query(session, [](MsgSetRequest& set) { set.appendCompanyQueryRq(); });
    QCOMPARE(company.size(), size_t(1));
    for (const char* name : {"CompanyName", "LegalCompanyName", "Address", "LegalAddress",
                             "CompanyAddressForCustomer", "Phone", "Fax", "Email", "CompanyWebSite", "EIN"})
        QVERIFY2(company.front().has(QString::fromLatin1(name)), name);

    const std::vector<Element> customers =
        query(session, [](MsgSetRequest& set) { set.appendCustomerQueryRq(); });
    QVERIFY(customers.size() >= 12);
    bool withoutCompanyName = false;
    bool threeLevels = false;
    for (const Element& customer : customers) {
        withoutCompanyName = withoutCompanyName || !customer.has(u"CompanyName");
        // Sublevel counts from 0 at the top, so 2 is the third level.
        threeLevels = threeLevels || customer.value(u"Sublevel") == QLatin1String("2");
        QVERIFY2(customer.value(u"Email").endsWith(QLatin1String("example.com")),
                 qPrintable(customer.value(u"Email")));
    }
    QVERIFY(withoutCompanyName);
    QVERIFY(threeLevels);

    // A set drops repeated values, so the comparison asks that both values occur and no third one
    // does, whatever the number of codes.
    std::set<QString> taxable;
    for (const Element& code : query(session, [](MsgSetRequest& set) { set.appendSalesTaxCodeQueryRq(); }))
        taxable.insert(code.value(u"IsTaxable"));
    QCOMPARE(taxable, (std::set<QString>{QStringLiteral("false"), QStringLiteral("true")}));

    std::set<QString> kinds;
    for (const Element& item : query(session, [](MsgSetRequest& set) { set.appendItemQueryRq(); })) {
        // Counts different element names, which are kinds of item; several items of one kind add
        // one entry.
        kinds.insert(item.name());
        if (item.name() == QLatin1String("ItemInventoryRet")) {
            QVERIFY(item.has(u"IncomeAccountRef"));
            QVERIFY(item.has(u"COGSAccountRef"));
            QVERIFY(item.has(u"AssetAccountRef"));
        }
    }
    QCOMPARE(kinds.size(), size_t(12));

    bool vendorWithCompany = false;
    bool vendorWithout = false;
    for (const Element& vendor : query(session, [](MsgSetRequest& set) { set.appendVendorQueryRq(); }))
        (vendor.has(u"CompanyName") ? vendorWithCompany : vendorWithout) = true;
    QVERIFY(vendorWithCompany && vendorWithout);

    const std::vector<Element> invoices =
        query(session, [](MsgSetRequest& set) { set.appendInvoiceQueryRq().setIncludeLineItems(true); });
    QVERIFY(invoices.size() >= 30);
    int withoutRefNumber = 0;
    int groups = 0;
    int subtotals = 0;
    int taxed = 0;
    // The two ends start differently: today can only be lowered by qMin(), while the invalid date
    // gives way to the first invoice.
    QDate oldest = QDate::currentDate();
    QDate newest;
    for (const Element& invoice : invoices) {
        withoutRefNumber += invoice.has(u"RefNumber") ? 0 : 1;
        const QDate day = fromOleDate(invoice.dateValue(u"TxnDate"));
        oldest = qMin(oldest, day);
        newest = qMax(newest, day);
        taxed += invoice.has(u"ItemSalesTaxRef") && invoice.has(u"SalesTaxPercentage") ? 1 : 0;
        // Declared anew for each invoice and shared with its groups, so an invoice counts once in
        // subtotals however many such lines it has.
        bool sawSubtotal = false;
        double sum = lineAmounts(invoice, sawSubtotal);
        for (const Element* group : invoice.childrenNamed(u"InvoiceLineGroupRet")) {
            ++groups;
            const double inGroup = lineAmounts(*group, sawSubtotal);
            // Sums of doubles carry small errors, so both sides are compared as text with two
            // decimals: 0.1 + 0.2 becomes "0.30". A group must match its own total before it joins
            // the invoice's sum.
            QCOMPARE(QString::number(inGroup, 'f', 2), group->value(u"TotalAmount"));
            sum += inGroup;
        }
        subtotals += sawSubtotal ? 1 : 0;
        // Subtotal lines show a running sum and take no part in the total.
        QCOMPARE(QString::number(sum, 'f', 2), invoice.value(u"Subtotal"));
    }
    // An invoice without a number would go out under the template's placeholder; that case
    // belongs to the test fixtures, not to what users are shown.
    QCOMPARE(withoutRefNumber, 0);
    QVERIFY(groups > 0);
    QVERIFY(subtotals > 0);
    QVERIFY(taxed > 0);
    QVERIFY(oldest.daysTo(newest) <= 62);
}

void TestQbSdkSession::qbxmlRequestProgram()
{
    QTemporaryDir dir;
    const QString request = dir.filePath(QStringLiteral("invoices.xml"));
    QFile file(request);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "<?xml version=\"1.0\"?>\n<?qbxml version=\"4.0\"?>\n<QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
        "<InvoiceQueryRq requestID=\"1\"><IncludeLineItems>true</IncludeLineItems></InvoiceQueryRq>"
        "</QBXMLMsgsRq></QBXML>\n");
    // Closed before the program starts, so the buffered text is in the file when the other process
    // reads it.
    file.close();
    const QString program = qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/qbxml-request");

    QProcess run;
    run.start(program, {CompanyFileLocation::samplePath(), request});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const MsgSetResponse answer =
        MsgSetResponse::fromXMLString(QString::fromUtf8(run.readAllStandardOutput()));
    const Response& invoices = answer.responseList().at(0);
    QCOMPARE(invoices.type(), ResponseType::InvoiceQueryRs);
    // Counts the opening tags in the raw bytes, without the SDK's parser. The query has no filter,
    // so it must return exactly that many invoices.
    const int inFile = int(readAll(CompanyFileLocation::samplePath()).count("<InvoiceRet>"));
    QCOMPARE(int(invoices.detail()->size()), inFile);
    for (const Element& invoice : *invoices.detail())
        QVERIFY(invoice.has(u"InvoiceLineRet") || invoice.has(u"InvoiceLineGroupRet"));

    // The QProcess can be started again because its first run has ended. A missing company file
    // gives exit code 2 and must not be created on the way.
    run.start(program, {dir.filePath(QStringLiteral("missing.xml")), request});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 2);
    QVERIFY(run.readAllStandardError().contains("does not exist"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.xml"))));
}

// A FIFO would block the read for ever and /dev/zero never end: only regular files are read.
void TestQbSdkSession::programReadsOnlyRegularFiles_data()
{
    // The first two columns hold keywords, which place() in the test turns into files. A value it
    // does not know, such as /dev/zero, is used as the path itself.
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("says");
    QTest::newRow("FIFO as company file") << "fifo"
                                          << "request"
                                          << "is not a regular file";
    QTest::newRow("/dev/zero as company file") << "/dev/zero"
                                               << "request"
                                               << "is not a regular file";
    QTest::newRow("FIFO as request") << "company"
                                     << "fifo"
                                     << "not a regular file";
    QTest::newRow("/dev/zero as request") << "company"
                                          << "/dev/zero"
                                          << "not a regular file";
    QTest::newRow("a folder as request") << "company"
                                         << "folder"
                                         << "not a regular file";
    QTest::newRow("request over 64 MB") << "company"
                                        << "large"
                                        << "larger than 64 MB";
}

void TestQbSdkSession::programReadsOnlyRegularFiles()
{
    QFETCH(QString, company);
    QFETCH(QString, request);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const auto place = [&](const QString& kind) {
        const QString path = dir.filePath(kind);
        if (kind == QLatin1String("fifo"))
            QProcess::execute(QStringLiteral("mkfifo"), {path});
        else if (kind == QLatin1String("folder"))
            QDir().mkpath(path);
        else if (kind == QLatin1String("company"))
            QFile::copy(fixture(QStringLiteral("small-company.xml")), path);
        else if (kind == QLatin1String("request"))
            QFile::copy(fixture(QStringLiteral("requests/every-query-kind.xml")), path);
        else if (kind == QLatin1String("large")) {
            QFile large(path);
            // Setting the size is enough, no data has to be written: 65 * 1024 * 1024 is
            // 68,157,440 bytes, one megabyte above the limit of 67,108,864.
            if (large.open(QIODevice::WriteOnly))
                large.resize(65 * 1024 * 1024);
        } else
            return kind;
        return path;
    };
    // If the program did block on a FIFO, the time limit in runProgram() would end it with -1,
    // which is not the expected 2.
    const ProgramRun run = runProgram(place(company), place(request));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.error.contains(says.toUtf8()), run.error.constData());
}

// The request is decoded as its declaration says; bytes that do not decode, or a declaration that
// they contradict, are refused instead of turning into replacement characters.
void TestQbSdkSession::programDecodesAsDeclared_data()
{
    // The request is a byte array, not a QString, because the rows differ in exactly how the same
    // letters are stored.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // The body is UTF-8, with the accented letter as the two bytes C3 A9. The hex escape ends at
    // the "<"; a hex digit right after it would be taken into the escape.
    const QByteArray body = "<?qbxml version=\"4.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
                            "<VendorAddRq><VendorAdd><Name>Caf\xC3\xA9</Name></VendorAdd></VendorAddRq>"
                            "</QBXMLMsgsRq></QBXML>";
    QTest::newRow("UTF-8 labelled UTF-7")
        << "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + body << 2 << "encoding \"UTF-7\" is not read";
    QTest::newRow("UTF-8 labelled UTF-16") << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body << 2
                                           << "declares the encoding \"UTF-16\" but is not written in it";
    QByteArray latin1 = body;
    // One byte E9 replaces the pair. In UTF-8 it would open a sequence of three bytes, but "<"
    // follows, so the text does not decode.
    latin1.replace("\xC3\xA9", "\xE9");
    QTest::newRow("Latin-1 undeclared") << "<?xml version=\"1.0\"?>" + latin1 << 2 << "not valid UTF-8";
    QTest::newRow("UTF-8") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body << 0 << QString();
}

void TestQbSdkSession::programDecodesAsDeclared()
{
    QFETCH(QByteArray, request);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.xml"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("small-company.xml")), company));
    writeFile(dir.filePath(QStringLiteral("request.xml")), request);
    const ProgramRun run = runProgram(company, dir.filePath(QStringLiteral("request.xml")));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.error.contains(says.toUtf8()), run.error.constData());
    // Ties the file to the exit code: the vendor is stored when the program ends with 0 and is
    // absent when the request was refused.
    QCOMPARE(readAll(company).contains("<Name>Caf\xC3\xA9</Name>"), exitCode == 0);
}

void TestQbSdkSession::programFailsOnErrorStatus()
{
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.xml"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("small-company.xml")), company));
    // Two names that differ only in an accent, in a request written in Latin-1.
    ProgramRun run =
        runProgram(company, fixture(QStringLiteral("requests/latin1-names-differing-in-an-accent.xml")));
    QCOMPARE(run.exitCode, 0);
    // The request is in Latin-1 but the company file holds UTF-8: E9 arrives as C3 A9 and E8 as C3
    // A8. The two names stay distinct, so neither add is refused as a duplicate.
    QVERIFY(readAll(company).contains("<Name>Caf\xC3\xA9 Verde</Name>"));
    QVERIFY(readAll(company).contains("<Name>Caf\xC3\xA8 Verde</Name>"));

    // The second add's name is in use: status 3100, severity Error.
    run = runProgram(company, fixture(QStringLiteral("requests/vendor-name-in-use.xml")));
    QCOMPARE(run.exitCode, 1);
    // The answer is printed in full although the exit code is 1: the first response has status 0,
    // the second carries the error.
    const MsgSetResponse answer = MsgSetResponse::fromXMLString(QString::fromUtf8(run.output));
    QCOMPARE(answer.responseList().at(0).statusCode(), 0);
    QCOMPARE(answer.responseList().at(1).statusCode(), 3100);
    QVERIFY(readAll(company).contains("<Name>Gravel Works</Name>"));
}

// Each add reads the file again under its lock: two processes adding at once lose nothing.
void TestQbSdkSession::twoProgramsAddingVendorsKeepEveryAdd()
{
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.xml"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("small-company.xml")), company));
    const int before = int(readAll(company).count("<VendorRet>"));
    constexpr int adds = 40;
    std::vector<std::unique_ptr<QProcess>> runs;
    // Both programs are started in this loop and awaited in the next one, so that their adds
    // overlap in time.
    for (const char* who : {"first", "second"}) {
        QByteArray request = "<?xml version=\"1.0\"?><?qbxml version=\"4.0\"?><QBXML>"
                             "<QBXMLMsgsRq onError=\"continueOnError\">";
        for (int i = 0; i < adds; ++i)
            request += "<VendorAddRq><VendorAdd><Name>" + QByteArray(who) + " " + QByteArray::number(i) +
                       "</Name></VendorAdd></VendorAddRq>";
        request += "</QBXMLMsgsRq></QBXML>";
        const QString path = dir.filePath(QLatin1String(who) + QStringLiteral(".xml"));
        writeFile(path, request);
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(requestProgram(), {company, path});
    }
    for (const auto& run : runs) {
        QVERIFY(run->waitForFinished(60000));
        QCOMPARE(run->exitCode(), 0);
    }
    const QByteArray after = readAll(company);
    // Two times 40 adds must leave 80 more vendors than the fixture had.
    QCOMPARE(int(after.count("<VendorRet>")), before + 2 * adds);
    for (const char* who : {"first", "second"}) {
        for (int i = 0; i < adds; ++i) {
            // The closing tag belongs to the search: without it "first 1" would also match "first
            // 10" to "first 19".
            const QByteArray name = "<Name>" + QByteArray(who) + " " + QByteArray::number(i) + "</Name>";
            QVERIFY2(after.count(name) == 1, name.constData());
        }
    }
    QVERIFY(!QFile::exists(company + QStringLiteral(".lock")));
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQbSdkSession)
#include "test_qbsdk_session.moc"
