// A qbXML request file as qbxml-request reads it, answered by the embedded company file (a
// fresh copy of a small company for every input, so that adds do not pile up), and the answer
// decoded again as the link would.
#include "FuzzFile.h"

#include <qbsdk/MsgSetResponse.h>
#include <qbsdk/SdkError.h>
#include <qbsdk/SessionManager.h>

#include <QFile>

#include <cstdint>

namespace {

QByteArray company;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QFile file(QStringLiteral(CORVANA_SOURCE_DIR "/tests/data/qbsdk/small-company.xml"));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    company = file.readAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzScratchPath("-company.xml");
    writeFuzzFile(path, reinterpret_cast<const uint8_t*>(company.constData()), std::size_t(company.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString request;
    QString error;
    if (!QbSdk::decodeDocument(bytes, request, error))
        return 0;
    QString response;
    try {
        QbSdk::SessionManager session;
        session.openConnection(QString(), QStringLiteral("fuzz"));
        session.beginSession(QString::fromStdString(path), QbSdk::SessionManager::DoNotCare);
        response = session.doRequestsFromXMLString(request);
        session.endSession();
        session.closeConnection();
    } catch (const QbSdk::SdkError&) {
        return 0;
    }
    // Our own answer always decodes.
    QbSdk::MsgSetResponse::fromXMLString(response);
    return 0;
}
