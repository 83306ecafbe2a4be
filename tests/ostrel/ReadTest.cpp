// Reading is safe: what is no UBL invoice is refused with its reason, entity attacks and hostile
// sizes are refused or read within bounds, and Xerces users elsewhere in the process do not
// disturb the library.
#include <ostrel/Invoice.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xercesc/util/PlatformUtils.hpp>

using namespace Halvek::Ostrel;

// Runs Invoice::Read over ready-made files and over documents written on the spot, then checks
// either the values read or the text of the ReadError. Most tests write their document into one
// temporary folder, pass its path to readError and look for the row's reason in the returned
// message; an empty reason means the document must be read. The bodies are framed by kOpen and
// kClose, so a row supplies only the part under test. QtTest runs initTestCase first, and the
// paths built from m_data rely on that.
class ReadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void xercesCycledByOthers();
    void refusesWithReason_data();
    void refusesWithReason();
    void parserRefusesTheDtdsTheScanMisses();
    void hostileSizes_data();
    void hostileSizes();
    void manyLines();
    void encodingMatchesTheBytes_data();
    void encodingMatchesTheBytes();
    void leapDays_data();
    void leapDays();

private:
    // Folder of the ready-made input files, ending in a slash so that a file name can be appended
    // directly. Set in initTestCase.
    QString m_data;
    // Shared by all tests and rows. The files in it have fixed names, so each row overwrites the
    // document of the row before.
    QTemporaryDir m_temp;
};

namespace {

const QByteArray kOpen =
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
    "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\" "
    "xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\">"
    "<cbc:ID>H-1</cbc:ID>";
const QByteArray kClose = "</Invoice>";

// The deepest element lies at depth + 4, because the Invoice root and three extension elements
// enclose the x elements. nested(240) thus reaches level 244.
QByteArray nested(int depth)
{
    QByteArray xml = "<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent>";
    xml += QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth);
    return xml + "</ext:ExtensionContent></ext:UBLExtension></ext:UBLExtensions>";
}

// Gives every attribute a name of its own, since a repeated name would make the document
// ill-formed before any count mattered. attributes(2) yields a0="v" a1="v", with a space before
// each.
QByteArray attributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"v\"";
    return text;
}

