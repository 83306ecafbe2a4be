// The update dialog as its form builds it: what the user can do with it and in which order.
#include "UpdateDlg.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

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
    QVERIFY(dialog.m_ui.txtUpdateInfo->isReadOnly());
    QCOMPARE(dialog.m_ui.txtUpdateInfo->frameShape(), QFrame::WinPanel);
    QCOMPARE(dialog.m_ui.txtUpdateInfo->frameShadow(), QFrame::Sunken);
    QVERIFY(dialog.m_ui.txtUpdateInfo->toPlainText().isEmpty());
    QCOMPARE(dialog.m_ui.btnInstall->text(), QStringLiteral("Install..."));
    QCOMPARE(dialog.m_ui.btnExit->text(), QStringLiteral("Exit"));
    QCOMPARE(dialog.m_ui.verticalLayout->sizeConstraint(), QLayout::SetFixedSize);

    // The buttons sit at the right, Install before Exit, under the text.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect text = dialog.m_ui.txtUpdateInfo->geometry();
    const QRect install = dialog.m_ui.btnInstall->geometry();
    const QRect exit = dialog.m_ui.btnExit->geometry();
    QVERIFY(install.top() > text.bottom());
    QVERIFY(install.right() < exit.left());
    QCOMPARE(exit.right(), text.right());

    QList<QWidget*> order;
    QWidget* widget = dialog.m_ui.txtUpdateInfo;
    for (int i = 0; i < 3; ++i, widget = widget->nextInFocusChain()) {
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order << widget;
    }
    QCOMPARE(order,
             (QList<QWidget*>{dialog.m_ui.txtUpdateInfo, dialog.m_ui.btnInstall, dialog.m_ui.btnExit}));
}

void TestSkyrigDialog::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Install...") << "install" << int(QDialog::Accepted);
    QTest::newRow("Exit") << "exit" << int(QDialog::Rejected);
    QTest::newRow("window closed") << "close" << int(QDialog::Rejected);
}

void TestSkyrigDialog::answers()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    UpdateDlg dialog;
    QTimer::singleShot(0, &dialog, [&] {
        if (action == QLatin1String("install"))
            dialog.m_ui.btnInstall->click();
        else if (action == QLatin1String("exit"))
            dialog.m_ui.btnExit->click();
        else
            dialog.close();
    });
    QCOMPARE(dialog.exec(), result);
}

QTEST_MAIN(TestSkyrigDialog)
#include "test_skyrig_dialog.moc"
