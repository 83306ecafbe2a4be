// The vendors and items a bill refers to: looked up by name, created when the preferences allow.
#include "accounting/QBConnection.h"
#include "accounting/QBSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"

#include <qbsdk/SessionManager.h>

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
    if (!party || party->getPartyNameCount() == 0 || !party->getPartyName(0)->isNameSet())
        return QString();
    return fromWide(party->getPartyName(0)->getName()->getValue());
}

PartyLegalEntity* firstLegalEntity(Party* party)
{
    return party->getPartyLegalEntityCount() > 0 ? party->getPartyLegalEntity(0) : nullptr;
}

QString registrationName(Party* party)
{
    PartyLegalEntity* legal = firstLegalEntity(party);
    return legal && legal->isRegistrationNameSet() ? fromWide(legal->getRegistrationName()->getValue())
                                                   : QString();
}

void convertToVendorAddress(Address& ubl, QbSdk::Address& address)
{
    // qbXML holds five address lines; further ones have no place.
    void (QbSdk::Address::*const lines[])(const QString&) = {
        &QbSdk::Address::setAddr1, &QbSdk::Address::setAddr2, &QbSdk::Address::setAddr3,
        &QbSdk::Address::setAddr4, &QbSdk::Address::setAddr5};
    for (int i = 0; i < ubl.getAddressLineCount() && i < 5; ++i) {
        AddressLine* line = ubl.getAddressLine(i);
        if (line->isLineSet()) {
            // Called through a local: GCC 12's UBSan checks a call through an indexed array of
            // member pointers against an index it never set.
            const auto setLine = lines[i];
            (address.*setLine)(fromWide(line->getLine()->getValue()));
        }
    }
    if (ubl.isCityNameSet())
        address.setCity(fromWide(ubl.getCityName()->getValue()));
    if (ubl.isCountrySubentitySet())
        address.setState(fromWide(ubl.getCountrySubentity()->getValue()));
    if (ubl.isPostalZoneSet())
        address.setPostalCode(fromWide(ubl.getPostalZone()->getValue()));
    if (ubl.isCountrySet()) {
        Country* country = ubl.getCountry();
        if (country->isNameSet())
            address.setCountry(fromWide(country->getName()->getValue()));
        else if (country->isIdentificationCodeSet())
            address.setCountry(fromWide(country->getIdentificationCode()->getValue()));
    }
}

// QuickBooks' reason when it refused a new record, for the user who must fix the supplier data.
QString refusal(const QbSdk::MsgSetResponse& answer)
{
    return answer.responseList().empty() ? QString() : answer.responseList().front().statusMessage();
}

} // namespace

ListIdTable QBConnection::loadVendors()
{
    auto set = createRequestSet();
    QbSdk::VendorQuery& query = set->appendVendorQueryRq();
    // Name too: a vendor entered without a company name is found by its name, instead of a
    // second vendor being attempted under a name QuickBooks already holds.
    for (const char* name : {"CompanyName", "Name", "ListID"})
        query.includeRetElementList().add(QLatin1String(name));
    const QbSdk::MsgSetResponse answer = send(*set);
    qCDebug(quickBooksLog).noquote() << answer.toXMLString();
    ListIdTable table;
    if (const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::VendorQueryRs)) {
        for (const QbSdk::Element& vendor : *response->detail()) {
            const QString key =
                vendor.has(u"CompanyName") ? vendor.value(u"CompanyName") : vendor.value(u"Name");
            if (!key.isEmpty())
                table.insert(key, vendor.value(u"ListID"));
        }
    }
    return table;
}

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
        for (const auto& [account, ref] : accounts) {
            if (account->isEmpty() && item.has(ref))
                *account = item.child(ref)->value(u"ListID");
        }
    }
    return table;
}