// Returns the message of the ReadError, or an empty string when the file was read. Any other
// exception leaves the function and fails the test that called it.
QString readError(const std::string& path)
{
    try {
        Invoice invoice;
        invoice.Read(path);
    } catch (const ReadError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

void ReadTest::initTestCase()
{
    m_data = qEnvironmentVariable("CORVANA_TEST_DATA") + QStringLiteral("/ostrel/");
    // With the environment variable unset, m_data would be just "/ostrel/". Checking for one known
    // file stops the run here instead of letting every later test fail for an unrelated reason.
    QVERIFY(QFile::exists(m_data + QStringLiteral("template-with-extensions.xml")));
    QVERIFY(m_temp.isValid());
}

// Another library of the process initialises and terminates Xerces around each of its parses,
// before and after the first use of this one.
void ReadTest::xercesCycledByOthers()
{
    using XERCES_CPP_NAMESPACE::XMLPlatformUtils;
    const std::string file = QString(m_data + QStringLiteral("template-with-extensions.xml")).toStdString();
    // This pair has to run before the process reads its first invoice. QtTest calls the slots in
    // the order of their declaration, so this test must stay the first one after initTestCase.
    XMLPlatformUtils::Initialize();
    XMLPlatformUtils::Terminate();
    Invoice invoice;
    invoice.Read(file);
    // The pointer is taken before the second cycle and used after it, which shows that values
    // already read do not depend on Xerces staying initialised.
    Common::Identifier* id = invoice.getID();
    XMLPlatformUtils::Initialize();
    XMLPlatformUtils::Terminate();
    QCOMPARE(id->getValue(), std::wstring(L"TEMPLATE"));
    // Changing, writing and reading again all happen after the last Terminate. The second Invoice
    // starts empty, so the UUID it reports can only come from the written file.
    invoice.setUUID(Common::Identifier(L"after-terminate"));
    const std::string out = m_temp.filePath(QStringLiteral("cycled.xml")).toStdString();
    invoice.Write(out);
    Invoice back;
    back.Read(out);
    QCOMPARE(back.getUUID()->getValue(), std::wstring(L"after-terminate"));
}

// The reasons are fragments that refusesWithReason looks for without regard to case, so a row
// names only the part of the message that matters.
void ReadTest::refusesWithReason_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not XML") << "not-xml.xml"
                             << "not well-formed XML at line 1";
    QTest::newRow("empty") << "empty.xml"
                           << "the file is empty";
    QTest::newRow("truncated") << "truncated.xml"
                               << "not well-formed XML";
    QTest::newRow("order")
        << "order.xml"
        << "its root element is {urn:oasis:names:specification:ubl:schema:xsd:Order-2}Order";
    // The local name alone is not enough: this root is called Invoice too, and is refused for its
    // namespace.
    QTest::newRow("Invoice in another namespace")
        << "invoice-in-other-namespace.xml"
        << "its root element is {urn:oasis:names:specification:ubl:schema:xsd:Invoice-1.0}Invoice";
    QTest::newRow("amount") << "amount-not-a-number.xml"
                            << "cbc:PayableAmount: '12,50' is not a decimal number";
    // The text has the form of a date, but February 2024 ends on the 29th, so a check of the
    // pattern alone would let it pass.
    QTest::newRow("date") << "date-not-a-date.xml"
                          << "cbc:IssueDate: '2024-02-30' is not a date";
    QTest::newRow("billion laughs") << "billion-laughs.xml"
                                    << "document type declaration (DTD)";
    QTest::newRow("external entity") << "external-entity.xml"
                                     << "document type declaration (DTD)";
    // In UTF-16 each ASCII character takes two bytes, so a search for the declaration as
    // single-byte text would not find it.
    QTest::newRow("external entity in UTF-16") << "external-entity-utf16.xml"
                                               << "document type declaration (DTD)";
    QTest::newRow("undeclared entity") << "undeclared-entity.xml"
                                       << "not well-formed XML at line 4, column 21";
    // The part after the colon is the system's own text for ENOENT in English.
    QTest::newRow("missing file") << "no-such-file.xml"
                                  << "cannot open the file: No such file or directory";
}

void ReadTest::refusesWithReason()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString path = QString(m_data + file);
    const QString message = readError(path.toStdString());
    // An empty message, meaning that the file was read after all, fails here as well.
    QVERIFY2(message.startsWith(QStringLiteral("cannot read the invoice ") + path), qPrintable(message));
    QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
    // The first line of a usual /etc/passwd starts with "root:", so this text in a message would
    // show that an entity had been expanded from it.
    QVERIFY2(!message.contains(QLatin1String("root:")), "the external file was read");
}

// The prolog scan looks at the first 64 KiB only; behind a longer comment the parser itself
// must still refuse the DTD.
void ReadTest::parserRefusesTheDtdsTheScanMisses()
{
    const QString path = m_temp.filePath(QStringLiteral("late-doctype.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The comment is 70 * 1024 = 71,680 bytes long, so the DOCTYPE starts behind the first 65,536
    // bytes. The document is a single line, hence the line number expected below.
    file.write("<?xml version=\"1.0\"?><!-- " + QByteArray(70 * 1024, 'c') +
               " --><!DOCTYPE Invoice [ <!ENTITY secret SYSTEM \"file:///etc/passwd\"> ]>" + kOpen +
               "<cbc:Note>&secret;</cbc:Note>" + kClose);
    file.close();
    const QString message = readError(path.toStdString());
    // The reason differs from the DTD message expected in refusesWithReason_data, which tells a
    // refusal by the parser from one by the scan.
    QVERIFY2(message.contains(QLatin1String("not well-formed XML at line 1")), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1String("root:")), qPrintable(message));
}

void ReadTest::hostileSizes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    const QByteArray note = "<cbc:Note>";
    QTest::newRow("50 MB text node") << note + QByteArray(50 * 1024 * 1024, 'a') + "</cbc:Note>"
                                     << "larger than 32 MiB";
    // 30 MiB plus the frame stays below the 32 MiB limit, so a long text node as such is no ground
    // for refusal.
    QTest::newRow("30 MB text node") << note + QByteArray(30 * 1024 * 1024, 'a') + "</cbc:Note>" << QString();
    QTest::newRow("deep nesting") << nested(100000) << "nested deeper than 256 levels";
    QTest::newRow("nesting within the limit") << nested(240) << QString();
    // The parser's work grows with the square of one element's attributes: 100,000 took minutes.
    QTest::newRow("100,000 attributes") << "<cbc:Note " + attributes(100000) + ">n</cbc:Note>"
                                        << "more than 256 attributes";
    // The smallest count beyond the limit: the names run from a0 to a256.
    QTest::newRow("257 attributes") << "<cbc:Note " + attributes(257) + ">n</cbc:Note>"
                                    << "more than 256 attributes";
    QTest::newRow("attributes within the limit")
        << "<cbc:Note " + attributes(250) + ">n</cbc:Note>" << QString();
    // At 11 bytes each, the elements take about 22 million bytes, which is under 32 MiB. The size
    // limit therefore cannot answer before the element limit does.
    QTest::newRow("2,000,001 elements")
        << QByteArray("<cbc:Note/>").repeated(2000001) << "more than 2000000 elements";
    // There are 251 attributes, but the value of b adds 301 equals signs, 552 in all. Counting the
    // signs without regard to quotes would wrongly exceed 256.
    QTest::newRow("an equals sign in a value is no attribute")
        << "<cbc:Note " + attributes(250) + " b='=" + QByteArray(300, '=') + "'>n</cbc:Note>" << QString();
}

