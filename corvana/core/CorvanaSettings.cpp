/*
 * Reads and writes the user's preferences through one shared QSettings object. Three helpers turn
 * stored values into text, booleans and integers, and the getters add defaults, range checks or
 * parsing on top. Setters mostly store what they are given, so odd values are dealt with on
 * reading. Two functions at the end combine settings with the state of the system to settle the
 * sender and the stylesheet path.
 */
#include "core/CorvanaSettings.h"

#include "core/MapiLibrary.h"
#include "core/Utils.h"

#include <QSettings>

namespace Halvek::Invoicer {

namespace {

// Created at the first call, and QSettings takes the organisation and application names at that
// moment, so they must be set before any preference is read. The object is shared without a lock
// and must not be used by two threads at once.
QSettings& store()
{
    static QSettings settings; // the native store under the organisation and application names
    return settings;
}

// These strings are the stored format: after a rename the old value is no longer found and the
// getter gives its default.
const QString keySubject = QStringLiteral("Preferences/SendForm/Subject");
const QString keyText = QStringLiteral("Preferences/SendForm/Text");
const QString keyAllowCreateVendor = QStringLiteral("Preferences/AllowCreateVendor");
const QString keyAllowCreateItem = QStringLiteral("Preferences/AllowCreateItem");
const QString keyAllowUpdate = QStringLiteral("Preferences/AllowUpdate");
const QString keySender = QStringLiteral("Preferences/Sender");
const QString keyUblTemplate = QStringLiteral("Preferences/UBLTemplate");
const QString keyPdfTemplate = QStringLiteral("Preferences/PDFTemplate");
const QString keyIsPdfTemplateUN = QStringLiteral("Preferences/isPDFTemplateUN");
const QString keyPdfTemplateUN = QStringLiteral("Preferences/PDFTemplateUN");
const QString keyCurrency = QStringLiteral("Preferences/UBLCurrencyCode");
const QString keyEInvoiceFormat = QStringLiteral("EInvoice/Format");
const QString keySellerVatId = QStringLiteral("EInvoice/SellerVATID");
const QString keySellerEndpoint = QStringLiteral("EInvoice/SellerEndpoint");
const QString keySellerIban = QStringLiteral("EInvoice/SellerIBAN");
const QString keySellerBic = QStringLiteral("EInvoice/SellerBIC");
const QString keyVatCategories = QStringLiteral("EInvoice/VATCategories");
const QString keyExemptionReasons = QStringLiteral("EInvoice/ExemptionReasons/");
const QString keyRelayHost = QStringLiteral("Preferences/Relay/Host");
const QString keyRelayPort = QStringLiteral("Preferences/Relay/Port");
const QString keyRelaySecurity = QStringLiteral("Preferences/Relay/Security");
const QString keyRelayUser = QStringLiteral("Preferences/Relay/User");

// Tests for the key, not for empty text, so an empty string the user stored is kept and does not
// bring the default back.
QString text(const QString& key, const QString& fallback)
{
    if (!store().contains(key))
        return fallback;
    return store().value(key).toString();
}

// The fallback counts only for an absent key: a stored "yes" gives false even where the fallback
// is true, while " True " and 1 give true.
bool boolean(const QString& key, bool fallback)
{
    if (!store().contains(key))
        return fallback;
    const QVariant value = store().value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Text stores (INI) hold booleans as words; anything that is not one reads as false.
    const QString word = value.toString().trimmed().toLower();
    return word == QLatin1String("true") || word == QLatin1String("1");
}

// An absent key gives the fallback, but a stored value that is no number gives 0. For sender()
// that 0 is SenderAutomatic, not the default SenderMapi.
int integer(const QString& key, int fallback)
{
    if (!store().contains(key))
        return fallback;
    bool ok = false;
    const int number = store().value(key).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QString CorvanaSettings::mailSubject()
{
    return text(keySubject, QStringLiteral("Invoice %1 from %2"));
}

void CorvanaSettings::setMailSubject(const QString& value)
{
    store().setValue(keySubject, value);
}

QString CorvanaSettings::mailText()
{
    return text(keyText, QStringLiteral("Your invoice is attached.  Please remit payment at your earliest "
                                        "convenience.\n\nThank you for your business - we appreciate it "
                                        "very much.\n\nSincerely,"));
}

void CorvanaSettings::setMailText(const QString& value)
{
    store().setValue(keyText, value);
}

bool CorvanaSettings::allowCreateVendor()
{
    return boolean(keyAllowCreateVendor, true);
}

void CorvanaSettings::setAllowCreateVendor(bool value)
{
    store().setValue(keyAllowCreateVendor, value);
}

bool CorvanaSettings::allowCreateItem()
{
    return boolean(keyAllowCreateItem, true);
}

void CorvanaSettings::setAllowCreateItem(bool value)
{
    store().setValue(keyAllowCreateItem, value);
}

bool CorvanaSettings::allowUpdate()
{
    return boolean(keyAllowUpdate, true);
}

void CorvanaSettings::setAllowUpdate(bool value)
{
    store().setValue(keyAllowUpdate, value);
}

int CorvanaSettings::sender()
{
    return integer(keySender, SenderMapi);
}

void CorvanaSettings::setSender(int value)
{
    store().setValue(keySender, value);
}

// The default is built from the application directory at each call and not stored, so it follows
// the installation; a path once set stays fixed.
QString CorvanaSettings::ublTemplate()
{
    return text(keyUblTemplate, Utils::applicationDir() + QStringLiteral("/InvoiceTemplate.xml"));
}

void CorvanaSettings::setUblTemplate(const QString& value)
{
    store().setValue(keyUblTemplate, value);
}

QString CorvanaSettings::pdfTemplate()
{
    return text(keyPdfTemplate, QString());
}

void CorvanaSettings::setPdfTemplate(const QString& value)
{
    store().setValue(keyPdfTemplate, value);
}

bool CorvanaSettings::isPDFTemplateUN()
{
    return boolean(keyIsPdfTemplateUN, true);
}

void CorvanaSettings::setIsPDFTemplateUN(bool value)
{
    store().setValue(keyIsPdfTemplateUN, value);
}

// An index into the stylesheet table of Utils, where 4 is the English one. The range is checked in
// Utils::unStylesheetPath(), not here.
int CorvanaSettings::pdfTemplateUN()
{
    return integer(keyPdfTemplateUN, 4);
}

void CorvanaSettings::setPdfTemplateUN(int value)
{
    store().setValue(keyPdfTemplateUN, value);
}

QString CorvanaSettings::ublCurrencyCode()
{
    return text(keyCurrency, QStringLiteral("USD"));
}

void CorvanaSettings::setUblCurrencyCode(const QString& value)
{
    store().setValue(keyCurrency, value);
}

QString CorvanaSettings::eInvoiceFormat()
{
    return text(keyEInvoiceFormat, eInvoiceFormats().constFirst());
}

void CorvanaSettings::setEInvoiceFormat(const QString& value)
{
    store().setValue(keyEInvoiceFormat, value);
}

// The order matters: eInvoiceFormat() takes the first entry as its default, so a new format
// belongs further down.
QStringList CorvanaSettings::eInvoiceFormats()
{
    return {QStringLiteral("ubl20"), QStringLiteral("peppol-bis3"), QStringLiteral("xrechnung-ubl")};
}

QString CorvanaSettings::eInvoiceSellerVATID()
{
    return text(keySellerVatId, QString());
}

void CorvanaSettings::setEInvoiceSellerVATID(const QString& value)
{
    store().setValue(keySellerVatId, value);
}

QString CorvanaSettings::eInvoiceSellerEndpoint()
{
    return text(keySellerEndpoint, QString());
}

void CorvanaSettings::setEInvoiceSellerEndpoint(const QString& value)
{
    store().setValue(keySellerEndpoint, value);
}

QString CorvanaSettings::eInvoiceSellerIBAN()
{
    return text(keySellerIban, QString());
}

void CorvanaSettings::setEInvoiceSellerIBAN(const QString& value)
{
    store().setValue(keySellerIban, value);
}

QString CorvanaSettings::eInvoiceSellerBIC()
{
    return text(keySellerBic, QString());
}

void CorvanaSettings::setEInvoiceSellerBIC(const QString& value)
{
    store().setValue(keySellerBic, value);
}

// Parsed anew at each call. An absent key gives an empty map, and when a name occurs twice the
// later entry wins.
QHash<QString, QString> CorvanaSettings::eInvoiceVATCategories()
{
    QHash<QString, QString> categories;
    // An INI store hands a text with commas back as a list; either form is read.
    const QStringList parts = store().value(keyVatCategories).toStringList();
    // Joining and splitting again brings both forms to single entries: the list "A=E", "B=s"
    // becomes "A=E;B=s", which maps A to E and B to S.
    for (const QString& entry : parts.join(QLatin1Char(';')).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A category code holds no "=", a code name may.
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        // Skips entries without an equals sign (-1) or without a name (0). "Rate=7=s" splits at
        // its last sign into the name "Rate=7" and the category "S".
        if (equals > 0)
            categories.insert(entry.left(equals).trimmed(), entry.mid(equals + 1).trimmed().toUpper());
    }
    return categories;
}

void CorvanaSettings::setEInvoiceVATCategories(const QHash<QString, QString>& value)
{
    QStringList entries;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it)
        entries << it.key() + QLatin1Char('=') + it.value();
    // A QHash has no fixed order, so without sorting the same map could be stored as different
    // texts.
    entries.sort();
    store().setValue(keyVatCategories, entries.join(QLatin1Char(';')));
}

// The lookup is exact, so only upper-case codes find a default: AE gives "Reverse charge", S an
// empty string. A stored text, even an empty one, takes the default's place.
QString CorvanaSettings::eInvoiceExemptionReason(const QString& category)
{
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("E"), QStringLiteral("Exempt from VAT")},
        {QStringLiteral("AE"), QStringLiteral("Reverse charge")},
        {QStringLiteral("K"), QStringLiteral("Intra-Community supply")},
        {QStringLiteral("G"), QStringLiteral("Export outside the EU")},
        {QStringLiteral("O"), QStringLiteral("Not subject to VAT")},
    };
    return text(keyExemptionReasons + category, defaults.value(category));
}