QString QBConnection::createVendor(SupplierParty& supplier)
{
    ResultLog& log = ResultLog::instance();
    Party* party = supplier.isPartySet() ? supplier.getParty() : nullptr;
    const QString partyName = firstPartyName(party);
    if (!CorvanaSettings::allowCreateVendor()) {
        log.addError(tr("Unable to create supplier %1. Your settings does not allow to create new suppliers.")
                         .arg(partyName.toHtmlEscaped()));
        return QString();
    }
    try {
        auto set = createRequestSet();
        QbSdk::VendorAdd& vendor = set->appendVendorAddRq();
        vendor.setIsActive(true);
        if (party) {
            const QString registration = registrationName(party);
            const QString companyName = !partyName.isEmpty() ? partyName : registration;
            if (companyName.isEmpty()) {
                log.addError(
                    tr("Unable to create vendor %1. Can't find vendor name.").arg(partyName.toHtmlEscaped()));
                return QString();
            }
            vendor.setCompanyName(companyName);
            vendor.setName(!registration.isEmpty() ? registration : partyName);
            if (party->isPersonSet()) {
                Person* person = party->getPerson();
                if (person->isTitleSet())
                    vendor.setSalutation(fromWide(person->getTitle()->getValue()));
                if (person->isFirstNameSet())
                    vendor.setFirstName(fromWide(person->getFirstName()->getValue()));
                if (person->isMiddleNameSet())
                    vendor.setMiddleName(fromWide(person->getMiddleName()->getValue()));
                if (person->isFamilyNameSet())
                    vendor.setLastName(fromWide(person->getFamilyName()->getValue()));
            }
            PartyLegalEntity* legal = firstLegalEntity(party);
            if (legal && legal->isCompanyIDSet())
                vendor.setVendorTaxIdent(fromWide(legal->getCompanyID()->getValue()));
            else if (party->getPartyIdentificationCount() > 0 && party->getPartyIdentification(0)->isIDSet())
                vendor.setVendorTaxIdent(fromWide(party->getPartyIdentification(0)->getID()->getValue()));
            if (legal && legal->isRegistrationAddressSet())
                convertToVendorAddress(*legal->getRegistrationAddress(), vendor.vendorAddress());
            else if (party->isPostalAddressSet())
                convertToVendorAddress(*party->getPostalAddress(), vendor.vendorAddress());
            if (party->isContactSet()) {
                Contact* contact = party->getContact();
                if (contact->isTelephoneSet())
                    vendor.setPhone(fromWide(contact->getTelephone()->getValue()));
                if (contact->isTelefaxSet())
                    vendor.setFax(fromWide(contact->getTelefax()->getValue()));
                if (contact->isElectronicMailSet())
                    vendor.setEmail(fromWide(contact->getElectronicMail()->getValue()));
                if (contact->isNameSet())
                    vendor.setContact(fromWide(contact->getName()->getValue()));
            }
            vendor.setIsVendorEligibleFor1099(false);
        }
        const QbSdk::MsgSetResponse answer = send(*set);
        const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::VendorAddRs);
        if (!response) {
            log.addError(tr("Unable to create vendor %1. %2")
                             .arg(partyName.toHtmlEscaped(), refusal(answer).toHtmlEscaped()));
            return QString();
        }
        log.addWarning(tr("Created Vendor '%1'").arg(partyName.toHtmlEscaped()));
        return response->detail()->front().value(u"ListID");
    } catch (const QbSdk::SdkError& error) {
        log.addError(tr("Unable to create vendor %1. %2")
                         .arg(partyName.toHtmlEscaped(), error.description().toHtmlEscaped()));
        return QString();
    }
}

QString QBConnection::createItem(InvoiceLine& line)
{
    ResultLog& log = ResultLog::instance();
    const QString lineId = line.isIDSet() ? fromWide(line.getID()->getValue()) : QString();
    const QString shownLine = lineId.toHtmlEscaped();
    if (!CorvanaSettings::allowCreateItem()) {
        log.addError(
            tr("Unable to create item %1. Your settings does not allow to create new items automatically.")
                .arg(shownLine));
        return QString();
    }
    try {
        auto set = createRequestSet();
        QbSdk::ItemInventoryAdd& add = set->appendItemInventoryAddRq();
        Item* item = line.isItemSet() ? line.getItem() : nullptr;
        QString name;
        if (item && item->isBuyersItemIdentificationSet() && item->getBuyersItemIdentification()->isIDSet())
            name = fromWide(item->getBuyersItemIdentification()->getID()->getValue());
        else if (item && item->isSellersItemIdentificationSet() &&
                 item->getSellersItemIdentification()->isIDSet())
            name = fromWide(item->getSellersItemIdentification()->getID()->getValue());
        else if (item && item->isNameSet())
            name = fromWide(item->getName()->getValue());
        else {
            log.addError(tr("Unable to create item %1. Can't find item name.").arg(shownLine));
            return QString();
        }
        add.setName(name);
        if (item->getDescriptionCount() > 0)
            add.setPurchaseDesc(fromWide(item->getDescription(0)->getValue()));
        else if (item->isNameSet())
            add.setPurchaseDesc(fromWide(item->getName()->getValue()));
        if (line.isPriceSet() && line.getPrice()->isPriceAmountSet())
            add.setPurchaseCost(QString::number(line.getPrice()->getPriceAmount()->getValue(), 'g', 6));
        add.setIsActive(true);
        if (m_incomeAccountId.isEmpty()) {
            log.addError(tr("Unable to create item %1. Can't find income account").arg(shownLine));
            return QString();
        }
        add.incomeAccountRef().setListId(m_incomeAccountId);
        if (m_cogsAccountId.isEmpty()) {
            log.addError(tr("Unable to create item %1. Can't find COGSAccountRef").arg(shownLine));
            return QString();
        }
        add.cogsAccountRef().setListId(m_cogsAccountId);
        if (m_assetAccountId.isEmpty()) {
            log.addError(tr("Unable to create item %1. Can't find AssetAccountRef").arg(shownLine));
            return QString();
        }
        add.assetAccountRef().setListId(m_assetAccountId);
        const QbSdk::MsgSetResponse answer = send(*set);
        const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::ItemInventoryAddRs);
        if (!response) {
            log.addError(tr("Unable to create item %1. %2")
                             .arg(name.toHtmlEscaped(), refusal(answer).toHtmlEscaped()));
            return QString();
        }
        const QbSdk::Element& created = response->detail()->front();
        log.addWarning(tr("Created Item '%1'").arg(created.value(u"Name").toHtmlEscaped()));
        return created.value(u"ListID");
    } catch (const QbSdk::SdkError& error) {
        log.addError(tr("Unable to create item %1. %2").arg(shownLine, error.description().toHtmlEscaped()));
        return QString();
    }
}

} // namespace Halvek::Invoicer::QuickBooks
