// The published unit cases of the rules, read in place: in each case every rule named as an
// error or a warning fires and no rule named as a success does. One table row per rule folder.
#include "TestFiles.h"

#include <QDir>
#include <QtTest>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <set>
#include <verifier/Verifier.h>

using namespace Halvek::Verifier;
namespace xml = XERCES_CPP_NAMESPACE;

// Xerces has to be initialised before a parser is made and terminated after the last one is gone.
// QtTest calls initTestCase() before the first test and cleanupTestCase() after the last, and the
// parsers live only inside runFile().
class RuleCasesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void folder_data();
    void folder();
};

namespace {

// Xerces hands out UTF-16 text. Trimming lets a rule name be compared even if the case file puts
// line breaks or blanks around it.
QString text(const xml::DOMNode* node)
{
    return QString::fromUtf16(node->getTextContent()).trimmed();
}

// Compares the name without its prefix, so the case files may bind any prefix. It needs the
// namespace processing that runFile() turns on.
bool isNamed(const xml::DOMElement* e, const char16_t* name)
{
    return xml::XMLString::equals(e->getLocalName(), name);
}

// The failures of one unit case file, one line each.
QStringList runFile(const QString& path, RuleSet rules)
{
    QStringList failures;
    // The parser owns the document and all its nodes, so the invoice pointers taken below are
    // valid only while this object lives.
    xml::XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setLoadExternalDTD(false);
    parser.parse(QFile::encodeName(path).constData());
    const xml::DOMDocument* document = parser.getDocument();
    if (!document || !document->getDocumentElement())
        return {path + QStringLiteral(": not readable")};
    int number = 0;
    for (const xml::DOMElement* test = document->getDocumentElement()->getFirstElementChild(); test;
         test = test->getNextElementSibling()) {
        if (!isNamed(test, u"test"))
            continue;
        // Counts test elements alone, from 1, so the number in a failure can be found by counting
        // them in the file.
        ++number;
        QStringList expected;
        QStringList successes;
        const xml::DOMElement* invoice = nullptr;
        for (const xml::DOMElement* e = test->getFirstElementChild(); e; e = e->getNextElementSibling()) {
            // The invoice may be of either syntax, so it is recognised by not being the assert
            // element. If there were several such children, the last would be used.
            if (!isNamed(e, u"assert")) {
                invoice = e;
                continue;
            }
            for (const xml::DOMElement* a = e->getFirstElementChild(); a; a = a->getNextElementSibling()) {
                if (isNamed(a, u"error") || isNamed(a, u"warning"))
                    expected << text(a);
                else if (isNamed(a, u"success"))
                    successes << text(a);
            }
        }
        const QString where = QFileInfo(path).fileName() + QStringLiteral(" case ") + QString::number(number);
        // A case with nothing to validate is reported, because skipping it would look like a pass.
        if (!invoice) {
            failures << where + QStringLiteral(": no invoice");
            continue;
        }
        const Report report = validateElement(invoice, rules);
        // A rule may fire at several places in one invoice; here it only matters whether it fired
        // at all.
        std::set<QString> fired;
        for (const Finding& f : report.findings)
            fired.insert(QString::fromStdString(f.rule));
        // Rules named in neither list are ignored: if BR-02 is expected and both BR-02 and BR-03
        // fire, the case passes, unless BR-03 is listed as a success.
        for (const QString& rule : expected)
            if (!fired.count(rule))
                failures << where + QStringLiteral(": %1 did not fire").arg(rule);
        for (const QString& rule : successes)
            if (fired.count(rule))
                failures << where + QStringLiteral(": %1 fired").arg(rule);
    }
    return failures;
}

} // namespace

void RuleCasesTest::initTestCase()
{
    xml::XMLPlatformUtils::Initialize();
}

void RuleCasesTest::cleanupTestCase()
{
    xml::XMLPlatformUtils::Terminate();
}

void RuleCasesTest::folder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("rules");
    const QString root = sharedData(QStringLiteral("corpus/rules"));
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : folders) {
        const RuleSet rules = name.startsWith(QLatin1String("peppol")) ? RuleSet::Peppol : RuleSet::En16931;
        QTest::newRow(qPrintable(name)) << root + QLatin1Char('/') + name << static_cast<int>(rules);
    }
    // Without the shared corpus the row "none" still lets folder() start and reach its skip.
    if (folders.isEmpty())
        QTest::newRow("none") << QString() << 0;
}

void RuleCasesTest::folder()
{
    SKIP_WITHOUT_SHARED(QStringLiteral("corpus/rules"));
    QFETCH(QString, folder);
    QFETCH(int, rules);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // A folder without case files would otherwise pass with nothing checked.
    QVERIFY(!files.isEmpty());
    QStringList failures;
    for (const QString& file : files)
        failures << runFile(folder + QLatin1Char('/') + file, static_cast<RuleSet>(rules));
    QVERIFY2(failures.isEmpty(),
             qPrintable(QString::number(failures.size()) + QStringLiteral(" failures:\n") +
                        failures.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(RuleCasesTest)
#include "RuleCasesTest.moc"
