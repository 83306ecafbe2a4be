// The message as Velotra puts it on the wire: layout, text transparency and header encoding.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <velotra/HeaderText.h>
#include <velotra/LocaleCharset.h>
#include <velotra/MessageSink.h>
#include <velotra/MimeMessage.h>

namespace {

// Collects in memory what a message writes. It accepts every write, so when writeTo() returns
// false with this sink, the cause lies in the message and not in the output.
class BufferSink : public MessageSink
{
public:
    bool write(const char* data, qsizetype size) override
    {
        bytes.append(data, size);
        return true;
    }
    QByteArray bytes;
};

const QByteArray utf8 = QByteArrayLiteral("utf-8");

// Turns a failed write into a marker text, so that a comparison fails visibly instead of running
// on half a message.
QByteArray written(const MimeMessage& message)
{
    BufferSink sink;
    if (!message.writeTo(sink))
        return QByteArray("<write failed>");
    return sink.bytes;
}

// Undoes RFC 2047 encoded words the way a reader would, word by word, so that a word holding
// half a character shows up as invalid UTF-8.
QString decodedWords(const QByteArray& field, bool* wholeCharacters)
{
    *wholeCharacters = true;
    QString text;
    for (const QByteArray& word : field.split('\n')) {
        // trimmed() takes off the CR and the folding tab around a word. A word such as
        // =?utf-8?B?SsO8?= then splits into five pieces: "=", the charset, the encoding, the text
        // and "=". A bare question mark inside the text would give a sixth piece and so the marker
        // below.
        const QList<QByteArray> pieces = word.trimmed().split('?');
        if (pieces.size() != 5 || pieces[0] != "=" || pieces[4] != "=")
            return QStringLiteral("<not an encoded word: %1>").arg(QString::fromLatin1(word));
        QByteArray bytes;
        if (pieces[2] == "B") {
            bytes = QByteArray::fromBase64(pieces[3]);
        } else {
            const QByteArray& q = pieces[3];
            // An escape takes three characters: for "=C3" at index 0, i moves to 1, the two digits
            // are read from there, i moves to 2, and the loop steps on to 3. An equals sign with
            // fewer than two characters behind it is kept as it is.
            for (qsizetype i = 0; i < q.size(); ++i) {
                if (q[i] == '_')
                    bytes += ' ';
                else if (q[i] == '=' && i + 2 < q.size())
                    bytes += QByteArray::fromHex(q.mid(++i, 2)), ++i;
                else
                    bytes += q[i];
            }
        }
        // Each word is converted by itself. If the two bytes of one character were spread over two
        // words, both halves would become replacement characters here, while joining the bytes
        // first would hide the split.
        const QString part = QString::fromUtf8(bytes);
        if (part.contains(QChar::ReplacementCharacter))
            *wholeCharacters = false;
        // Nothing is put between the parts, because a reader drops the white space between
        // neighbouring encoded words; a blank of the text has to be inside a word.
        text += part;
    }
    return text;
}

} // namespace

// Each check with a _data slot runs once per row of that slot's table; the last three build their
// message themselves. The helper functions of the library are tested first on plain byte arrays,
// then layout() compares a whole message byte for byte, so a change to any header field, its order
// or its folding shows up there.
class TestVelotraMessage : public QObject
{
    Q_OBJECT

private slots:
    void transparentText_data();
    void transparentText();
    void unstructuredHeader_data();
    void unstructuredHeader();
    void displayName_data();
    void displayName();
    void dateFormat_data();
    void dateFormat();
    void charsetName_data();
    void charsetName();
    void textCharset_data();
    void textCharset();
    void contentType_data();
    void contentType();
    void layout_data();
    void layout();
    void lineBreaksInHeaderTextsAreBlanked();
    void unreadableAttachmentFailsTheWrite();
    void largeAttachmentIsBase64InFullLines();
};

