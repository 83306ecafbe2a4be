// The vendors and items a bill refers to: looked up by name, created when the preferences allow.
#include "accounting/QBConnection.h"
#include "accounting/QBSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"

#include <qbsdk/SessionManager.h>

#include <QCryptographicHash>
#include <QLoggingCategory>

namespace Halvek::Invoicer::QuickBooks {

using namespace Halvek::Ostrel::Common;
using Support::answerOf;
using Support::fromWide;

namespace {

// The whole vendor and item answers, for people who debug the link: off unless enabled
// (QT_LOGGING_RULES=corvana.quickbooks.debug=true), since an upload of many bills would bury
// standard error under them.
Q_LOGGING_CATEGORY(quickBooksLog, "corvana.quickbooks", QtInfoMsg)

QString firstPartyName(Party* party)
{
    // A null party is allowed here and gives an empty string; createVendor() relies on that when
    // the supplier has no party.
    if (!party || party->getPartyNameCount() == 0 || !party->getPartyName(0)->isNameSet())
        return QString();
    return fromWide(party->getPartyName(0)->getName()->getValue());
}

// The party must not be null, unlike in firstPartyName(). The pointer returned still belongs to
// the party, and is null when there is no legal entity.
PartyLegalEntity* firstLegalEntity(Party* party)
{
    return party->getPartyLegalEntityCount() > 0 ? party->getPartyLegalEntity(0) : nullptr;
}

// Reads only the first legal entity. A missing entity and a missing name both come back as an
// empty string, which is what lets the two supplier name methods fall back on each other.
QString registrationName(Party* party)
{
    PartyLegalEntity* legal = firstLegalEntity(party);
    return legal && legal->isRegistrationNameSet() ? fromWide(legal->getRegistrationName()->getValue())
                                                   : QString();
}

// Cuts an optional supplier detail to what QuickBooks holds, noting the field it cut.
QString fitted(const QString& text, int limit, const char* field, QStringList& cut)
{
    // The limit is inclusive: with a limit of 41 a text of 41 characters passes unchanged and one
    // of 42 loses its last character and is noted in the list.
    if (text.size() <= limit)
        return text;
    cut << QLatin1String(field);
    return text.left(limit);
}

void convertToVendorAddress(Address& ubl, QbSdk::Address& address, QStringList& cut)
{
    // qbXML holds five address lines; further ones have no place.
    void (QbSdk::Address::*const lines[])(const QString&) = {
        &QbSdk::Address::setAddr1, &QbSdk::Address::setAddr2, &QbSdk::Address::setAddr3,
        &QbSdk::Address::setAddr4, &QbSdk::Address::setAddr5};
    // The index of a line is also its slot in the vendor address. A line without text leaves its
    // slot unset, and those after it do not move up.
    for (int i = 0; i < ubl.getAddressLineCount() && i < 5; ++i) {
        AddressLine* line = ubl.getAddressLine(i);
        if (line->isLineSet()) {
            // Called through a local: GCC 12's UBSan checks a call through an indexed array of
            // member pointers against an index it never set.
            const auto setLine = lines[i];
            (address.*setLine)(fitted(fromWide(line->getLine()->getValue()), 41, "address line", cut));
        }
    }
    if (ubl.isCityNameSet())
        address.setCity(fitted(fromWide(ubl.getCityName()->getValue()), 31, "City", cut));
    if (ubl.isCountrySubentitySet())
        address.setState(fitted(fromWide(ubl.getCountrySubentity()->getValue()), 21, "State", cut));
    if (ubl.isPostalZoneSet())
        address.setPostalCode(fitted(fromWide(ubl.getPostalZone()->getValue()), 13, "PostalCode", cut));
    // The country's name is preferred and its code is used only when there is no name; the two are
    // not combined.
    if (ubl.isCountrySet()) {
        Country* country = ubl.getCountry();
        if (country->isNameSet())
            address.setCountry(fitted(fromWide(country->getName()->getValue()), 31, "Country", cut));
        else if (country->isIdentificationCodeSet())
            address.setCountry(
                fitted(fromWide(country->getIdentificationCode()->getValue()), 31, "Country", cut));
    }
}

// QuickBooks' reason when it refused a new record, for the user who must fix the supplier data.
QString refusal(const QbSdk::MsgSetResponse& answer)
{
    // Reads the same first response that answerOf() judged, so the text belongs to the refusal
    // being reported. An answer without responses gives an empty reason.
    return answer.responseList().empty() ? QString() : answer.responseList().front().statusMessage();
}

// Texts of the entries for the document being uploaded name it.
QString about(const QString& text, const QString& document)
{
    // With the document INV-7 the text Created Item 'Bolt' becomes Created Item 'Bolt' (INV-7).
    // Only the document name is escaped here; the text may hold names and must arrive with them
    // already escaped.
    return document.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, document.toHtmlEscaped());
}

} // namespace

