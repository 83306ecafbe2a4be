#pragma once

#include <QObject>
#include <QString>

namespace Halvek::Invoicer {

// The user's preferences, read at the moment a value is needed so that a change takes effect at
// its next use. Getters never write: a key that is absent gives the built-in default.
class CorvanaSettings : public QObject
{
    Q_OBJECT

public:
    enum SenderChoice
    {
        SenderAutomatic = 0,
        SenderSmtp = 1,
        SenderMapi = 2
    };

    // Subject and text may hold %1 (the invoice number) and %2 (the company's name).
    static QString mailSubject();
    static void setMailSubject(const QString& value);
    static QString mailText();
    static void setMailText(const QString& value);
    static bool allowCreateVendor();
    static void setAllowCreateVendor(bool value);
    static bool allowCreateItem();
    static void setAllowCreateItem(bool value);
    static bool allowUpdate();
    static void setAllowUpdate(bool value);
    static int sender();
    static void setSender(int value);
    static QString ublTemplate();
    static void setUblTemplate(const QString& value);
    static QString pdfTemplate();
    static void setPdfTemplate(const QString& value);
    static bool isPDFTemplateUN();
    static void setIsPDFTemplateUN(bool value);
    static int pdfTemplateUN();
    static void setPdfTemplateUN(int value);
    static QString ublCurrencyCode();
    static void setUblCurrencyCode(const QString& value);

    // The user's own mail server for the program's mailer; no host: straight to the recipient's
    // mail exchanger. The password is never kept here but in the desktop's secret store.
    static QString relayHost();
    static void setRelayHost(const QString& value);
    // 0: the usual port of the security chosen.
    static int relayPort();
    static void setRelayPort(int value);
    // "starttls", "tls" or "none"; anything else reads as "starttls".
    static QString relaySecurity();
    static void setRelaySecurity(const QString& value);
    static QString relayUser();
    static void setRelayUser(const QString& value);

    // The sender choice with "automatic" resolved by probing the Simple MAPI library; the own
    // mailer whenever no mail program is registered for mailto links.
    static int effectiveSender();
    static QString pdfStylesheet();
};

} // namespace Halvek::Invoicer