void TestVelotraMessage::transparentText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("wire");

    const QByteArray x998(998, 'x');
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The closing CR LF is added only where it is missing: the row with "a\r\n.b\r\n" gets no
    // second one, and the empty text above gets none at all.
    QTest::newRow("last line ended") << QByteArray("a") << QByteArray("a\r\n");
    QTest::newRow("dot at start") << QByteArray(".a") << QByteArray("..a\r\n");
    QTest::newRow("dot after CR LF") << QByteArray("a\r\n.b\r\n") << QByteArray("a\r\n..b\r\n");
    QTest::newRow("dot inside a line") << QByteArray("a.b") << QByteArray("a.b\r\n");
    // A line holding only a dot ends the message in SMTP, so without the second dot the receiver
    // would stop before "b".
    QTest::newRow("lone dot line") << QByteArray("a\r\n.\r\nb") << QByteArray("a\r\n..\r\nb\r\n");
    QTest::newRow("bare LF becomes CR LF") << QByteArray("a\n.b") << QByteArray("a\r\n..b\r\n");
    QTest::newRow("bare CR becomes CR LF") << QByteArray("a\r.b") << QByteArray("a\r\n..b\r\n");
    QTest::newRow("998 characters stay") << x998 << x998 + "\r\n";
    QTest::newRow("999th character on a new line") << x998 + "yz" << x998 + "\r\nyz\r\n";
    // The dot is the 999th character and stands inside a line of the input. The inserted break
    // moves it to the start of a line, so doubling must look at the lines as sent, not at those of
    // the input.
    QTest::newRow("dot behind an inserted break") << x998 + ".\r\nz" << x998 + "\r\n..\r\nz\r\n";
    // The two-byte character would fill bytes 998 and 999. The break goes in front of it, which
    // leaves a line of 997 rather than one cut through the character.
    QTest::newRow("break keeps a character whole")
        << QByteArray(997, 'x') + "\xc3\xa9" << QByteArray(997, 'x') + "\r\n\xc3\xa9\r\n";
    // Two lines of exactly 998 stay as they are; a count that ran on over the line break would
    // split the second one.
    QTest::newRow("line count starts again") << x998 + "\r\n" + x998 << x998 + "\r\n" + x998 + "\r\n";
}

void TestVelotraMessage::transparentText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, wire);
    QCOMPARE(MimeMessage::transparentText(text, utf8), wire);
}

void TestVelotraMessage::unstructuredHeader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("encoding"); // "", "Q" or "B"

    QTest::newRow("plain ASCII") << QByteArray("Invoice 2026-117") << QByteArray();
    QTest::newRow("one accent among many")
        << QByteArray("Invoice 2026-117 for M\xc3\xbcller") << QByteArray("Q");
    QTest::newRow("wholly Cyrillic") << QByteArray("\xd0\xa1\xd1\x87\xd1\x91\xd1\x82") << QByteArray("B");
    // 4 of 25 characters is 16 percent, 5 of 25 is more.
    QTest::newRow("16 percent") << QByteArray("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4xxxxxxxxxxxxxxxxxxxxx")
                                << QByteArray("Q");
    QTest::newRow("20 percent") << QByteArray("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4xxxxxxxxxxxxxxxxxxxx")
                                << QByteArray("B");
    // 120 characters of two bytes need several words. A word has 12 characters of frame, so at
    // most 60 of Base64 fit into 75, which is 45 bytes. That is an odd number: filling the word up
    // would cut the 23rd character in half, and 22 characters are the most it can hold.
    QTest::newRow("long Cyrillic") << QByteArray("\xd0\x96").repeated(120) << QByteArray("B");
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // and \x9fe would be one oversized escape. Each repeat has 3 accents in 19 characters, just
    // under 16 percent.
    QTest::newRow("long with accents") << QByteArray("Rechnung f\xc3\xbcr Gr\xc3\xb6\xc3\x9f"
                                                     "e ")
                                              .repeated(12)
                                       << QByteArray("Q");
    // The equals sign, question mark and underscore have a meaning of their own in a Q word, and
    // blank and tab may not stand in one, so all five must be encoded to survive the way back.
    QTest::newRow("specials inside Q") << QByteArray("a=b?c_d \xc3\xa9 x\ty") << QByteArray("Q");
}

void TestVelotraMessage::unstructuredHeader()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, encoding);

    const QByteArray field = HeaderText::unstructured(text, utf8);
    // An empty encoding in the table means that the text must come back unchanged, without any
    // encoded word.
    if (encoding.isEmpty()) {
        QCOMPARE(field, text);
        return;
    }
    // Long texts come back folded, one encoded word per line. Each must name its own charset and
    // encoding and keep to the limit of 75 characters, frame included.
    for (const QByteArray& line : field.split('\n')) {
        const QByteArray word = line.trimmed();
        QVERIFY2(word.startsWith(QByteArray("=?utf-8?" + encoding + "?")), word.constData());
        QVERIFY2(word.size() <= 75, word.constData());
        // Quoted-printable words use only what a display name may hold too.
        QVERIFY(!word.contains(' ') && !word.contains('\t'));
    }
    // Every line break must be followed by a tab; without it the rest would be read as a new
    // header field.
    QVERIFY(!field.contains("\r\n") || field.count("\r\n") == field.count("\r\n\t"));
    bool wholeCharacters = false;
    QCOMPARE(decodedWords(field, &wholeCharacters), QString::fromUtf8(text));
    QVERIFY(wholeCharacters);
}

