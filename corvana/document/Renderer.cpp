#include "document/Renderer.h"

#include "core/Utils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>

namespace Halvek::Invoicer {

namespace {

constexpr int stopWaitMs = 2000;

QString archiveOption(const QString& archive)
{
    const QString option = QStringLiteral("-XX:SharedArchiveFile=") + QDir::toNativeSeparators(archive);
    // The launcher splits the variable at blanks; quotes keep a path with blanks in one piece.
    return option.contains(QLatin1Char(' ')) ? QLatin1Char('"') + option + QLatin1Char('"') : option;
}

// Most of a cold start is the JVM itself: the options of the build and the class-data archive
// made for the renderer, when there is one, roughly halve it. Options the user set come last and win.
QProcessEnvironment javaEnvironment(const QString& archive)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString options = QStringLiteral(CORVANA_JVM_OPTIONS);
    if (QFileInfo::exists(archive))
        options += QLatin1Char(' ') + archiveOption(archive);
    const QString inherited = environment.value(QStringLiteral("JDK_JAVA_OPTIONS"));
    if (!inherited.isEmpty())
        options += QLatin1Char(' ') + inherited;
    environment.insert(QStringLiteral("JDK_JAVA_OPTIONS"), options.trimmed());
    return environment;
}

QByteArray escaped(const QString& path)
{
    QByteArray field = path.toUtf8();
    field.replace('%', "%25").replace('\t', "%09").replace('\r', "%0D").replace('\n', "%0A");
    return field;
}

// The launcher announces the options it picked up from JDK_JAVA_OPTIONS on standard error, once
// per JVM. They are ours, not a job's diagnostics.
QByteArray withoutLauncherNote(const QByteArray& standardError)
{
    static const QByteArray note("NOTE: Picked up JDK_JAVA_OPTIONS:");
    if (!standardError.startsWith(note))
        return standardError;
    const qsizetype end = standardError.indexOf('\n');
    return end < 0 ? QByteArray() : standardError.mid(end + 1);
}

} // namespace

Renderer::Renderer(QObject* parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &Renderer::stop);
}

Renderer::~Renderer()
{
    stop();
}

Renderer& Renderer::shared()
{
    static QPointer<Renderer> renderer;
    if (!renderer)
        renderer = new Renderer(QCoreApplication::instance());
    return *renderer;
}

qint64 Renderer::processId() const
{
    return m_process && m_process->state() == QProcess::Running ? m_process->processId() : 0;
}

void Renderer::stop()
{
    m_idle.stop();
    m_pending.clear();
    if (!m_process)
        return;
    // End of input ends the renderer; one that does not go is ended.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(stopWaitMs)) {
        m_process->kill();
        m_process->waitForFinished(stopWaitMs);
    }
    m_process.reset();
}

bool Renderer::start()
{
    const QString renderer = Utils::rendererPath();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(
        javaEnvironment(QFileInfo(renderer).path() + QStringLiteral("/ubl2pdf.jsa")));
    m_process->start(
        QStringLiteral("java"),
        {QStringLiteral("-classpath"), renderer,
         QStringLiteral("-Djavax.xml.transform.TransformerFactory=com.icl.saxon.TransformerFactoryImpl"),
         QStringLiteral("d.m"), QStringLiteral("-serve")},
        QIODevice::ReadWrite);
    if (!m_process->waitForStarted(jobTimeoutMs)) {
        m_process.reset();
        return false;
    }
    return true;
}

Renderer::Attempt Renderer::attempt(const QByteArray& job, Result& result)
{
    if (!m_process || m_process->state() != QProcess::Running) {
        m_process.reset();
        m_pending.clear();
        if (!start())
            return Attempt::NotStarted;
    }
    result.started = true;
    m_process->write(job);

    // The answer: a line "done CODE ERRLEN OUTLEN", then that many bytes of diagnostics.
    const QDeadlineTimer deadline(jobTimeoutMs);
    while (true) {
        m_pending += m_process->readAllStandardOutput();
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0) {
            const QList<QByteArray> fields = m_pending.left(end).split(' ');
            bool codeOk = false, errOk = false, outOk = false;
            const int code = fields.size() == 4 ? fields.at(1).toInt(&codeOk) : -1;
            const qsizetype errLength = fields.size() == 4 ? fields.at(2).toLongLong(&errOk) : -1;
            const qsizetype outLength = fields.size() == 4 ? fields.at(3).toLongLong(&outOk) : -1;
            if (fields.value(0) != "done" || !codeOk || !errOk || !outOk || errLength < 0 || outLength < 0)
                return Attempt::Died; // not the renderer's answer: start afresh
            if (m_pending.size() - end - 1 >= errLength + outLength) {
                result.standardError = m_pending.mid(end + 1, errLength);
                result.standardOutput = m_pending.mid(end + 1 + errLength, outLength);
                m_pending.remove(0, end + 1 + errLength + outLength);
                result.finished = true;
                result.succeeded = code == 0;
                return Attempt::Answered;
            }
        }
        if (m_process->state() != QProcess::Running)
            return Attempt::Died;
        if (deadline.hasExpired())
            return Attempt::TimedOut;
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

Renderer::Result Renderer::render(const QString& xml, const QString& xsl, const QString& pdf,
                                  const QString& findings)
{
    m_idle.stop();
    QByteArray job = "render\t" + escaped(xml) + '\t' + escaped(xsl) + '\t' + escaped(pdf);
    if (!findings.isEmpty())
        job += '\t' + escaped(findings);
    job += '\n';
    Result result;
    Attempt outcome = attempt(job, result);
    if (outcome == Attempt::Died) {
        m_process.reset();
        m_pending.clear();
        result = Result();
        outcome = attempt(job, result);
        if (outcome == Attempt::Died) {
            // Dead twice: what it wrote on its way out is the reason, standard error first.
            m_process->waitForFinished(stopWaitMs);
            result.finished = true;
            result.standardError = withoutLauncherNote(m_process->readAllStandardError());
            result.standardOutput = m_pending + m_process->readAllStandardOutput();
            m_process.reset();
            m_pending.clear();
        }
    }
    if (outcome == Attempt::TimedOut) {
        m_process->kill();
        m_process->waitForFinished(stopWaitMs);
        m_process.reset();
        m_pending.clear();
    }
    if (m_process) {
        // The JVM's own complaints go with the job during which it made them.
        result.standardError.prepend(withoutLauncherNote(m_process->readAllStandardError()));
        m_idle.start();
    }
    return result;
}

} // namespace Halvek::Invoicer