void CorvanaSettings::setEInvoiceExemptionReason(const QString& category, const QString& value)
{
    store().setValue(keyExemptionReasons + category, value);
}

QString CorvanaSettings::relayHost()
{
    return text(keyRelayHost, QString()).trimmed();
}

void CorvanaSettings::setRelayHost(const QString& value)
{
    store().setValue(keyRelayHost, value.trimmed());
}

// The setter stores any number, so the range is kept here: 2525 stays, while 70000 and -1 become
// 0.
int CorvanaSettings::relayPort()
{
    const int port = integer(keyRelayPort, 0);
    return port > 0 && port <= 65535 ? port : 0;
}

void CorvanaSettings::setRelayPort(int value)
{
    store().setValue(keyRelayPort, value);
}

// " TLS" reads as "tls" and "ssl" as "starttls"; a typing error is thus not taken for "none".
QString CorvanaSettings::relaySecurity()
{
    const QString value = text(keyRelaySecurity, QString()).trimmed().toLower();
    return value == QLatin1String("tls") || value == QLatin1String("none") ? value
                                                                           : QStringLiteral("starttls");
}

void CorvanaSettings::setRelaySecurity(const QString& value)
{
    store().setValue(keyRelaySecurity, value);
}

QString CorvanaSettings::relayUser()
{
    return text(keyRelayUser, QString());
}

void CorvanaSettings::setRelayUser(const QString& value)
{
    store().setValue(keyRelayUser, value);
}

// Nothing is cached: for a choice other than SenderSmtp each call starts an external program
// through mailProgramRegistered() and can block for seconds. SenderSmtp is tested first to avoid
// that.
int CorvanaSettings::effectiveSender()
{
    const int chosen = sender();
    if (chosen == SenderSmtp)
        return chosen;
    // Without a mail program the mail-client path cannot send anything: the own mailer does.
    if (!mailProgramRegistered())
        return SenderSmtp;
    // An explicit SenderMapi is returned without probing the library, so a missing library shows
    // up as an error in MAPIEmailSender::send().
    if (chosen != SenderAutomatic)
        return chosen;
    QLibrary mapi;
    return loadMapiLibrary(mapi) ? SenderMapi : SenderSmtp;
}

// Empty when the stylesheet number lies outside the table, or when the user's own stylesheet is
// chosen but no path is stored.
QString CorvanaSettings::pdfStylesheet()
{
    return isPDFTemplateUN() ? Utils::unStylesheetPath(pdfTemplateUN()) : pdfTemplate();
}

} // namespace Halvek::Invoicer