void ReadTest::hostileSizes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    const QString path = m_temp.filePath(QStringLiteral("hostile.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kOpen + body + kClose);
    // The file must be closed before the read, or buffered bytes might not have reached it yet.
    file.close();
    const QString message = readError(path.toStdString());
    // An empty reason turns the check round: the document must then be read without a ReadError.
    if (reason.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(reason), qPrintable(message));
}

void ReadTest::manyLines()
{
    QByteArray body;
    // The IDs count from 1 while getInvoiceLine counts from 0, so index 9999 holds the ID 10000.
    for (int i = 1; i <= 10000; ++i)
        body += "<cac:InvoiceLine><cbc:ID>" + QByteArray::number(i) +
                "</cbc:ID><cbc:LineExtensionAmount currencyID=\"EUR\">1.25</cbc:LineExtensionAmount>"
                "<cac:Item><cbc:Name>thing</cbc:Name></cac:Item></cac:InvoiceLine>\n";
    const QString path = m_temp.filePath(QStringLiteral("lines.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kOpen + body + kClose);
    file.close();

    Invoice invoice;
    invoice.Read(path.toStdString());
    QCOMPARE(invoice.getInvoiceLineCount(), 10000);
    QCOMPARE(invoice.getInvoiceLine(9999)->getID()->getValue(), std::wstring(L"10000"));
    // 1.25 has an exact binary form, so no rounding enters the comparison.
    QCOMPARE(invoice.getInvoiceLine(5000)->getLineExtensionAmount()->getValue(), 1.25);
}

// A declared encoding that the bytes contradict, or bytes that do not decode, are refused: a
// converter that replaces what it cannot map would make invoice numbers that differ one.
void ReadTest::encodingMatchesTheBytes_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("id");
    // Puts the declaration and the ID in as raw bytes without converting either, so that a row can
    // make the label and the bytes disagree. The replacement works on a copy, as kOpen is shared
    // by the other tests.
    const auto invoice = [](const QByteArray& declaration, const QByteArray& id) -> QByteArray {
        QByteArray open = kOpen;
        return declaration + open.replace("<cbc:ID>H-1</cbc:ID>", QByteArray("<cbc:ID>" + id + "</cbc:ID>")) +
               kClose;
    };
    // Writes the little-endian mark and then a zero byte after each input byte. This is correct
    // for ASCII only: the two bytes of a UTF-8 é would become two characters. The zero is built
    // with an explicit length because a "\0" literal would append nothing.
    const auto utf16le = [](const QByteArray& ascii) -> QByteArray {
        QByteArray out("\xFF\xFE", 2);
        for (const char c : ascii)
            out += QByteArray(1, c) + QByteArray(1, '\0');
        return out;
    };
    QTest::newRow("UTF-8 labelled UTF-7")
        << invoice("<?xml version=\"1.0\" encoding=\"UTF-7\"?>", "A\xC3\xA9") << "encoding UTF-7 is not read"
        << QString();
    QTest::newRow("UTF-8 labelled UTF-16")
        << invoice("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "A\xC3\xA9")
        << "declares the encoding UTF-16 but is not written in it" << QString();
    QTest::newRow("Latin-1 undeclared")
        << invoice("<?xml version=\"1.0\"?>", "A\xE9") << "not valid UTF-8" << QString();
    QTest::newRow("Latin-1 labelled UTF-8")
        << invoice("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "A\xE9") << "not valid UTF-8" << QString();
    // These three bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not
    // allow. With no declaration and no mark the document counts as UTF-8.
    QTest::newRow("UTF-8 surrogate") << invoice(QByteArray(), "A\xED\xA0\x80") << "not valid UTF-8"
                                     << QString();
    // The content is plain ASCII and valid in either encoding, so only the mark and the label
    // contradict each other.
    QTest::newRow("byte order mark against the declaration")
        << invoice("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "A")
        << "byte order mark but declares the encoding ISO-8859-1" << QString();
    QTest::newRow("US-ASCII with an 8-bit byte")
        << invoice("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "A\xE9")
        << "declares the encoding US-ASCII but holds other bytes" << QString();
    QTest::newRow("UTF-16 labelled UTF-8")
        << utf16le(invoice("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "A"))
        << "written in UTF-16 but declares the encoding UTF-8" << QString();
    // The single byte E9 is é in Latin-1. The expected ID is the same character written in UTF-8,
    // which shows that the bytes were converted and not copied.
    QTest::newRow("Latin-1 labelled ISO-8859-1")
        << invoice("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "A\xE9") << QString()
        << QString::fromUtf8("A\xC3\xA9");
    // Encoding names are matched without regard to case, and the declaration may use single
    // quotes.
    QTest::newRow("UTF-8 labelled utf-8") << invoice("<?xml version='1.0' encoding='utf-8'?>", "A\xC3\xA9")
                                          << QString() << QString::fromUtf8("A\xC3\xA9");
    QTest::newRow("UTF-16 with its mark")
        << utf16le(invoice("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "A-2")) << QString()
        << QStringLiteral("A-2");
}

void ReadTest::encodingMatchesTheBytes()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    QFETCH(QString, id);
    const QString path = m_temp.filePath(QStringLiteral("encoding.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document);
    file.close();
    // A row with a reason is finished once the message matches; its id column stays empty and is
    // not compared.
    if (!reason.isEmpty()) {
        const QString message = readError(path.toStdString());
        QVERIFY2(message.contains(reason), qPrintable(message));
        return;
    }
    Invoice invoice;
    // No ReadError is caught here, so a refusal of a document that should be read fails the test.
    invoice.Read(path.toStdString());
    QCOMPARE(QString::fromStdWString(invoice.getID()->getValue()), id);
}

// February 29 exists in years divisible by 4, except centuries not divisible by 400; both the
// reader and the Date constructor hold to it.
void ReadTest::leapDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("exists");
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2100") << 2100 << false;
    QTest::newRow("2023") << 2023 << false;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2024") << 2024 << true;
}

void ReadTest::leapDays()
{
    QFETCH(int, year);
    QFETCH(bool, exists);
    const QByteArray date = QByteArray::number(year) + "-02-29";
    const QString path = m_temp.filePath(QStringLiteral("leap.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kOpen + "<cbc:IssueDate>" + date + "</cbc:IssueDate>" + kClose);
    file.close();
    // readError discards the invoice it reads, so the valid years are read a second time below to
    // look at the day.
    const QString message = readError(path.toStdString());
    if (exists) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        Invoice invoice;
        invoice.Read(path.toStdString());
        QCOMPARE(invoice.getIssueDate()->getDay(), 29);
        QCOMPARE(Common::Date(year, 2, 29).getDay(), 29);
    } else {
        QVERIFY2(
            message.contains(QStringLiteral("cbc:IssueDate: '%1' is not a date").arg(QLatin1String(date))),
            qPrintable(message));
        // The constructor reports a bad date with std::invalid_argument, while the reader reports
        // it as a ReadError naming the element. No exception, or one of another type, fails the
        // check.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Common::Date(year, 2, 29));
    }
}

// Supplies a main with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ReadTest)
#include "ReadTest.moc"
