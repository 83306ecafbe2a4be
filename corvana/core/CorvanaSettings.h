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

    // The sender choice with "automatic" resolved by probing the Simple MAPI library.
    static int effectiveSender();
    static QString pdfStylesheet();
};

} // namespace Halvek::Invoicer