void TestVelotraMessage::displayName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << QByteArray("Acme Sales") << QByteArray("Acme Sales");
    // An at sign is not allowed in an unquoted display name, so the name is put in quotes, unlike
    // "Acme Sales", whose blank needs none.
    QTest::newRow("address as name") << QByteArray("sales@acme.test") << QByteArray("\"sales@acme.test\"");
    QTest::newRow("quote and backslash")
        << QByteArray("Acme \"Best\" \\ Co") << QByteArray("\"Acme \\\"Best\\\" \\\\ Co\"");
    // 2 of 11 characters, about 18 percent, are accented, and the result is a Base64 word. It
    // stands without quotes, as an encoded word inside a quoted string is not decoded.
    QTest::newRow("accented") << QByteArray("J\xc3\xbcrgen Gro\xc3\x9f")
                              << QByteArray("=?utf-8?B?SsO8cmdlbiBHcm/Dnw==?=");
}

void TestVelotraMessage::displayName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, field);
    QCOMPARE(HeaderText::phrase(name, utf8), field);
}

void TestVelotraMessage::dateFormat_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("east, whole hour")
        << QDateTime(QDate(2026, 12, 18), QTime(13, 5, 9), Qt::OffsetFromUTC, 3600)
        << QByteArray("Fri, 18 Dec 2026 13:05:09 +0100");
    // -12600 seconds are three and a half hours. The sign appears once, in front of both hours and
    // minutes, and the day of the month has no leading zero.
    QTest::newRow("west, half hour") << QDateTime(QDate(2027, 3, 1), QTime(0, 0, 0), Qt::OffsetFromUTC,
                                                  -12600)
                                     << QByteArray("Mon, 1 Mar 2027 00:00:00 -0330");
    QTest::newRow("UTC, Sunday") << QDateTime(QDate(2026, 7, 5), QTime(23, 59, 59), Qt::UTC)
                                 << QByteArray("Sun, 5 Jul 2026 23:59:59 +0000");
}

void TestVelotraMessage::dateFormat()
{
    QFETCH(QDateTime, date);
    QFETCH(QByteArray, text);
    QCOMPARE(MimeMessage::formatDate(date), text);
}

void TestVelotraMessage::charsetName_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("mimeName");

    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("utf-8");
    QTest::newRow("Latin-9") << QByteArray("ISO-8859-15") << QByteArray("iso-8859-15");
    QTest::newRow("Windows code page") << QByteArray("CP1251") << QByteArray("windows-1251");
    // This is the name the C locale gives for plain ASCII. As ASCII is a subset of UTF-8, the
    // label stays true for such text.
    QTest::newRow("C locale") << QByteArray("ANSI_X3.4-1968") << QByteArray("utf-8");
    QTest::newRow("nothing reported") << QByteArray() << QByteArray("iso-8859-1");
    // The name would go into charset="..." in a header, where its quote would end the parameter
    // early, so the fallback is used as if nothing had been reported.
    QTest::newRow("unusable name") << QByteArray("bad name\"") << QByteArray("iso-8859-1");
}

void TestVelotraMessage::charsetName()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, mimeName);
    QCOMPARE(LocaleCharset::mimeNameOf(codeset), mimeName);
}

void TestVelotraMessage::textCharset_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("charset");

    const QByteArray latin1 = QByteArrayLiteral("iso-8859-1");
    QTest::newRow("plain ASCII") << QByteArray("Invoice 117") << utf8;
    QTest::newRow("UTF-8") << QByteArray("J\xc3\xb6rg") << utf8;
    QTest::newRow("Latin-1") << QByteArray("J\xf6rg") << latin1;
    // These two bytes have the bit pattern of a UTF-8 pair and would decode to a slash, but UTF-8
    // forbids the longer form. Looking only at lead and continuation bits would accept them.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << latin1;
    QTest::newRow("cut-off sequence") << QByteArray("J\xc3") << latin1;
}