// A name that fits is returned unchanged. A longer one is cut and ends in a tilde and four hex
// digits of the SHA-1 of the whole name, so the same long name gives the same short one each time,
// and two names with a common beginning will mostly differ. The limit has to leave room for those
// five characters.
QString QBConnection::fittedName(const QString& name, int limit)
{
    if (name.size() <= limit)
        return name;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString suffix = QLatin1Char('~') + QString::fromLatin1(digest.left(4));
    // With a limit of 10, Northwind Trading keeps North, five characters, and the suffix fills the
    // other five. Trimming removes a space left at the cut, so the result can be shorter than the
    // limit but not longer.
    return name.left(limit - suffix.size()).trimmed() + suffix;
}

// Keeps letters and digits only, in upper case, so that spellings of one identifier compare equal:
// us 12-345.b becomes US12345B. An identifier made of punctuation alone becomes empty, and callers
// have to treat that as having none.
QString QBConnection::normalizedTaxIdent(const QString& ident)
{
    QString normalized;
    for (const QChar c : ident) {
        if (c.isLetterOrNumber())
            normalized += c.toUpper();
    }
    return normalized;
}

// The party name comes first here and the registration name stands in; supplierVendorName() asks
// in the opposite order. Both draw on the same two names, so either both results are empty or
// neither is.
QString QBConnection::supplierCompanyName(Party& party)
{
    const QString partyName = firstPartyName(&party);
    return !partyName.isEmpty() ? partyName : registrationName(&party);
}

QString QBConnection::supplierVendorName(Party& party)
{
    const QString registration = registrationName(&party);
    return !registration.isEmpty() ? registration : firstPartyName(&party);
}

// Tax schemes are asked first, then the first legal entity, then the first party identification.
// The value is returned as written; for a comparison with the vendor table it has to go through
// normalizedTaxIdent().
QString QBConnection::supplierTaxIdent(Party& party)
{
    for (int i = 0; i < party.getPartyTaxSchemeCount(); ++i) {
        PartyTaxScheme* scheme = party.getPartyTaxScheme(i);
        // A scheme whose company ID is present but empty does not end the search; the next scheme
        // is tried.
        if (scheme->isCompanyIDSet() && !scheme->getCompanyID()->getValue().empty())
            return fromWide(scheme->getCompanyID()->getValue());
    }
    PartyLegalEntity* legal = firstLegalEntity(&party);
    if (legal && legal->isCompanyIDSet())
        return fromWide(legal->getCompanyID()->getValue());
    if (party.getPartyIdentificationCount() > 0 && party.getPartyIdentification(0)->isIDSet())
        return fromWide(party.getPartyIdentification(0)->getID()->getValue());
    return QString();
}

