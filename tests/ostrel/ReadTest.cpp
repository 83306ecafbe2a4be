// Reading is safe: what is no UBL invoice is refused with its reason, entity attacks and hostile
// sizes are refused or read within bounds, and Xerces users elsewhere in the process do not
// disturb the library.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ostrel/Invoice.h>
#include <xercesc/util/PlatformUtils.hpp>

using namespace Halvek::Ostrel;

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

private:
    QString m_data;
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

QByteArray nested(int depth)
{
    QByteArray xml = "<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent>";
    xml += QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth);
    return xml + "</ext:ExtensionContent></ext:UBLExtension></ext:UBLExtensions>";
}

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
    QVERIFY(QFile::exists(m_data + QStringLiteral("template-with-extensions.xml")));
    QVERIFY(m_temp.isValid());
}

// Another library of the process initialises and terminates Xerces around each of its parses,
// before and after the first use of this one.
void ReadTest::xercesCycledByOthers()
{
    using XERCES_CPP_NAMESPACE::XMLPlatformUtils;
    const std::string file = QString(m_data + QStringLiteral("template-with-extensions.xml")).toStdString();
    XMLPlatformUtils::Initialize();
    XMLPlatformUtils::Terminate();
    Invoice invoice;
    invoice.Read(file);
    Common::Identifier* id = invoice.getID();
    XMLPlatformUtils::Initialize();
    XMLPlatformUtils::Terminate();
    QCOMPARE(id->getValue(), std::wstring(L"TEMPLATE"));
    invoice.setUUID(Common::Identifier(L"after-terminate"));
    const std::string out = m_temp.filePath(QStringLiteral("cycled.xml")).toStdString();
    invoice.Write(out);
    Invoice back;
    back.Read(out);
    QCOMPARE(back.getUUID()->getValue(), std::wstring(L"after-terminate"));
}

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
    QTest::newRow("credit note") << "credit-note.xml"
                                 << "its root element is CreditNote in the namespace";
    QTest::newRow("order") << "order.xml"
                           << "its root element is Order in the namespace";
    QTest::newRow("Invoice in another namespace")
        << "invoice-in-other-namespace.xml"
        << "its root element Invoice is in the namespace "
           "'urn:oasis:names:specification:ubl:schema:xsd:Invoice-1.0'";
    QTest::newRow("amount") << "amount-not-a-number.xml"
                            << "cbc:PayableAmount: '12,50' is not a decimal number";
    QTest::newRow("date") << "date-not-a-date.xml"
                          << "cbc:IssueDate: '2024-02-30' is not a date";
    QTest::newRow("billion laughs") << "billion-laughs.xml"
                                    << "document type declaration (DTD)";
    QTest::newRow("external entity") << "external-entity.xml"
                                     << "document type declaration (DTD)";
    QTest::newRow("external entity in UTF-16") << "external-entity-utf16.xml"
                                               << "document type declaration (DTD)";
    QTest::newRow("undeclared entity") << "undeclared-entity.xml"
                                       << "secret";
    QTest::newRow("missing file") << "no-such-file.xml"
                                  << "cannot open the file: No such file or directory";
}

void ReadTest::refusesWithReason()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString path = QString(m_data + file);
    const QString message = readError(path.toStdString());
    QVERIFY2(message.startsWith(QStringLiteral("cannot read the invoice ") + path), qPrintable(message));
    QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1String("root:")), "the external file was read");
}

// The prolog scan looks at the first 64 KiB only; behind a longer comment the parser itself
// must still refuse the DTD.
void ReadTest::parserRefusesTheDtdsTheScanMisses()
{
    const QString path = m_temp.filePath(QStringLiteral("late-doctype.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?><!-- " + QByteArray(70 * 1024, 'c') +
               " --><!DOCTYPE Invoice [ <!ENTITY secret SYSTEM \"file:///etc/passwd\"> ]>" + kOpen +
               "<cbc:Note>&secret;</cbc:Note>" + kClose);
    file.close();
    const QString message = readError(path.toStdString());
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
    QTest::newRow("30 MB text node") << note + QByteArray(30 * 1024 * 1024, 'a') + "</cbc:Note>" << QString();
    QTest::newRow("deep nesting") << nested(100000) << "nested deeper than 256 levels";
    QTest::newRow("nesting within the limit") << nested(240) << QString();
}

void ReadTest::hostileSizes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    const QString path = m_temp.filePath(QStringLiteral("hostile.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kOpen + body + kClose);
    file.close();
    const QString message = readError(path.toStdString());
    if (reason.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(reason), qPrintable(message));
}

void ReadTest::manyLines()
{
    QByteArray body;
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
    QCOMPARE(invoice.getInvoiceLine(5000)->getLineExtensionAmount()->getValue(), 1.25);
}

QTEST_GUILESS_MAIN(ReadTest)
#include "ReadTest.moc"
