#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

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

    // What the Outbox writes: "ubl20" (UBL 2.0, the default), "peppol-bis3" or "xrechnung-ubl"
    // (UBL 2.1 after EN 16931 with the rules of those customizations).
    static QString eInvoiceFormat();
    static void setEInvoiceFormat(const QString& value);
    // The values eInvoiceFormat() knows, the default first.
    static QStringList eInvoiceFormats();
    // The own company's VAT identifier when its EIN carries none (country prefix and number).
    static QString eInvoiceSellerVATID();
    static void setEInvoiceSellerVATID(const QString& value);
    // The own company's electronic address as SCHEME:ID with an EAS scheme code.
    static QString eInvoiceSellerEndpoint();
    static void setEInvoiceSellerEndpoint(const QString& value);
    static QString eInvoiceSellerIBAN();
    static void setEInvoiceSellerIBAN(const QString& value);
    static QString eInvoiceSellerBIC();
    static void setEInvoiceSellerBIC(const QString& value);
    // Sales tax code name to VAT category code, overriding what the code's name and its
    // taxability give. Stored as "NAME=CATEGORY" entries separated by ";".
    static QHash<QString, QString> eInvoiceVATCategories();
    static void setEInvoiceVATCategories(const QHash<QString, QString>& value);
    // The text an invoice gives as the reason for a VAT category without tax (E, AE, K, G, O);
    // empty for the others.
    static QString eInvoiceExemptionReason(const QString& category);
    static void setEInvoiceExemptionReason(const QString& category, const QString& value);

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