// One query fills several views of the same vendors, so a supplier can be sought by company name,
// by name or by tax identifier without asking QuickBooks again.
VendorTable QBConnection::loadVendors()
{
    auto set = createRequestSet();
    QbSdk::VendorQuery& query = set->appendVendorQueryRq();
    // Name too: a vendor entered without a company name is found by its name, instead of a
    // second vendor being attempted under a name QuickBooks already holds. The tax identifier
    // finds a supplier that trades under another name than the one it was entered with.
    for (const char* name : {"CompanyName", "Name", "ListID", "VendorTaxIdent"})
        query.includeRetElementList().add(QLatin1String(name));
    const QbSdk::MsgSetResponse answer = send(*set);
    // The answer is turned into XML only when the logging category is enabled; otherwise the macro
    // skips the whole expression, so large answers cost nothing here.
    qCDebug(quickBooksLog).noquote() << answer.toXMLString();
    VendorTable table;
    // An answer that does not count leaves the table empty; no error is logged at this point.
    if (const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::VendorQueryRs)) {
        for (const QbSdk::Element& vendor : *response->detail()) {
            const QString listId = vendor.value(u"ListID");
            // A vendor without a company name is entered under its Name here too, so one lookup by
            // company name reaches both kinds. A vendor with neither is left out of this view.
            const QString key =
                vendor.has(u"CompanyName") ? vendor.value(u"CompanyName") : vendor.value(u"Name");
            if (!key.isEmpty())
                table.byCompanyName.insert(key, listId);
            if (!vendor.value(u"Name").isEmpty())
                table.byName.insert(vendor.value(u"Name"), listId);
            // Stored in normalized form, so a lookup has to normalize the identifier it seeks as
            // well. Vendors without one are not entered, or they would all share the empty key.
            const QString ident = normalizedTaxIdent(vendor.value(u"VendorTaxIdent"));
            if (!ident.isEmpty())
                table.byTaxIdent.insert(ident, listId);
            // Each vendor of the answer is listed here, including those that lack the keys for the
            // views above.
            table.all.append({listId, vendor.value(u"Name"), vendor.value(u"CompanyName"), ident});
        }
    }
    return table;
}

// Besides returning the table this fills the three account members from existing inventory items.
// createItem() refuses to work while one of them is empty, so the items have to be loaded before
// any are created.
ListIdTable QBConnection::loadItems()
{
    auto set = createRequestSet();
    QbSdk::ItemQuery& query = set->appendItemQueryRq();
    for (const char* name : {"Name", "ListID", "IncomeAccountRef", "COGSAccountRef", "AssetAccountRef"})
        query.includeRetElementList().add(QLatin1String(name));
    const QbSdk::MsgSetResponse answer = send(*set);
    qCDebug(quickBooksLog).noquote() << answer.toXMLString();
    ListIdTable table;
    const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::ItemQueryRs);
    if (!response)
        return table;
    for (const QbSdk::Element& item : *response->detail()) {
        // Inventory, service and discount items can be found by name; other kinds are passed over.
        // Only inventory items go on to the accounts below, since createItem() creates inventory
        // items and needs the accounts that such items use.
        const bool inventory = item.name() == QLatin1String("ItemInventoryRet");
        if (!inventory && item.name() != QLatin1String("ItemServiceRet") &&
            item.name() != QLatin1String("ItemDiscountRet"))
            continue;
        table.insert(item.value(u"Name"), item.value(u"ListID"));
        if (!inventory)
            continue;
        const std::pair<QString*, const char16_t*> accounts[] = {{&m_incomeAccountId, u"IncomeAccountRef"},
                                                                 {&m_cogsAccountId, u"COGSAccountRef"},
                                                                 {&m_assetAccountId, u"AssetAccountRef"}};
        // The first inventory item that has a reference decides that account, and each of the
        // three is settled separately. If the first item has only an income account, the other two
        // come from later items. An account already known, also from an earlier load, is not
        // replaced.
        for (const auto& [account, ref] : accounts) {
            if (account->isEmpty() && item.has(ref))
                *account = item.child(ref)->value(u"ListID");
        }
    }
    return table;
}