// What is valid UTF-8 is labelled as such; other bytes keep the locale's charset.
void TestVelotraMessage::textCharset()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, charset);
    QCOMPARE(MimeMessage::charsetOf(text, QByteArrayLiteral("iso-8859-1")), charset);
}

void TestVelotraMessage::contentType_data()
{
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QByteArray>("type");

    QTest::newRow("pdf") << QByteArray("invoice.pdf") << QByteArray("application/pdf");
    QTest::newRow("xml") << QByteArray("invoice.xml") << QByteArray("application/xml");
    QTest::newRow("unknown extension")
        << QByteArray("ledger.velotraunknown") << QByteArray("application/octet-stream");
    QTest::newRow("no extension") << QByteArray("ledger") << QByteArray("application/octet-stream");
    // Names the database knows as a whole still have no extension to go by.
    QTest::newRow("README") << QByteArray("README") << QByteArray("application/octet-stream");
    QTest::newRow("Makefile") << QByteArray("Makefile") << QByteArray("application/octet-stream");
    QTest::newRow("name ending in a dot") << QByteArray("invoice.") << QByteArray("application/octet-stream");
    QTest::newRow("extension decides, not the name") << QByteArray("README.txt") << QByteArray("text/plain");
    QTest::newRow("upper-case extension") << QByteArray("INVOICE.PDF") << QByteArray("application/pdf");
}

// Only a name is passed and no such file is created, so the type cannot come from the contents.
void TestVelotraMessage::contentType()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, type);
    QCOMPARE(MimeMessage::contentTypeFor(fileName), type);
}

void TestVelotraMessage::layout_data()
{
    QTest::addColumn<bool>("withText");
    QTest::addColumn<bool>("withAttachment");
    QTest::addColumn<QByteArray>("body"); // after X-Priority; BOUNDARY stands for the message's boundary

    const QByteArray textFields =
        "Content-Type: text/plain;\r\n\tcharset=\"utf-8\"\r\nContent-Transfer-Encoding: 8bit\r\n";
    const QByteArray attachmentFields =
        "Content-Type: application/pdf;\r\n\tcharset=\"utf-8\";\r\n\tname=\"invoice.pdf\"\r\n"
        "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
        "\tfilename=\"invoice.pdf\"\r\n";
    // 60 bytes: one full line of 57 and a rest of 3.
    const QByteArray base64 =
        "MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2\r\n"
        "Nzg5\r\n";

    // Without a part nothing follows X-Priority, neither MIME-Version nor an empty line.
    QTest::newRow("no part") << false << false << QByteArray();
    QTest::newRow("text only") << true << false
                               << "MIME-Version: 1.0\r\n" + textFields +
                                      "\r\nDear customer,\r\n..see attached.\r\n";
    // A single part has its fields in the message header itself; only text and attachment together
    // make a multipart message with a boundary.
    QTest::newRow("attachment only") << false << true
                                     << "MIME-Version: 1.0\r\n" + attachmentFields + "\r\n" + base64;
    // The CR LF before each "--BOUNDARY" belongs to the delimiter and comes on top of the one
    // ending the part, hence the empty line between them.
    QTest::newRow("text and attachment")
        << true << true
        << "MIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n\tboundary=\"BOUNDARY\"\r\n"
           "\r\n--BOUNDARY\r\n" +
               textFields + "\r\nDear customer,\r\n..see attached.\r\n" + "\r\n--BOUNDARY\r\n" +
               attachmentFields + "\r\n" + base64 + "\r\n--BOUNDARY--\r\n";
}

