// The update dialog as its form builds it: what the user can do with it and in which order.
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <skyrig/UpdateDlg.h>

namespace {

// A part of the form by its object name; a renamed or missing one ends the test run.
template <typename T> T* child(QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    // Null as well when the name fits but the class does not; qFatal aborts the process, so
    // callers use the result without a check.
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace

class TestSkyrigDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void answers_data();
    void answers();
};

void TestSkyrigDialog::form()
{
    UpdateDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("UpdateDlgClass"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Skyrig"));
    QCOMPARE(dialog.size(), QSize(657, 414));
    QCOMPARE(dialog.windowModality(), Qt::NonModal);
    QVERIFY(!dialog.windowIcon().isNull());
    auto* info = child<QTextEdit>(dialog, "txtUpdateInfo");
    auto* installButton = child<QPushButton>(dialog, "btnInstall");
    auto* exitButton = child<QPushButton>(dialog, "btnExit");
    QVERIFY(info->isReadOnly());
    QCOMPARE(info->frameShape(), QFrame::WinPanel);
    QCOMPARE(info->frameShadow(), QFrame::Sunken);
    QVERIFY(info->toPlainText().isEmpty());
    QCOMPARE(installButton->text(), QStringLiteral("Install..."));
    QCOMPARE(exitButton->text(), QStringLiteral("Exit"));
    // With this constraint the layout holds the dialog at its size hint, so the user cannot resize
    // it; the 657 by 414 above is the size before the first show.
    QCOMPARE(child<QLayout>(dialog, "verticalLayout")->sizeConstraint(), QLayout::SetFixedSize);

    // The buttons sit at the right, Install before Exit, under the text.
    dialog.show();
    // The positions compared below are settled by the layout once the dialog is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect text = info->geometry();
    const QRect install = installButton->geometry();
    const QRect exit = exitButton->geometry();
    QVERIFY(install.top() > text.bottom());
    QVERIFY(install.right() < exit.left());
    QCOMPARE(exit.right(), text.right());

    // Walks the focus chain from the text on and collects the first three widgets that take focus.
    // The chain is a ring over the window's widgets, so those without a focus policy are skipped
    // rather than counted.
    QList<QWidget*> order;
    QWidget* widget = info;
    for (int i = 0; i < 3; ++i, widget = widget->nextInFocusChain()) {
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order << widget;
    }
    QCOMPARE(order, (QList<QWidget*>{info, installButton, exitButton}));
}

void TestSkyrigDialog::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    // The column is declared as int and the row's data must have that very type, so the enum
    // values are cast.
    QTest::newRow("Install...") << "install" << int(QDialog::Accepted);
    QTest::newRow("Exit") << "exit" << int(QDialog::Rejected);
    QTest::newRow("window closed") << "close" << int(QDialog::Rejected);
}

void TestSkyrigDialog::answers()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    UpdateDlg dialog;
    // exec() blocks until the dialog is answered, so the answer is queued first: the zero timer
    // fires once the dialog's own event loop runs. The dialog as context drops the call if it is
    // gone by then.
    QTimer::singleShot(0, &dialog, [&] {
        if (action == QLatin1String("install"))
            child<QPushButton>(dialog, "btnInstall")->click();
        else if (action == QLatin1String("exit"))
            child<QPushButton>(dialog, "btnExit")->click();
        else
            dialog.close();
    });
    QCOMPARE(dialog.exec(), result);
}

QTEST_MAIN(TestSkyrigDialog)
#include "test_skyrig_dialog.moc"