// Returns the ListID of the new vendor, or an empty string after logging an error, so an empty
// result needs no further message from the caller. Name problems and cut details are warnings and
// do not stop the creation.
QString QBConnection::createVendor(SupplierParty& supplier)
{
    ResultLog& log = ResultLog::instance();
    Party* party = supplier.isPartySet() ? supplier.getParty() : nullptr;
    const QString partyName = firstPartyName(party);
    // Asked before a request is built, so nothing is sent when the setting forbids it. The party
    // may be null at this point, hence the check before its name is read.
    if (!CorvanaSettings::allowCreateVendor()) {
        log.addError(
            about(tr("Unable to create supplier %1. Your settings does not allow to create new suppliers.")
                      .arg((party ? supplierCompanyName(*party) : partyName).toHtmlEscaped()),
                  m_uploading));
        return QString();
    }
    QStringList cut;
    // Starts as the party name and becomes the company name once that is known, so the handler
    // below has something to show wherever the exception came from. It stays the full name, not
    // the shortened one.
    QString shownName = partyName;
    try {
        auto set = createRequestSet();
        QbSdk::VendorAdd& vendor = set->appendVendorAddRq();
        vendor.setIsActive(true);
        if (party) {
            const QString companyName = supplierCompanyName(*party);
            // Checking this one name is enough: supplierVendorName() is empty only when the
            // company name is empty as well.
            if (companyName.isEmpty()) {
                log.addError(about(
                    tr("Unable to create vendor %1. Can't find vendor name.").arg(partyName.toHtmlEscaped()),
                    m_uploading));
                return QString();
            }
            shownName = companyName;
            // Names are shortened with fittedName() and not simply cut like the details below,
            // because vendors are told apart by name, and two long names with the same beginning
            // should not end up the same.
            const QString fittedCompany = fittedName(companyName, vendorNameLimit);
            const QString name = supplierVendorName(*party);
            const QString fittedVendor = fittedName(name, vendorNameLimit);
            vendor.setCompanyName(fittedCompany);
            vendor.setName(fittedVendor);
            QStringList shortened;
            // Company name and vendor name are often the same text. The list of names already
            // reported keeps that case to one warning; two different long names give one each.
            for (const auto& [whole, kept] :
                 {std::pair(companyName, fittedCompany), std::pair(name, fittedVendor)}) {
                if (whole == kept || shortened.contains(whole))
                    continue;
                shortened << whole;
                log.addWarning(about(tr("The supplier name '%1' is longer than the %2 characters QuickBooks "
                                        "allows; the vendor holds it as '%3'.")
                                         .arg(whole.toHtmlEscaped())
                                         .arg(vendorNameLimit)
                                         .arg(kept.toHtmlEscaped()),
                                     m_uploading));
            }
            // From here on the details are optional: each is set only when the supplier has it,
            // and one that is too long is cut and noted instead of failing the vendor.
            if (party->isPersonSet()) {
                Person* person = party->getPerson();
                if (person->isTitleSet())
                    vendor.setSalutation(
                        fitted(fromWide(person->getTitle()->getValue()), 15, "Salutation", cut));
                if (person->isFirstNameSet())
                    vendor.setFirstName(
                        fitted(fromWide(person->getFirstName()->getValue()), 25, "FirstName", cut));
                if (person->isMiddleNameSet())
                    vendor.setMiddleName(
                        fitted(fromWide(person->getMiddleName()->getValue()), 5, "MiddleName", cut));
                if (person->isFamilyNameSet())
                    vendor.setLastName(
                        fitted(fromWide(person->getFamilyName()->getValue()), 25, "LastName", cut));
            }
            // A tax identifier cut short would name another company: one that does not fit stays out.
            const QString ident = supplierTaxIdent(*party);
            // Exactly 15 characters still fit. A longer identifier is named in the same list as
            // the cut details, so the user learns that it was left out.
            if (ident.size() <= 15)
                vendor.setVendorTaxIdent(ident);
            else
                cut << QStringLiteral("VendorTaxIdent");
            PartyLegalEntity* legal = firstLegalEntity(party);
            // The registration address is preferred and the postal address used only when there is
            // none. They are not merged, so a registration address with few fields is not
            // completed from the other.
            if (legal && legal->isRegistrationAddressSet())
                convertToVendorAddress(*legal->getRegistrationAddress(), vendor.vendorAddress(), cut);
            else if (party->isPostalAddressSet())
                convertToVendorAddress(*party->getPostalAddress(), vendor.vendorAddress(), cut);
            if (party->isContactSet()) {
                Contact* contact = party->getContact();
                if (contact->isTelephoneSet())
                    vendor.setPhone(fitted(fromWide(contact->getTelephone()->getValue()), 21, "Phone", cut));
                if (contact->isTelefaxSet())
                    vendor.setFax(fitted(fromWide(contact->getTelefax()->getValue()), 21, "Fax", cut));
                if (contact->isElectronicMailSet())
                    vendor.setEmail(
                        fitted(fromWide(contact->getElectronicMail()->getValue()), 99, "Email", cut));
                if (contact->isNameSet())
                    vendor.setContact(fitted(fromWide(contact->getName()->getValue()), 41, "Contact", cut));
            }
            vendor.setIsVendorEligibleFor1099(false);
        }
        const QbSdk::MsgSetResponse answer = send(*set);
        const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::VendorAddRs);
        // A negative status, a missing detail or another response type all count as refused. The
        // message carries QuickBooks' own reason where there is one.
        if (!response) {
            log.addError(about(tr("Unable to create vendor %1. %2")
                                   .arg(shownName.toHtmlEscaped(), refusal(answer).toHtmlEscaped()),
                               m_uploading));
            return QString();
        }
        log.addWarning(about(tr("Created Vendor '%1'").arg(shownName.toHtmlEscaped()), m_uploading));
        // Reported only once the vendor exists, since a refused vendor has no shortened details to
        // check. The warnings about names were already given before sending.
        if (!cut.isEmpty())
            log.addWarning(
                about(tr("Vendor '%1': details longer than QuickBooks holds were shortened or left "
                         "out: %2")
                          .arg(shownName.toHtmlEscaped(), cut.join(QLatin1String(", "))),
                      m_uploading));
        // answerOf() returned a response only because its detail is present, so it can be read
        // here without another check.
        return response->detail()->front().value(u"ListID");
    } catch (const QbSdk::SdkError& error) {
        log.addError(about(tr("Unable to create vendor %1. %2")
                               .arg(shownName.toHtmlEscaped(), error.description().toHtmlEscaped()),
                           m_uploading));
        return QString();
    }
}