void TestVelotraMessage::layout()
{
    QFETCH(bool, withText);
    QFETCH(bool, withAttachment);
    QFETCH(QByteArray, body);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("invoice.pdf")));
    QFile file(QFile::decodeName(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Ten digits six times make the 60 bytes behind the expected Base64 lines; the file is closed
    // before the message reads it.
    file.write(QByteArray("0123456789").repeated(6));
    file.close();

    MimeMessage message(utf8);
    message.setSender("Acme Sales", "sales@acme.test");
    message.setRecipient("bob@customer.test");
    message.setSubject("Invoice 117");
    // A fixed date with a fixed offset keeps the expected Date field the same on every machine and
    // in every time zone.
    message.setDate(QDateTime(QDate(2026, 12, 18), QTime(13, 5, 9), Qt::OffsetFromUTC, 3600));
    if (withText)
        message.setText("Dear customer,\n.see attached.");
    if (withAttachment)
        message.addAttachment(path);

    // The digits are not known beforehand, so the form of the boundary is checked here and its
    // actual value is put into the expected text below.
    QVERIFY(QRegularExpression(QStringLiteral("^------=_Next_Part_\\d{10}\\.\\d{3}$"))
                .match(QString::fromLatin1(message.boundary()))
                .hasMatch());
    const QByteArray head = "Date: Fri, 18 Dec 2026 13:05:09 +0100\r\nFrom: Acme Sales <sales@acme.test>\r\n"
                            "Subject: Invoice 117\r\nTo: <bob@customer.test>\r\nX-Priority: 3\r\n";
    // Rows without BOUNDARY pass through the replacement unchanged.
    QCOMPARE(written(message), head + QByteArray(body).replace("BOUNDARY", message.boundary()));
}

// Each CR and each LF becomes one blank, so "Acme\r\nBcc:" turns into "Acme  Bcc:" with two blanks
// and the subject gets one. The text after the break stays visible but inside its own field, where
// it cannot start a Bcc field.
void TestVelotraMessage::lineBreaksInHeaderTextsAreBlanked()
{
    MimeMessage message(utf8);
    message.setSender("Acme\r\nBcc: victim@elsewhere.test", "sales@acme.test");
    message.setRecipient("bob@customer.test");
    message.setSubject("Invoice\nBcc: victim@elsewhere.test");
    const QByteArray wire = written(message);
    QVERIFY2(!wire.contains("\nBcc:"), wire.constData());
    QVERIFY(wire.contains("\r\nFrom: \"Acme  Bcc: victim@elsewhere.test\" <sales@acme.test>\r\n"));
    QVERIFY(wire.contains("\r\nSubject: Invoice Bcc: victim@elsewhere.test\r\n"));
}

// The file is named but never created. writeTo() must report that, or a message would go out
// without its attachment.
void TestVelotraMessage::unreadableAttachmentFailsTheWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MimeMessage message(utf8);
    message.setSender(QByteArray(), "sales@acme.test");
    message.setRecipient("bob@customer.test");
    message.addAttachment(QFile::encodeName(dir.filePath(QStringLiteral("removed.pdf"))));
    BufferSink sink;
    QVERIFY(!message.writeTo(sink));
}

void TestVelotraMessage::largeAttachmentIsBase64InFullLines()
{
    // Larger than one read slice and not a multiple of 57 bytes.
    QByteArray content(300000, Qt::Uninitialized);
    // The pattern repeats only every 251 bytes, so slices that are lost, doubled or swapped while
    // reading would not go unnoticed as they could with uniform content.
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 7919) % 251);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("ledger.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    MimeMessage message(utf8);
    message.setSender(QByteArray(), "sales@acme.test");
    message.setRecipient("bob@customer.test");
    message.addAttachment(QFile::encodeName(file.fileName()));
    const QByteArray wire = written(message);
    // The first empty line ends the header. With one attachment and no text there is no multipart
    // frame, so all that follows is Base64. A failed search gives -1 + 4 = 3, which the next check
    // catches.
    const qsizetype bodyStart = wire.indexOf("\r\n\r\n") + 4;
    QVERIFY(bodyStart > 4);
    QList<QByteArray> lines = wire.mid(bodyStart).split('\n');
    // The empty last piece shows that the output ends with a line feed; it is removed so that only
    // real lines are counted.
    QCOMPARE(lines.takeLast(), QByteArray());
    QByteArray encoded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i].endsWith('\r'));
        lines[i].chop(1);
        // 300000 bytes are 5263 lines of 57 and a rest of 9, so the last line alone may be
        // shorter, here 12 characters. A short line earlier on would mean that the encoder started
        // afresh at a slice border.
        if (i + 1 < lines.size())
            QCOMPARE(lines[i].size(), 76);
        encoded += lines[i];
    }
    // fromBase64() skips foreign characters by default, so this comparison alone would not notice
    // stray ones; the line checks above cover the layout.
    QCOMPARE(QByteArray::fromBase64(encoded), content);
}

QTEST_GUILESS_MAIN(TestVelotraMessage)
#include "test_velotra_message.moc"
