// The send e-mail dialog on the offscreen platform, alone and as the SMTP sender's review.
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "ui/Corvana.h"
#include "ui/SendEmailForm.h"
#include "ui/SendEmailReview.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

using Halvek::Invoicer::EmailDraft;
using Halvek::Invoicer::EmailReview;

namespace {

// findChild searches all levels below the form and gives null when either the name or the type
// does not match, so a widget that keeps its name but changes its class is not found either.
template <typename T> T* child(QWidget& form, const char* name)
{
    return form.findChild<T*>(QLatin1String(name));
}

// Runs `act` on the modal dialog once it is up.
void whenModal(const std::function<void(QWidget&)>& act)
{
    // A zero timer fires when an event loop next runs, which here is the dialog's own loop.
    // whenModal must therefore be called before the call that blocks on the dialog. It fires once:
    // with no modal window up at that moment `act` does not run, and the caller notices because
    // its `seen` flag stays false.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal)
            act(*modal);
    });
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies rows for the slot of the same name, which then runs once for each row.
class TestSendEmailForm : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // The ampersand marks the letter that works as the shortcut. The subject uses U because S
    // belongs to the "&Send" button checked in layoutAsDesigned, so F, T, U and A stay clear of
    // the buttons' S and C.
    void widgetsAsDesigned_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("buddy");

        QTest::newRow("from") << QByteArray("label") << QStringLiteral("&From:") << QByteArray("txtFrom");
        QTest::newRow("to") << QByteArray("label_2") << QStringLiteral("&To:") << QByteArray("txtTo");
        QTest::newRow("subject") << QByteArray("label_3") << QStringLiteral("S&ubject:")
                                 << QByteArray("txtSubject");
        QTest::newRow("attached") << QByteArray("label_5") << QStringLiteral("&Attached:")
                                  << QByteArray("txtAttached");
    }

    void widgetsAsDesigned()
    {
        QFETCH(QByteArray, label);
        QFETCH(QString, text);
        QFETCH(QByteArray, buddy);

        SendEmailForm form(nullptr, false);
        QLabel* shown = child<QLabel>(form, label.constData());
        QVERIFY(shown);
        QCOMPARE(shown->text(), text);
        // The buddy is the widget that gets the focus when the label's shortcut is pressed.
        // Without one the underlined letter would do nothing.
        QVERIFY(shown->buddy());
        QCOMPARE(shown->buddy()->objectName(), QString::fromLatin1(buddy));
        // The object name alone would also fit a widget of another class, so the type is checked
        // separately.
        QVERIFY(qobject_cast<QLineEdit*>(shown->buddy()));
    }

    void layoutAsDesigned()
    {
        SendEmailForm form(nullptr, true);
        QCOMPARE(form.objectName(), QStringLiteral("SendEmailFormClass"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Send Email"));
        // The size is read before any show(), so it is the one the constructor leaves, not one a
        // window system has adjusted.
        QCOMPARE(form.size(), QSize(420, 332));

        auto* vertical = qobject_cast<QVBoxLayout*>(form.layout());
        QVERIFY(vertical);
        QCOMPARE(vertical->objectName(), QStringLiteral("verticalLayout"));
        QCOMPARE(vertical->spacing(), 6);
        QCOMPARE(vertical->contentsMargins(), QMargins(11, 11, 11, 11));
        // The four items are the field grid, the message body, the attachment row and the button
        // row, from top to bottom. The itemAt() indexes below rely on this order.
        QCOMPARE(vertical->count(), 4);
        auto* grid = qobject_cast<QGridLayout*>(vertical->itemAt(0)->layout());
        QVERIFY(grid);
        QCOMPARE(grid->objectName(), QStringLiteral("gridLayout_2"));
        // QGridLayout::spacing() gives a value only when the horizontal and vertical spacing are
        // equal, and -1 otherwise, so this one comparison covers both directions.
        QCOMPARE(grid->spacing(), 6);
        // Indexed as [row][column], with the label in column 0 and its edit field in column 1:
        // cells[1][0] is "label_2" and cells[1][1] is "txtTo".
        const char* const cells[3][2] = {
            {"label", "txtFrom"}, {"label_2", "txtTo"}, {"label_3", "txtSubject"}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                QCOMPARE(grid->itemAtPosition(row, column)->widget()->objectName(),
                         QString::fromLatin1(cells[row][column]));
        }
        QCOMPARE(vertical->itemAt(1)->widget(), child<QTextEdit>(form, "txtBody"));
        QLayout* attachment = vertical->itemAt(2)->layout();
        QCOMPARE(attachment->objectName(), QStringLiteral("horizontalLayout_2"));
        QCOMPARE(attachment->spacing(), 6);
        QCOMPARE(attachment->itemAt(0)->widget()->objectName(), QStringLiteral("label_5"));
        QCOMPARE(attachment->itemAt(1)->widget()->objectName(), QStringLiteral("txtAttached"));
        QLayout* buttons = vertical->itemAt(3)->layout();
        QCOMPARE(buttons->objectName(), QStringLiteral("horizontalLayout"));
        QCOMPARE(buttons->spacing(), 6);
        QCOMPARE(buttons->count(), 4);
        // Item 0 is not a button but an expanding spacer, which takes up the free width and keeps
        // the buttons at the right edge.
        QSpacerItem* spacer = buttons->itemAt(0)->spacerItem();
        QVERIFY(spacer);
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("btnSend"), QStringLiteral("&Send")},
            {QStringLiteral("cancelAll"), QStringLiteral("Cancel All")},
            {QStringLiteral("btnCancel"), QStringLiteral("&Cancel")}};
        // The layout index is one ahead of the list index because of the spacer: i = 0 reads item
        // 1, btnSend, and i = 2 reads item 3, btnCancel.
        for (int i = 0; i < 3; ++i) {
            auto* button = qobject_cast<QPushButton*>(buttons->itemAt(i + 1)->widget());
            QVERIFY(button);
            QCOMPARE(button->objectName(), expected.at(i).first);
            QCOMPARE(button->text(), expected.at(i).second);
        }
    }

    void cancelAllOnlyInABatch_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("single document") << false;
        QTest::newRow("batch") << true;
    }

    void cancelAllOnlyInABatch()
    {
        QFETCH(bool, batch);
        SendEmailForm form(nullptr, batch);
        // isVisible() is false for a child of a window that is not shown. The form has to be up
        // first, or the "single document" row would pass whatever the form did with the button.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(child<QPushButton>(form, "cancelAll")->isVisible(), batch);
        QVERIFY(child<QPushButton>(form, "btnSend")->isVisible());
        QVERIFY(child<QPushButton>(form, "btnCancel")->isVisible());
    }

    // 1 and 0 are QDialog's Accepted and Rejected, and 2 is an extra code that lets a caller tell
    // "stop the whole batch" from "skip this one". Escape has to count as a plain cancel, not as
    // cancel all.
    void results_data()
    {
        QTest::addColumn<QByteArray>("button"); // empty: Escape
        QTest::addColumn<int>("result");
        QTest::newRow("send") << QByteArray("btnSend") << 1;
        QTest::newRow("cancel") << QByteArray("btnCancel") << 0;
        QTest::newRow("cancel all") << QByteArray("cancelAll") << 2;
        QTest::newRow("escape") << QByteArray() << 0;
    }

    void results()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, result);

        SendEmailForm form(nullptr, true);
        // Started with a result that no outcome has, so that each case must set its own.
        form.setResult(-1);
        // The form is opened with show() and not exec(), so the test keeps control and can read
        // the result right after the click or key press.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (button.isEmpty())
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(form, button.constData()), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), result);
    }

    void fieldsInAndOut()
    {
        SendEmailForm form(nullptr, false);
        // The body holds a blank line and a tag on purpose. If the form took it as rich text,
        // toPlainText() would lose the "<b>", so the comparison below proves that the text is
        // handled literally.
        form.setDraft({QStringLiteral("sales@supplier.test"), QStringLiteral("accounts@customer.test"),
                       QStringLiteral("Invoice"), QStringLiteral("Line one\n\nLine <b>three</b>")});
        QCOMPARE(child<QLineEdit>(form, "txtFrom")->text(), QStringLiteral("sales@supplier.test"));
        QCOMPARE(child<QTextEdit>(form, "txtBody")->toPlainText(),
                 QStringLiteral("Line one\n\nLine <b>three</b>"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLineEdit* to = child<QLineEdit>(form, "txtTo");
        // With the old address selected, typing replaces it. The subject is not selected, and its
        // cursor stands at the end after the text was set, so " 2041" is appended to "Invoice".
        to->selectAll();
        QTest::keyClicks(to, QStringLiteral("other@customer.test"));
        QTest::keyClicks(child<QLineEdit>(form, "txtSubject"), QStringLiteral(" 2041"));
        QTextEdit* body = child<QTextEdit>(form, "txtBody");
        // A text edit filled by the program keeps its cursor at the start, so without this move
        // the "!" would land before "Line one".
        body->moveCursor(QTextCursor::End);
        QTest::keyClicks(body, QStringLiteral("!"));
        const EmailDraft draft = form.draft();
        QCOMPARE(draft.from, QStringLiteral("sales@supplier.test"));
        QCOMPARE(draft.to, QStringLiteral("other@customer.test"));
        QCOMPARE(draft.subject, QStringLiteral("Invoice 2041"));
        QCOMPARE(draft.body, QStringLiteral("Line one\n\nLine <b>three</b>!"));
    }

    void attachmentLineIsReadOnly()
    {
        SendEmailForm form(nullptr, false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLineEdit* attached = child<QLineEdit>(form, "txtAttached");
        QVERIFY(attached->isReadOnly());
        const QString text = QStringLiteral("[Your Invoice will be attached to the message as a PDF file]");
        QCOMPARE(attached->text(), text);
        // Typing and deleting are both tried, since isReadOnly() reports only the flag, while the
        // unchanged text shows that keys have no effect.
        attached->setFocus();
        QTest::keyClicks(attached, QStringLiteral("x.pdf"));
        QTest::keyClick(attached, Qt::Key_Backspace);
        QCOMPARE(attached->text(), text);
    }

    void arrowCursorWhileItExists()
    {
        // Override cursors form a stack. The wait cursor stands for a caller that is busy when the
        // dialog is made.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        {
            // The form is never shown here, so the arrow cursor is tied to the object's lifetime,
            // from constructor to destructor, and not to its visibility.
            SendEmailForm form(nullptr, true);
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        // After the one restore for the test's own cursor the stack must be empty, which shows
        // that the form left no extra entry behind.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void reviewShowsTheDialog_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QByteArray>("button"); // empty: Escape
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("to");

        QTest::newRow("send the edits") << false << QByteArray("btnSend") << int(EmailReview::Send)
                                        << QStringLiteral("other@customer.test");
        QTest::newRow("cancel keeps the draft")
            << false << QByteArray("btnCancel") << int(EmailReview::Cancelled)
            << QStringLiteral("accounts@customer.test");
        QTest::newRow("escape") << true << QByteArray() << int(EmailReview::Cancelled)
                                << QStringLiteral("accounts@customer.test");
        QTest::newRow("cancel all") << true << QByteArray("cancelAll") << int(EmailReview::CancelAll)
                                    << QStringLiteral("accounts@customer.test");
    }

    void reviewShowsTheDialog()
    {
        QFETCH(bool, batch);
        QFETCH(QByteArray, button);
        QFETCH(int, outcome);
        QFETCH(QString, to);

        QWidget window;
        SendEmailReview review(&window);
        EmailDraft draft{QStringLiteral("sales@supplier.test"), QStringLiteral("accounts@customer.test"),
                         QStringLiteral("Invoice"), QStringLiteral("Text")};
        bool seen = false;
        // The checks are collected in `seen` because a failing QVERIFY in the lambda would return
        // before the button is pressed, leaving the dialog open and review() waiting for ever.
        whenModal([&](QWidget& dialog) {
            // isVisibleTo() asks whether the button would show once its dialog does, so the answer
            // does not depend on how far the dialog has come up when the timer fires.
            seen = dialog.parentWidget() == &window &&
                   child<QPushButton>(dialog, "cancelAll")->isVisibleTo(&dialog) == batch &&
                   child<QLineEdit>(dialog, "txtTo")->text() == QStringLiteral("accounts@customer.test");
            child<QLineEdit>(dialog, "txtTo")->setText(QStringLiteral("other@customer.test"));
            if (button.isEmpty())
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>(dialog, button.constData()), Qt::LeftButton);
        });
        QCOMPARE(review.review(draft, batch), outcome);
        QVERIFY(seen);
        QCOMPARE(draft.to, to);
        QCOMPARE(draft.subject, QStringLiteral("Invoice"));
    }

    // The program's own-mailer sender asks through the dialog, over the window that made it.
    void programSenderShowsTheDialog()
    {
        Halvek::Invoicer::CorvanaSettings::setSender(Halvek::Invoicer::CorvanaSettings::SenderSmtp);
        QWidget window;
        SendEmailReview windowReview(&window);
        std::unique_ptr<Halvek::Invoicer::Sender> sender(
            CorvanaParts::defaults().sender(&window, &windowReview));
        // Detaching the sender from any parent leaves the unique_ptr as its sole owner. It is
        // declared after the window and the review, so it is destroyed before both.
        sender->setParent(nullptr);
        bool seen = false;
        whenModal([&](QWidget& dialog) {
            seen = dialog.parentWidget() == &window &&
                   child<QLineEdit>(dialog, "txtTo")->text() == QStringLiteral("accounts@customer.test");
            // Cancelling keeps the test from sending any mail, and send() must pass the choice on
            // as ResultCancelled.
            QTest::mouseClick(child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        });
        Halvek::Invoicer::Document document;
        QCOMPARE(sender->send(QStringLiteral("sales@supplier.test"), QStringLiteral("accounts@customer.test"),
                              &document),
                 int(Halvek::Invoicer::Sender::ResultCancelled));
        QVERIFY(seen);
    }
};

// The macro supplies main() with a QApplication, which widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSendEmailForm)
#include "test_sendemailform.moc"