// Returns the ListID of the new item, or an empty string after logging an error. Most messages
// name the line by its ID, because the item's name is not known until part of the work is done.
QString QBConnection::createItem(InvoiceLine& line)
{
    ResultLog& log = ResultLog::instance();
    const QString lineId = line.isIDSet() ? fromWide(line.getID()->getValue()) : QString();
    const QString shownLine = lineId.toHtmlEscaped();
    if (!CorvanaSettings::allowCreateItem()) {
        log.addError(about(
            tr("Unable to create item %1. Your settings does not allow to create new items automatically.")
                .arg(shownLine),
            m_uploading));
        return QString();
    }
    try {
        auto set = createRequestSet();
        QbSdk::ItemInventoryAdd& add = set->appendItemInventoryAddRq();
        Item* item = line.isItemSet() ? line.getItem() : nullptr;
        QString name;
        // The buyer's identifier comes first, as the buyer is the one whose company file gets the
        // item; then the seller's identifier, then the item name. The last branch returns, so item
        // is not null in the code after it.
        if (item && item->isBuyersItemIdentificationSet() && item->getBuyersItemIdentification()->isIDSet())
            name = fromWide(item->getBuyersItemIdentification()->getID()->getValue());
        else if (item && item->isSellersItemIdentificationSet() &&
                 item->getSellersItemIdentification()->isIDSet())
            name = fromWide(item->getSellersItemIdentification()->getID()->getValue());
        else if (item && item->isNameSet())
            name = fromWide(item->getName()->getValue());
        else {
            log.addError(
                about(tr("Unable to create item %1. Can't find item name.").arg(shownLine), m_uploading));
            return QString();
        }
        // The local hides the function of the same name for the rest of this block. Comparing it
        // with the full name shows whether anything was shortened, as a name that fits comes back
        // unchanged.
        const QString fitted = fittedName(name, itemNameLimit);
        if (fitted != name)
            log.addWarning(about(tr("The item name '%1' is longer than the %2 characters QuickBooks allows; "
                                    "the item holds it as '%3'.")
                                     .arg(name.toHtmlEscaped())
                                     .arg(itemNameLimit)
                                     .arg(fitted.toHtmlEscaped()),
                                 m_uploading));
        add.setName(fitted);
        // The first description is used, or the item name when there is none. An item found by
        // identifier alone may have neither, and then no purchase description is set.
        if (item->getDescriptionCount() > 0)
            add.setPurchaseDesc(fromWide(item->getDescription(0)->getValue()));
        else if (item->isNameSet())
            add.setPurchaseDesc(fromWide(item->getName()->getValue()));
        if (line.isPriceSet() && line.getPrice()->isPriceAmountSet())
            add.setPurchaseCost(QString::number(line.getPrice()->getPriceAmount()->getValue(), 'g', 6));
        add.setIsActive(true);
        // All three accounts have to be known before the request is sent. Each missing one has its
        // own message and ends the attempt, so only the first one missing is reported.
        if (m_incomeAccountId.isEmpty()) {
            log.addError(
                about(tr("Unable to create item %1. Can't find income account").arg(shownLine), m_uploading));
            return QString();
        }
        add.incomeAccountRef().setListId(m_incomeAccountId);
        if (m_cogsAccountId.isEmpty()) {
            log.addError(
                about(tr("Unable to create item %1. Can't find COGSAccountRef").arg(shownLine), m_uploading));
            return QString();
        }
        add.cogsAccountRef().setListId(m_cogsAccountId);
        if (m_assetAccountId.isEmpty()) {
            log.addError(about(tr("Unable to create item %1. Can't find AssetAccountRef").arg(shownLine),
                               m_uploading));
            return QString();
        }
        add.assetAccountRef().setListId(m_assetAccountId);
        const QbSdk::MsgSetResponse answer = send(*set);
        const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::ItemInventoryAddRs);
        // By now the name is known, so this message shows the full item name instead of the line's
        // ID.
        if (!response) {
            log.addError(about(
                tr("Unable to create item %1. %2").arg(name.toHtmlEscaped(), refusal(answer).toHtmlEscaped()),
                m_uploading));
            return QString();
        }
        const QbSdk::Element& created = response->detail()->front();
        // The name is taken from QuickBooks' answer, so the entry shows the item as the company
        // file holds it, shortened if it had to be.
        log.addWarning(
            about(tr("Created Item '%1'").arg(created.value(u"Name").toHtmlEscaped()), m_uploading));
        return created.value(u"ListID");
    } catch (const QbSdk::SdkError& error) {
        // The item name was local to the try block and is gone here, so the line's ID identifies
        // the item again.
        log.addError(
            about(tr("Unable to create item %1. %2").arg(shownLine, error.description().toHtmlEscaped()),
                  m_uploading));
        return QString();
    }
}

} // namespace Halvek::Invoicer::QuickBooks
