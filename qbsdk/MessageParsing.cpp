/*
 * Reads the text of a request into one Message per child of QBXMLMsgsRq, or throws an SdkError.
 * The size is tested first, then checkMarkup goes over the raw text, then the qbXML version is
 * settled; only after that are elements built. Calls to refuse and fail do not return, so the code
 * after them can rely on the tested condition.
 */
#include "RequestHandling.h"

#include <qbsdk/SdkError.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace QbSdk::detail {

namespace {

const int maxRequestDepth = 16;
const qsizetype maxRequestSize = 64 * 1024 * 1024;
// The link sends one request per message set, a bill with its lines at most a few thousand
// elements; a set of ten thousand queries built an answer of 67 MB.
const qsizetype maxRequestsPerSet = 100;
const qsizetype maxRequestElements = 1'000'000;
// The qbXML versions whose requests this company file answers (its elements are those of 4.0).
const QStringList qbxmlVersions = {QStringLiteral("1.0"), QStringLiteral("1.1"), QStringLiteral("2.0"),
                                   QStringLiteral("2.1"), QStringLiteral("3.0"), QStringLiteral("4.0")};

// The qbXML version of a request: the data of its one <?qbxml version="..."?> before the root.
QString qbxmlVersion(const std::vector<std::pair<QString, QString>>& instructions, QString& why)
{
    // The backreference demands the same quote at both ends: version="4.0" and version='4.0' give
    // 4.0, a mixed pair does not match.
    static const QRegularExpression form(QStringLiteral("^\\s*version\\s*=\\s*([\"'])([^\"']*)\\1\\s*$"));
    QString version;
    int seen = 0;
    for (const auto& [target, data] : instructions) {
        if (target != QLatin1String("qbxml"))
            continue;
        ++seen;
        const QRegularExpressionMatch match = form.match(data);
        // Data that does not match stands in for the version, so that the refusal can quote it.
        version = match.hasMatch() ? match.captured(2) : data;
    }
    if (seen == 0)
        why = QStringLiteral("the request names no qbXML version (<?qbxml version=\"4.0\"?>)");
    else if (seen > 1)
        why = QStringLiteral("the request names its qbXML version more than once");
    else if (!qbxmlVersions.contains(version))
        why = QStringLiteral("the qbXML version \"%1\" is not supported (supported: %2)")
                  .arg(version, qbxmlVersions.join(QStringLiteral(", ")));
    return version;
}

} // namespace

// stopOnError is written only for continueOnError; with the other two values the caller's setting
// stands. messages is appended to, and after a throw it may hold the requests read so far.
void readMessages(const QString& text, bool& stopOnError, std::vector<Message>& messages)
{
    QXmlStreamReader reader(text);
    const auto refuse = [](const QString& why) {
        throw SdkError(SdkError::MalformedRequest,
                       QStringLiteral("The qbXML request cannot be read: %1.").arg(why));
    };
    // A reason given here becomes the reader's error first; an empty one means that the reader
    // already has an error to report.
    const auto fail = [&reader, &refuse](const QString& why) {
        if (!why.isEmpty())
            reader.raiseError(why);
        refuse(readerError(reader));
    };
    if (text.size() > maxRequestSize)
        throw SdkError(SdkError::MalformedRequest, QStringLiteral("The qbXML request is larger than 64 MB."));
    QString why;
    if (!checkMarkup(text, maxAttributesPerElement, maxRequestElements, why))
        refuse(why);
    std::vector<std::pair<QString, QString>> instructions;
    if (!skipToRoot(reader, QStringLiteral("QBXML"), &instructions))
        fail(QString());
    qbxmlVersion(instructions, why);
    if (!why.isEmpty())
        refuse(why);
    bool seen = false;
    while (reader.readNextStartElement()) {
        // A second QBXMLMsgsRq is refused just like a foreign element.
        if (reader.name() != QLatin1String("QBXMLMsgsRq") || seen)
            fail(QStringLiteral("\"%1\" is not expected in QBXML").arg(reader.name()));
        seen = true;
        const QStringView onError = reader.attributes().value(QLatin1String("onError"));
        if (onError == QLatin1String("continueOnError"))
            stopOnError = false;
        else if (onError != QLatin1String("stopOnError") && onError != QLatin1String("rollbackOnError"))
            fail(QStringLiteral("onError=\"%1\" is not one of stopOnError, continueOnError, rollbackOnError")
                     .arg(onError));
        while (reader.readNextStartElement()) {
            if (!reader.name().endsWith(QLatin1String("Rq")))
                fail(QStringLiteral("\"%1\" is not a request").arg(reader.name()));
            // Tested before adding: the hundredth request passes, the next one fails.
            if (qsizetype(messages.size()) >= maxRequestsPerSet)
                fail(QStringLiteral("the message set holds more than %1 requests").arg(maxRequestsPerSet));
            Message message;
            // Has to be read before readSubtree, which moves the reader off the start element.
            message.requestId = reader.attributes().value(QLatin1String("requestID")).toString();
            if (!readSubtree(reader, message.element, maxRequestDepth))
                fail(QString());
            messages.push_back(std::move(message));
        }
    }
    // readNextStartElement also returns false on broken XML, so this comes before the test of
    // seen; otherwise a syntax error would be reported as a missing QBXMLMsgsRq.
    if (reader.hasError())
        fail(QString());
    if (!seen)
        fail(QStringLiteral("there is no QBXMLMsgsRq element"));
    // Comments and processing instructions may follow the root, nothing else.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement ||
            (token == QXmlStreamReader::Characters && !reader.isWhitespace()))
            fail(QStringLiteral("there is content after the QBXML element"));
    }
    // atEnd is true after an error too, so the loop alone does not tell a complete document from a
    // broken one.
    if (reader.hasError())
        fail(QString());
}

} // namespace QbSdk::detail
