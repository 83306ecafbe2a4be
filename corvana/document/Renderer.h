#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QProcess;

namespace Halvek::Invoicer {

// The Java renderer kept warm: one JVM (ubl2pdf.jar in its -serve mode) renders invoice after
// invoice, since its start-up costs many times a render. It is started on the first job and ended
// when it has been idle for a while or its owner goes. A renderer that dies during a job is
// started again once and the job retried.
class Renderer : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        bool started = false;   // the JVM could be started
        bool finished = false;  // the job was answered within the time limit
        bool succeeded = false; // answered with exit code 0
        QByteArray standardError;
        QByteArray standardOutput;
    };

    static constexpr int jobTimeoutMs = 30000;
    static constexpr int idleMs = 60000;

    explicit Renderer(QObject* parent = nullptr);
    ~Renderer() override;

    // The renderer of the process, owned by the application object.
    static Renderer& shared();

    // With findings (a file of FindingsPage), the layout lists them on a last page.
    Result render(const QString& xml, const QString& xsl, const QString& pdf,
                  const QString& findings = QString());
    // Ends the JVM now; the next job starts another.
    void stop();
    // The JVM's process id while it runs, 0 otherwise.
    qint64 processId() const;

private:
    enum class Attempt
    {
        Answered,
        TimedOut,
        Died,
        NotStarted
    };
    bool start();
    Attempt attempt(const QByteArray& job, Result& result);

    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending; // answer bytes read but not yet taken
    QTimer m_idle;
};

} // namespace Halvek::Invoicer
