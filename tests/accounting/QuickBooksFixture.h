#pragma once

#include "TestFiles.h"
#include "accounting/QBConnection.h"

#include <qbsdk/CompanyFileProcessor.h>
#include <qbsdk/SessionManager.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace Halvek::Invoicer::Testing {

// The value of a column of the running test's data row, where QFETCH cannot stand.
template <typename T> T column(const char* name)
{
    return *static_cast<T*>(QTest::qData(name, ::qMetaTypeId<T>()));
}

// A company file of our own in a temporary folder: a fixture of tests/data/accounting with
// records added, or records alone.
class CompanyCopy
{
public:
    static CompanyCopy fromRecords(const QString& records)
    {
        CompanyCopy copy;
        copy.write(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CompanyFile>\n%1\n</CompanyFile>\n")
                .arg(records));
        return copy;
    }

    static CompanyCopy fromFixture(const QString& name, const QString& addedRecords = QString())
    {
        QString text = QString::fromUtf8(readAll(testData(QStringLiteral("accounting/") + name)));
        text.replace(QLatin1String("</CompanyFile>"), addedRecords + QLatin1String("\n</CompanyFile>"));
        CompanyCopy copy;
        copy.write(text);
        return copy;
    }

    CompanyCopy(CompanyCopy&&) = default;
    const QString& path() const { return m_path; }
    QString text() const { return QString::fromUtf8(readAll(m_path)); }

private:
    CompanyCopy()
        : m_dir(std::make_unique<QTemporaryDir>()), m_path(m_dir->filePath(QStringLiteral("company.xml")))
    {}

    void write(const QString& text)
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// What the link sent to the company file, and the request kind that is to fail at the SDK.
struct ProcessorScript
{
    QStringList sent;     // request element names, in order
    QStringList requests; // the qbXML text of each message set that was answered
    QString failOn;       // "VendorQueryRq": sending it raises an SDK error
};

// The embedded company file on a given path, watched: it stands where QuickBooks would.
class WatchedProcessor : public QbSdk::RequestProcessor
{
public:
    WatchedProcessor(const QString& path, std::shared_ptr<ProcessorScript> script)
        : m_path(path), m_script(std::move(script))
    {}

    void open(const QString&, OpenMode mode) override { m_inner.open(m_path, mode); }
    QString processRequest(const QString& requestText) override
    {
        static const QRegularExpression request(QStringLiteral("<(\\w+Rq)[ >]"));
        auto match = request.globalMatch(requestText);
        while (match.hasNext()) {
            const QString name = match.next().captured(1);
            if (name == QLatin1String("QBXMLMsgsRq"))
                continue;
            if (name == m_script->failOn)
                throw QbSdk::SdkError(QbSdk::SdkError::CompanyFileUnreadable,
                                      QStringLiteral("The company file stopped answering %1.").arg(name));
            m_script->sent.append(name);
        }
        m_script->requests.append(requestText);
        return m_inner.processRequest(requestText);
    }
    void close() override { m_inner.close(); }

private:
    QString m_path;
    std::shared_ptr<ProcessorScript> m_script;
    QbSdk::CompanyFileProcessor m_inner;
};

// The QuickBooks link over one company file of ours.
class LinkUnderTest : public QuickBooks::QBConnection
{
public:
    explicit LinkUnderTest(const QString& companyPath) : m_path(companyPath) {}

    std::shared_ptr<ProcessorScript> script = std::make_shared<ProcessorScript>();

protected:
    std::unique_ptr<QbSdk::SessionManager> createSessionManager() override
    {
        return std::make_unique<QbSdk::SessionManager>(std::make_unique<WatchedProcessor>(m_path, script));
    }

private:
    QString m_path;
};

} // namespace Halvek::Invoicer::Testing
