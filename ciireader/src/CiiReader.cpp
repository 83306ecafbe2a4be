/*
 * Walks the DOM of a Cross Industry Invoice and fills an Ostrel invoice from it. versionOf tells
 * the version by the root element; read picks the matching table of names and gives it to a Mapper
 * that lives for that one call. The Mapper first settles the invoice's kind and the document
 * currency, because later steps depend on both, then fills header, parties, delivery, settlement
 * and lines. Lookups pass null or nullopt on for what is absent, so an optional term that is
 * missing mostly leaves the model untouched. A value that does not convert throws, and the invoice
 * is then cleared.
 */
#include <ciireader/CiiReader.h>
#include <ostrel/Errors.h>
#include <ostrel/Utf8.h>

#include <xercesc/dom/DOM.hpp>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvek::CiiReader {

namespace xml = XERCES_CPP_NAMESPACE;
using namespace Ostrel::Common;

namespace {

// The namespaces of a D16B document. They are compared as whole strings, version number included,
// and the first one also serves versionOf as the mark of the version.
constexpr char16_t rsmD16b[] = u"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr char16_t ramD16b[] =
    u"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
constexpr char16_t udtD16b[] = u"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";
constexpr char16_t qdtD16b[] = u"urn:un:unece:uncefact:data:standard:QualifiedDataType:100";
constexpr char16_t rsmZf1[] = u"urn:ferd:CrossIndustryDocument:invoice:1p0";
constexpr char16_t ramZf1[] =
    u"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:12";
constexpr char16_t udtZf1[] = u"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:15";
constexpr char16_t qdtZf1[] = u"urn:un:unece:uncefact:data:standard:QualifiedDataType:12";

// The element names in which ZUGFeRD 1.0 differs from D16B; everything else is spelt alike.
struct Names
{
    // The pointers refer to static arrays and literals, so a table owns nothing and can be shared
    // by all readers.
    const char16_t* rsm;
    const char16_t* ram;
    const char16_t* udt;
    const char16_t* qdt;
    // Context, document and transaction are looked up below the root; agreement, delivery and
    // settlement below the transaction.
    const char16_t* context;
    const char16_t* document;
    const char16_t* transaction;
    const char16_t* agreement;
    const char16_t* delivery;
    const char16_t* settlement;
    // This name and lineSummation are the same word in ZUGFeRD 1.0. What keeps the totals of the
    // document and of a line apart is the parent the search starts from, not the name.
    const char16_t* headerSummation;
    const char16_t* lineAgreement;
    const char16_t* lineDelivery;
    const char16_t* lineSettlement;
    const char16_t* lineSummation;
    const char16_t* ratePercent;
};

// Both tables are filled by position and the entries share one type, so two swapped names still
// compile and merely make lookups find nothing. A new field needs its value at the same place in
// both tables.
const Names d16b{rsmD16b,
                 ramD16b,
                 udtD16b,
                 qdtD16b,
                 u"ExchangedDocumentContext",
                 u"ExchangedDocument",
                 u"SupplyChainTradeTransaction",
                 u"ApplicableHeaderTradeAgreement",
                 u"ApplicableHeaderTradeDelivery",
                 u"ApplicableHeaderTradeSettlement",
                 u"SpecifiedTradeSettlementHeaderMonetarySummation",
                 u"SpecifiedLineTradeAgreement",
                 u"SpecifiedLineTradeDelivery",
                 u"SpecifiedLineTradeSettlement",
                 u"SpecifiedTradeSettlementLineMonetarySummation",
                 u"RateApplicablePercent"};

const Names zugferd1{rsmZf1,
                     ramZf1,
                     udtZf1,
                     qdtZf1,
                     u"SpecifiedExchangedDocumentContext",
                     u"HeaderExchangedDocument",
                     u"SpecifiedSupplyChainTradeTransaction",
                     u"ApplicableSupplyChainTradeAgreement",
                     u"ApplicableSupplyChainTradeDelivery",
                     u"ApplicableSupplyChainTradeSettlement",
                     u"SpecifiedTradeSettlementMonetarySummation",
                     u"SpecifiedSupplyChainTradeAgreement",
                     u"SpecifiedSupplyChainTradeDelivery",
                     u"SpecifiedSupplyChainTradeSettlement",
                     u"SpecifiedTradeSettlementMonetarySummation",
                     u"ApplicablePercent"};

// The model's texts are wide strings (UTF-32 here); the parser's are UTF-16.
std::wstring wide(std::u16string_view text)
{
    std::wstring out;
    // One wide character per UTF-16 unit is the upper bound, as a surrogate pair shrinks to one.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one character: D83D DE00 gives 10000 + (3D << 10) + 200 =
        // 1F600, all in hex. The ++i uses up the second unit, and the length test keeps it from
        // reading past the end.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

// The credit note types of UNTDID 1001 that EN 16931 allows; their UBL form is a CreditNote.
bool isCreditNoteCode(const std::wstring& code)
{
    // Compared as text, digit for digit. A code that is not listed, such as 380, makes the
    // document an ordinary invoice.
    static const wchar_t* const codes[] = {L"81",  L"83",  L"261", L"262", L"296", L"308",
                                           L"381", L"396", L"420", L"458", L"532"};
    for (const wchar_t* credit : codes) {
        if (code == credit)
            return true;
    }
    return false;
}

// Reads one document: the names of its version, the file for messages, the invoice it fills.
class Mapper
{
public:
    // Names and path are kept by reference, so both must outlive the Mapper; CiiReader::read meets
    // this by using it within a single statement.
    Mapper(const Names& names, const std::string& path) : m_names(names), m_path(path) {}

    void read(const xml::DOMElement* root, Ostrel::Invoice& target);

private:
    // Any of the version's four namespaces will do, whichever prefix the document binds to it.
    // That matters for DateTimeString, which belongs to udt or to qdt depending on the element
    // around it. An extension element of a foreign namespace is passed over even if its local name
    // fits.
    bool isOurs(const xml::DOMElement* element) const
    {
        const XMLCh* uri = element->getNamespaceURI();
        return xml::XMLString::equals(uri, m_names.ram) || xml::XMLString::equals(uri, m_names.rsm) ||
               xml::XMLString::equals(uri, m_names.udt) || xml::XMLString::equals(uri, m_names.qdt);
    }

    // Looks at direct children only and returns the first match in document order. A null parent
    // gives null, so calls can be chained without a test after each step; much of the mapping
    // below relies on that.
    const xml::DOMElement* child(const xml::DOMElement* parent, const char16_t* name) const
    {
        if (!parent)
            return nullptr;
        for (const xml::DOMElement* e = parent->getFirstElementChild(); e; e = e->getNextElementSibling()) {
            if (xml::XMLString::equals(e->getLocalName(), name) && isOurs(e))
                return e;
        }
        return nullptr;
    }

    // Every match in document order. A null parent gives an empty list, so a loop over it simply
    // does not run.
    std::vector<const xml::DOMElement*> children(const xml::DOMElement* parent, const char16_t* name) const
    {
        std::vector<const xml::DOMElement*> out;
        if (!parent)
            return out;
        for (const xml::DOMElement* e = parent->getFirstElementChild(); e; e = e->getNextElementSibling()) {
            if (xml::XMLString::equals(e->getLocalName(), name) && isOurs(e))
                out.push_back(e);
        }
        return out;
    }

    // A path of single children, none when a step is missing.
    const xml::DOMElement* path(const xml::DOMElement* from,
                                std::initializer_list<const char16_t*> steps) const
    {
        // After a missing step, from is null and the remaining calls to child hand the null on.
        for (const char16_t* step : steps)
            from = child(from, step);
        return from;
    }

    // Trims the four XML blanks at both ends and keeps those inside, since files that were
    // indented often carry line breaks around a value. A null element gives an empty string. The
    // view points into the parser's text, so the result is returned as a string of its own.
    static std::u16string textOf(const xml::DOMElement* element)
    {
        const XMLCh* content = element ? element->getTextContent() : nullptr;
        std::u16string_view text = content ? std::u16string_view(content) : std::u16string_view();
        const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
        while (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        return std::u16string(text);
    }

    // A missing element, a missing attribute and an empty one all come out as an empty string,
    // which is what callers test for. The value is not trimmed.
    static std::wstring attributeOf(const xml::DOMElement* element, const char16_t* name)
    {
        const XMLCh* value = element ? element->getAttribute(name) : nullptr;
        return value ? wide(value) : std::wstring();
    }

    // Missing, empty and blank elements are treated alike as nullopt, so callers need one test and
    // never store a blank text.
    static std::optional<std::wstring> text(const xml::DOMElement* element)
    {
        if (!element)
            return std::nullopt;
        const std::u16string value = textOf(element);
        if (value.empty())
            return std::nullopt;
        return wide(value);
    }

    // Names the element as the document spells it, and the value as it stands in the file.
    [[noreturn]] void refuse(const xml::DOMElement* named, const xml::DOMElement* value,
                             const std::string& what) const
    {
        // Two elements because a date is named by its holder but written in a child: the message
        // reads like ram:IssueDateTime: '20241301' is not a date of format 102 (YYYYMMDD).
        throw Ostrel::ReadError(m_path, Ostrel::toUtf8(named->getNodeName()) + ": '" +
                                            Ostrel::toUtf8(textOf(value)) + "' is not " + what);
    }
    [[noreturn]] void refuse(const xml::DOMElement* element, const std::string& what) const
    {
        refuse(element, element, what);
    }

    // Decimals as CII writes them: an optional sign, digits, an optional point and digits.
    std::optional<double> decimal(const xml::DOMElement* element) const
    {
        // Absent gives nullopt, but an element that is present and blank is refused below, unlike
        // in text(): a number that was announced must be there.
        if (!element)
            return std::nullopt;
        const std::string value = Ostrel::toUtf8(textOf(element));
        // Skips one leading sign, so that a sign anywhere else fails in the loop. Accepted are
        // -12.50, +3, .5 and 5.; refused are 1,234.50, 1e3 and 1.2.3.
        std::size_t i = value.empty() || (value[0] != '-' && value[0] != '+') ? 0 : 1;
        bool digits = false;
        bool point = false;
        for (std::size_t k = i; k < value.size(); ++k) {
            if (value[k] >= '0' && value[k] <= '9')
                digits = true;
            else if (value[k] == '.' && !point)
                point = true;
            else
                refuse(element, "a decimal number");
        }
        // Catches what the loop lets through without a digit: an empty value, a lone sign or a
        // lone point.
        if (!digits)
            refuse(element, "a decimal number");
        double result = 0;
        // from_chars takes a minus but no plus, hence the step over it. It also ignores the
        // locale, so the point is the decimal mark wherever the program runs.
        const char* begin = value.data() + (value[0] == '+' ? 1 : 0);
        std::from_chars(begin, value.data() + value.size(), result);
        return result;
    }

    // udt:DateTimeString in format 102 (YYYYMMDD), the only form EN 16931 uses for dates.
    std::optional<Date> date(const xml::DOMElement* holder) const
    {
        const xml::DOMElement* element = child(holder, u"DateTimeString");
        if (!element)
            return std::nullopt;
        const std::wstring format = attributeOf(element, u"format");
        const std::string value = Ostrel::toUtf8(textOf(element));
        // A missing format attribute is taken as 102. The length and digit tests also guarantee
        // that the std::stoi calls below get plain digits and cannot throw.
        if ((!format.empty() && format != L"102") || value.size() != 8 ||
            value.find_first_not_of("0123456789") != std::string::npos)
            refuse(holder, element, "a date of format 102 (YYYYMMDD)");
        const int year = std::stoi(value.substr(0, 4));
        const int month = std::stoi(value.substr(4, 2));
        const int day = std::stoi(value.substr(6, 2));
        // February has 29 days here; the leap test below takes the day away in other years. So
        // 20240229 passes and 20230229 is refused.
        static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // The month must be tested before the day, because it is the index into the table; month
        // 00 or 13 ends the condition before the table is read.
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > days[month - 1] ||
            (month == 2 && day == 29 && !leap))
            refuse(holder, element, "a date of format 102 (YYYYMMDD)");
        return Date(year, month, day);
    }

    // An amount without a currencyID takes the document's currency, so m_currency must be set
    // before the first call. A value that is not a number is refused in decimal().
    std::optional<Amount> amount(const xml::DOMElement* element) const
    {
        const std::optional<double> value = decimal(element);
        if (!value)
            return std::nullopt;
        std::wstring currency = attributeOf(element, u"currencyID");
        if (currency.empty())
            currency = m_currency;
        return Amount(*value, currency);
    }

    // The amount of several in the document's currency (a tax total may be stated in two).
    const xml::DOMElement* inCurrency(const std::vector<const xml::DOMElement*>& amounts) const
    {
        // With 19.00 in EUR and 81.00 in PLN on an invoice in EUR, the first is taken and the
        // other left out. An amount without a currency counts as one in the document's own; if
        // none fits, the null makes amount() give nullopt.
        for (const xml::DOMElement* element : amounts) {
            const std::wstring currency = attributeOf(element, u"currencyID");
            if (currency.empty() || currency == m_currency)
                return element;
        }
        return nullptr;
    }

    void readParty(const xml::DOMElement* source, Party& party) const;
    void readAddress(const xml::DOMElement* source, Address& address) const;
    void readTaxCategory(const xml::DOMElement* tax, TaxCategory& category) const;
    void readAllowanceCharge(const xml::DOMElement* source, AllowanceCharge& target) const;
    void readLine(const xml::DOMElement* source, InvoiceLine& line) const;
    void readSettlement(const xml::DOMElement* settlement, Ostrel::Invoice& invoice) const;

    const Names& m_names;
    const std::string& m_path;
    // Empty until read() has looked up InvoiceCurrencyCode, and still empty after that if the
    // document states none.
    std::wstring m_currency;
};

// Works on an address that is still fresh: the third address line is added and then fetched back
// as number 0, which would be the wrong one if the address already held lines.
void Mapper::readAddress(const xml::DOMElement* source, Address& address) const
{
    if (auto value = text(child(source, u"LineOne")))
        address.setStreetName(Name(*value));
    if (auto value = text(child(source, u"LineTwo")))
        address.setAdditionalStreetName(Name(*value));
    if (auto value = text(child(source, u"LineThree"))) {
        address.addAddressLine(new AddressLine());
        address.getAddressLine(0)->setLine(Text(*value));
    }
    if (auto value = text(child(source, u"CityName")))
        address.setCityName(Name(*value));
    if (auto value = text(child(source, u"PostcodeCode")))
        address.setPostalZone(Text(*value));
    if (auto value = text(child(source, u"CountrySubDivisionName")))
        address.setCountrySubentity(Text(*value));
    if (auto value = text(child(source, u"CountryID"))) {
        // An empty part is set first and then filled through its getter. The nested parts further
        // down are built in the same way.
        address.setCountry(Country());
        address.getCountry()->setIdentificationCode(Code(*value));
    }
}

// BG-4 / BG-7: the seller's or buyer's party. The legal name (BT-27, BT-44) is the registration
// name, the trading name (BT-28, BT-45) the party name, as the UBL binding places them.
void Mapper::readParty(const xml::DOMElement* source, Party& party) const
{
    // source is null when the document lacks the party; the lookups then find nothing and the
    // party stays empty.
    for (const xml::DOMElement* id : children(source, u"ID")) {
        if (auto value = text(id)) {
            // Handed to the party before it is filled, so that a throw while filling does not
            // leave behind an object that nobody holds. The other objects made with new and filled
            // in later statements follow the same order.
            auto* identification = new PartyIdentification();
            party.addPartyIdentification(identification);
            identification->setID(Identifier(*value));
        }
    }
    // Global identifiers join the same list, behind the plain ones, and differ by their scheme: an
    // ID of 12 and a GlobalID of scheme 0088 give two identifications, the second with schemeID
    // 0088.
    for (const xml::DOMElement* id : children(source, u"GlobalID")) {
        if (auto value = text(id)) {
            auto* identification = new PartyIdentification();
            party.addPartyIdentification(identification);
            Identifier identifier(*value);
            identifier.setSchemeID(attributeOf(id, u"schemeID"));
            identification->setID(identifier);
        }
    }
    // Null when there is no legal organisation. It is used again below for the registration
    // number, and child() accepts the null.
    const xml::DOMElement* legal = child(source, u"SpecifiedLegalOrganization");
    if (auto value = text(child(legal, u"TradingBusinessName"))) {
        auto* name = new PartyName();
        party.addPartyName(name);
        name->setName(Name(*value));
    }
    if (const xml::DOMElement* address = child(source, u"PostalTradeAddress")) {
        party.setPostalAddress(Address());
        readAddress(address, *party.getPostalAddress());
    }
    for (const xml::DOMElement* registration : children(source, u"SpecifiedTaxRegistration")) {
        const xml::DOMElement* id = child(registration, u"ID");
        auto value = text(id);
        // A registration without a number is skipped before anything is added, so no empty tax
        // scheme appears.
        if (!value)
            continue;
        auto* scheme = new PartyTaxScheme();
        party.addPartyTaxScheme(scheme);
        scheme->setCompanyID(Identifier(*value));
        // VA is the VAT identifier (BT-31); FC the seller's tax registration (BT-32).
        const std::wstring kind = attributeOf(id, u"schemeID");
        scheme->setTaxScheme(TaxScheme());
        // A missing schemeID is read as the VAT identifier too; any other kind, FC among them, is
        // passed on as it stands.
        scheme->getTaxScheme()->setID(Identifier(kind == L"VA" || kind.empty() ? L"VAT" : kind));
    }
    auto registrationName = text(child(source, u"Name"));
    auto companyId = text(child(legal, u"ID"));
    // Either of the two is enough for a legal entity; with neither, none is added.
    if (registrationName || companyId) {
        auto* entity = new PartyLegalEntity();
        party.addPartyLegalEntity(entity);
        if (registrationName)
            entity->setRegistrationName(Name(*registrationName));
        if (companyId) {
            Identifier identifier(*companyId);
            // The scheme has to be read from the element again, as companyId holds nothing but its
            // text.
            identifier.setSchemeID(attributeOf(child(legal, u"ID"), u"schemeID"));
            entity->setCompanyID(identifier);
        }
    }
    if (const xml::DOMElement* contact = child(source, u"DefinedTradeContact")) {
        party.setContact(Contact());
        Contact& target = *party.getContact();
        // The department stands in just where no person is named. If the document gives both, the
        // person is kept and the department left out.
        if (auto value = text(child(contact, u"PersonName")))
            target.setName(Name(*value));
        else if (auto department = text(child(contact, u"DepartmentName")))
            target.setName(Name(*department));
        if (auto value = text(path(contact, {u"TelephoneUniversalCommunication", u"CompleteNumber"})))
            target.setTelephone(Text(*value));
        if (auto value = text(path(contact, {u"EmailURIUniversalCommunication", u"URIID"})))
            target.setElectronicMail(Text(*value));
    }
    // The electronic address, with the scheme that tells its kind. An element without text sets no
    // endpoint, so a scheme is never stored alone.
    if (const xml::DOMElement* uri = path(source, {u"URIUniversalCommunication", u"URIID"})) {
        if (auto value = text(uri)) {
            Identifier endpoint(*value);
            endpoint.setSchemeID(attributeOf(uri, u"schemeID"));
            party.setEndpointID(endpoint);
        }
    }
}

// BT-118..BT-121 and their line and allowance counterparts.
void Mapper::readTaxCategory(const xml::DOMElement* tax, TaxCategory& category) const
{
    if (auto value = text(child(tax, u"CategoryCode")))
        category.setID(Identifier(*value));
    // The test is for presence, not for the value: a rate of 0, as zero-rated or exempt categories
    // state it, is still set. The element's name comes from the table because the two versions
    // spell it differently.
    if (auto value = decimal(child(tax, m_names.ratePercent)))
        category.setPercent(Numeric(*value));
    if (auto value = text(child(tax, u"ExemptionReasonCode")))
        category.setTaxExemptionReasonCode(Code(*value));
    if (auto value = text(child(tax, u"ExemptionReason"))) {
        auto* reason = new Text(*value);
        category.addTaxExemptionReason(reason);
    }
    // Set for every category, whatever else is missing, with VAT where the document names no tax
    // type.
    category.setTaxScheme(TaxScheme());
    category.getTaxScheme()->setID(Identifier(text(child(tax, u"TypeCode")).value_or(L"VAT")));
}

// BG-20 / BG-21 and BG-27 / BG-28.
void Mapper::readAllowanceCharge(const xml::DOMElement* source, AllowanceCharge& target) const
{
    // An XML boolean may be written true or 1. Anything else, a missing indicator included, makes
    // this an allowance and not a charge.
    const std::wstring indicator = text(path(source, {u"ChargeIndicator", u"Indicator"})).value_or(L"");
    target.setChargeIndicator(indicator == L"true" || indicator == L"1");
    if (auto value = text(child(source, u"ReasonCode")))
        target.setAllowanceChargeReasonCode(Code(*value));
    if (auto value = text(child(source, u"Reason")))
        target.addAllowanceChargeReason(new Text(*value));
    // The percentage is kept as written, not as a fraction: 10 percent on a base of 200.00 arrives
    // as 10, 200.00 and an amount of 20.00. The three are taken over separately, and none is
    // worked out from the others.
    if (auto value = decimal(child(source, u"CalculationPercent")))
        target.setMultiplierFactorNumeric(Numeric(*value));
    if (auto value = amount(child(source, u"ActualAmount")))
        target.setAmount(*value);
    if (auto value = amount(child(source, u"BasisAmount")))
        target.setBaseAmount(*value);
    if (const xml::DOMElement* tax = child(source, u"CategoryTradeTax")) {
        auto* category = new TaxCategory();
        target.addTaxCategory(category);
        // The category here is the allowance's own, read by the same code as the categories of
        // lines and of the tax breakdown.
        readTaxCategory(tax, *category);
    }
}

// BG-25: one line.
void Mapper::readLine(const xml::DOMElement* source, InvoiceLine& line) const
{
    const xml::DOMElement* document = child(source, u"AssociatedDocumentLineDocument");
    // A line without a number still gets an ID, with empty text, so the line itself is not lost.
    line.setID(Identifier(text(child(document, u"LineID")).value_or(L"")));
    for (const xml::DOMElement* note : children(document, u"IncludedNote")) {
        if (auto value = text(child(note, u"Content")))
            line.addNote(new Text(*value));
    }
    const xml::DOMElement* delivery = child(source, m_names.lineDelivery);
    // The unit is an attribute of the quantity, so both are read from one element; a quantity
    // without a unitCode keeps an empty unit.
    if (const xml::DOMElement* quantity = child(delivery, u"BilledQuantity")) {
        if (auto value = decimal(quantity))
            line.setInvoicedQuantity(Quantity(*value, attributeOf(quantity, u"unitCode")));
    }
    // Null if the line has no settlement. The line total, the allowances and the tax category
    // below then all find nothing.
    const xml::DOMElement* settlement = child(source, m_names.lineSettlement);
    if (auto value = amount(path(settlement, {m_names.lineSummation, u"LineTotalAmount"})))
        line.setLineExtensionAmount(*value);
    const xml::DOMElement* agreement = child(source, m_names.lineAgreement);
    // This is the number of the line within the buyer's order. The order's own number is read
    // once, for the whole invoice, in read().
    if (auto value = text(path(agreement, {u"BuyerOrderReferencedDocument", u"LineID"}))) {
        auto* reference = new OrderLineReference();
        line.addOrderLineReference(reference);
        reference->setLineID(Identifier(*value));
    }
    for (const xml::DOMElement* charge : children(settlement, u"SpecifiedTradeAllowanceCharge")) {
        auto* target = new AllowanceCharge();
        line.addAllowanceCharge(target);
        // Can throw for a figure that does not convert. The target already hangs on the line, and
        // the line on the invoice, so clearing the invoice reaches it.
        readAllowanceCharge(charge, *target);
    }

    const xml::DOMElement* product = child(source, u"SpecifiedTradeProduct");
    // Set even if the line describes no product, because the tax category further down is stored
    // in the item as well.
    line.setItem(Item());
    Item& item = *line.getItem();
    if (auto value = text(child(product, u"Description")))
        item.addDescription(new Text(*value));
    if (auto value = text(child(product, u"Name")))
        item.setName(Name(*value));
    if (auto value = text(child(product, u"BuyerAssignedID"))) {
        item.setBuyersItemIdentification(ItemIdentification());
        item.getBuyersItemIdentification()->setID(Identifier(*value));
    }
    if (auto value = text(child(product, u"SellerAssignedID"))) {
        item.setSellersItemIdentification(ItemIdentification());
        item.getSellersItemIdentification()->setID(Identifier(*value));
    }
    // Takes the first tax of the line; the model's item has one classified category to fill here.
    if (const xml::DOMElement* tax = child(settlement, u"ApplicableTradeTax")) {
        item.setClassifiedTaxCategory(TaxCategory());
        readTaxCategory(tax, *item.getClassifiedTaxCategory());
    }

    // The net price and the quantity it applies to stay a pair: 12.50 with a basis of 100 means
    // 12.50 per hundred units and is not divided. A basis without a price is left out, since it
    // has no Price to belong to.
    const xml::DOMElement* net = child(agreement, u"NetPriceProductTradePrice");
    if (auto value = amount(child(net, u"ChargeAmount"))) {
        line.setPrice(Price());
        Price& price = *line.getPrice();
        price.setPriceAmount(*value);
        if (const xml::DOMElement* basis = child(net, u"BasisQuantity")) {
            if (auto quantity = decimal(basis))
                price.setBaseQuantity(Quantity(*quantity, attributeOf(basis, u"unitCode")));
        }
    }
}

// BG-16, BG-20/21, BG-22, BG-23, BT-5, BT-9, BT-20, BG-14.
void Mapper::readSettlement(const xml::DOMElement* settlement, Ostrel::Invoice& invoice) const
{
    // settlement may be null. The lookups then come back empty, and the invoice gets just an empty
    // monetary total.
    if (auto value = text(child(settlement, u"TaxCurrencyCode")))
        invoice.setTaxCurrencyCode(Code(*value));
    // The period is added as soon as its element exists; start and end are each optional, and an
    // open end stays unset.
    if (const xml::DOMElement* period = child(settlement, u"BillingSpecifiedPeriod")) {
        auto* target = new Period();
        invoice.addInvoicePeriod(target);
        if (auto start = date(child(period, u"StartDateTime")))
            target->setStartDate(*start);
        if (auto end = date(child(period, u"EndDateTime")))
            target->setEndDate(*end);
    }
    // CII states the payment reference once for the whole settlement, while UBL keeps it with each
    // payment means. So it is read before the loop and repeated on every means; without a means it
    // is not carried over.
    const std::optional<std::wstring> reference = text(child(settlement, u"PaymentReference"));
    for (const xml::DOMElement* means : children(settlement, u"SpecifiedTradeSettlementPaymentMeans")) {
        auto* target = new PaymentMeans();
        invoice.addPaymentMeans(target);
        // A means without a type code gets an empty one, so that its account is still taken over.
        target->setPaymentMeansCode(Code(text(child(means, u"TypeCode")).value_or(L"")));
        if (reference)
            target->addPaymentID(new Identifier(*reference));
        if (const xml::DOMElement* account = child(means, u"PayeePartyCreditorFinancialAccount")) {
            target->setPayeeFinancialAccount(FinancialAccount());
            FinancialAccount& financial = *target->getPayeeFinancialAccount();
            auto id = text(child(account, u"IBANID"));
            // The IBAN has precedence; the proprietary number is consulted only where no IBAN is
            // given.
            if (!id)
                id = text(child(account, u"ProprietaryID"));
            if (id)
                financial.setID(Identifier(*id));
            if (auto name = text(child(account, u"AccountName")))
                financial.setName(Name(*name));
            // In CII the bank's BIC stands beside the account, in the model it hangs below it. It
            // is therefore read from the means, but only inside the branch in which an account
            // exists.
            if (auto bic = text(path(means, {u"PayeeSpecifiedCreditorFinancialInstitution", u"BICID"}))) {
                financial.setFinancialInstitutionBranch(Branch());
                financial.getFinancialInstitutionBranch()->setID(Identifier(*bic));
            }
        }
    }
    for (const xml::DOMElement* charge : children(settlement, u"SpecifiedTradeAllowanceCharge")) {
        auto* target = new AllowanceCharge();
        invoice.addAllowanceCharge(target);
        readAllowanceCharge(charge, *target);
    }
    // Must come after the payment means, since a credit note's due date is put on the first of
    // them. The first date wins: with terms due on 20240315 and 20240415 the invoice is due on 15
    // March, while the descriptions of both are kept as two payment terms.
    for (const xml::DOMElement* terms : children(settlement, u"SpecifiedTradePaymentTerms")) {
        if (auto due = date(child(terms, u"DueDateDateTime"))) {
            // A credit note has no due date of its own in UBL; its payment means carries it.
            if (!invoice.isCreditNote() && !invoice.isDueDateSet())
                invoice.setDueDate(*due);
            else if (invoice.isCreditNote() && invoice.getPaymentMeansCount() > 0 &&
                     !invoice.getPaymentMeans(0)->isPaymentDueDateSet())
                invoice.getPaymentMeans(0)->setPaymentDueDate(*due);
        }
        if (auto note = text(child(terms, u"Description"))) {
            auto* target = new PaymentTerms();
            invoice.addPaymentTerms(target);
            target->addNote(new Text(*note));
        }
    }

    const xml::DOMElement* summation = child(settlement, m_names.headerSummation);
    // The total may be missing even where a breakdown exists; the two are tested separately below
    // for that reason.
    const std::optional<Amount> taxTotal = amount(inCurrency(children(summation, u"TaxTotalAmount")));
    const std::vector<const xml::DOMElement*> breakdown = children(settlement, u"ApplicableTradeTax");
    // A document without tax figures (a MINIMUM profile may be one) gets no tax total.
    if (taxTotal || !breakdown.empty()) {
        // One tax total holds the whole breakdown. If only the breakdown is present, the total's
        // own amount stays unset and is not summed up from the parts.
        auto* tax = new TaxTotal();
        invoice.addTaxTotal(tax);
        if (taxTotal)
            tax->setTaxAmount(*taxTotal);
        // One subtotal for each category and rate, for example a basis of 90.00 at 19 percent with
        // a tax of 17.10. The figures are those of the document, not recalculated.
        for (const xml::DOMElement* source : breakdown) {
            auto* subtotal = new TaxSubtotal();
            tax->addTaxSubtotal(subtotal);
            if (auto value = amount(child(source, u"BasisAmount")))
                subtotal->setTaxableAmount(*value);
            if (auto value = amount(child(source, u"CalculatedAmount")))
                subtotal->setTaxAmount(*value);
            subtotal->setTaxCategory(TaxCategory());
            readTaxCategory(source, *subtotal->getTaxCategory());
        }
    }

    // The totals are taken as stated and never computed, so a wrong sum in the document remains
    // visible to whoever checks the invoice. An amount that is absent stays unset, which is not
    // the same as zero.
    invoice.setLegalMonetaryTotal(MonetaryTotal());
    MonetaryTotal& total = *invoice.getLegalMonetaryTotal();
    if (auto value = amount(child(summation, u"LineTotalAmount")))
        total.setLineExtensionAmount(*value);
    // From here the two vocabularies part: tax basis is tax exclusive, grand total is tax
    // inclusive, due payable is payable. For example, lines of 100.00 less an allowance of 10.00
    // give 90.00 exclusive, with 17.10 tax 107.10 inclusive, and after 7.10 prepaid 100.00
    // payable.
    if (auto value = amount(child(summation, u"TaxBasisTotalAmount")))
        total.setTaxExclusiveAmount(*value);
    if (auto value = amount(child(summation, u"GrandTotalAmount")))
        total.setTaxInclusiveAmount(*value);
    if (auto value = amount(child(summation, u"AllowanceTotalAmount")))
        total.setAllowanceTotalAmount(*value);
    if (auto value = amount(child(summation, u"ChargeTotalAmount")))
        total.setChargeTotalAmount(*value);
    if (auto value = amount(child(summation, u"TotalPrepaidAmount")))
        total.setPrepaidAmount(*value);
    if (auto value = amount(child(summation, u"RoundingAmount")))
        total.setPayableRoundingAmount(*value);
    if (auto value = amount(child(summation, u"DuePayableAmount")))
        total.setPayableAmount(*value);
}

void Mapper::read(const xml::DOMElement* root, Ostrel::Invoice& result)
{
    // All five lookups can run before the test below because child() accepts a null parent.
    const xml::DOMElement* document = child(root, m_names.document);
    const xml::DOMElement* transaction = child(root, m_names.transaction);
    const xml::DOMElement* agreement = child(transaction, m_names.agreement);
    const xml::DOMElement* delivery = child(transaction, m_names.delivery);
    const xml::DOMElement* settlement = child(transaction, m_names.settlement);
    // Only these two are indispensable. Without an agreement, delivery or settlement the parts
    // concerned stay empty. If both are missing, the message names the document header.
    if (!document || !transaction)
        throw Ostrel::ReadError(m_path, "the document has no " + Ostrel::toUtf8(document ? m_names.transaction
                                                                                         : m_names.document));

    // Needed before clear(), which fixes the kind: 381 makes a credit note, 380 or no code at all
    // an invoice. The code itself is stored further down.
    const std::optional<std::wstring> typeCode = text(child(document, u"TypeCode"));
    Ostrel::Invoice& invoice = result;
    invoice.clear(typeCode && isCreditNoteCode(*typeCode) ? Ostrel::Invoice::Kind::CreditNote
                                                          : Ostrel::Invoice::Kind::Invoice);
    // Set before any amount is read, since amount() and inCurrency() fall back on it.
    m_currency = text(child(settlement, u"InvoiceCurrencyCode")).value_or(L"");

    const xml::DOMElement* context = child(root, m_names.context);
    if (auto value = text(path(context, {u"GuidelineSpecifiedDocumentContextParameter", u"ID"})))
        invoice.setCustomizationID(Identifier(*value));
    if (auto value = text(path(context, {u"BusinessProcessSpecifiedDocumentContextParameter", u"ID"})))
        invoice.setProfileID(Identifier(*value));
    // The number is the one header term that must have a value. At this point the invoice is
    // already partly filled; CiiReader::read clears it when the exception passes through.
    const std::optional<std::wstring> id = text(child(document, u"ID"));
    if (!id)
        throw Ostrel::ReadError(m_path, "the document has no invoice number (ram:ID)");
    invoice.setID(Identifier(*id));
    if (auto issued = date(child(document, u"IssueDateTime")))
        invoice.setIssueDate(*issued);
    if (typeCode)
        invoice.setTypeCode(Code(*typeCode));
    for (const xml::DOMElement* note : children(document, u"IncludedNote")) {
        if (auto value = text(child(note, u"Content")))
            invoice.addNote(new Text(*value));
    }
    if (!m_currency.empty())
        invoice.setDocumentCurrencyCode(Code(m_currency));
    if (auto value = text(child(agreement, u"BuyerReference")))
        invoice.setBuyerReference(Text(*value));
    // BT-13 and BT-14: the buyer's and the seller's order.
    auto order = text(path(agreement, {u"BuyerOrderReferencedDocument", u"IssuerAssignedID"}));
    auto salesOrder = text(path(agreement, {u"SellerOrderReferencedDocument", u"IssuerAssignedID"}));
    // With only a seller's order SO-7 the reference becomes ID NA and sales order SO-7; with only
    // a buyer's order the sales order stays unset. With neither there is no reference at all.
    if (order || salesOrder) {
        invoice.setOrderReference(OrderReference());
        OrderReference& reference = *invoice.getOrderReference();
        // UBL requires the buyer's order number; "NA" stands for none, as the binding has it.
        reference.setID(Identifier(order.value_or(L"NA")));
        if (salesOrder)
            reference.setSalesOrderID(Identifier(*salesOrder));
    }
    // BG-3: the invoices this one corrects or credits.
    for (const xml::DOMElement* preceding : children(settlement, u"InvoiceReferencedDocument")) {
        auto* target = new BillingReference();
        invoice.addBillingReference(target);
        target->setInvoiceDocumentReference(DocumentReference());
        DocumentReference& reference = *target->getInvoiceDocumentReference();
        // A preceding invoice without a number is still recorded, with an empty ID, so its date is
        // not lost.
        reference.setID(Identifier(text(child(preceding, u"IssuerAssignedID")).value_or(L"")));
        if (auto issued = date(child(preceding, u"FormattedIssueDateTime")))
            reference.setIssueDate(*issued);
    }
    // These stand in the agreement, unlike the preceding invoices above, which CII keeps in the
    // settlement.
    for (const xml::DOMElement* reference : children(agreement, u"AdditionalReferencedDocument")) {
        auto* target = new DocumentReference();
        invoice.addAdditionalDocumentReference(target);
        target->setID(Identifier(text(child(reference, u"IssuerAssignedID")).value_or(L"")));
        if (auto value = text(child(reference, u"TypeCode")))
            target->setDocumentTypeCode(Code(*value));
        if (auto value = text(child(reference, u"Name")))
            target->addDocumentDescription(new Text(*value));
    }

    // Both parties are set in every case, so an invoice read without an exception has a supplier
    // and a customer to ask, if perhaps empty ones.
    invoice.setAccountingSupplierParty(SupplierParty());
    invoice.getAccountingSupplierParty()->setParty(Party());
    readParty(child(agreement, u"SellerTradeParty"), *invoice.getAccountingSupplierParty()->getParty());
    invoice.setAccountingCustomerParty(CustomerParty());
    invoice.getAccountingCustomerParty()->setParty(Party());
    readParty(child(agreement, u"BuyerTradeParty"), *invoice.getAccountingCustomerParty()->getParty());

    if (delivery) {
        const xml::DOMElement* event = child(delivery, u"ActualDeliverySupplyChainEvent");
        const xml::DOMElement* shipTo = child(delivery, u"ShipToTradeParty");
        // The delivery element may be present and empty; testing its content avoids adding an
        // empty delivery to the invoice.
        if (event || shipTo) {
            auto* target = new Delivery();
            invoice.addDelivery(target);
            if (auto when = date(child(event, u"OccurrenceDateTime")))
                target->setActualDeliveryDate(*when);
            // shipTo is null if only the date is known, and the address is then not found. Of the
            // recipient just the address is carried over.
            if (const xml::DOMElement* address = child(shipTo, u"PostalTradeAddress")) {
                target->setDeliveryAddress(Address());
                readAddress(address, *target->getDeliveryAddress());
            }
        }
    }

    // Relies on two things done above: the kind, which decides where a due date goes, and the
    // currency for its amounts.
    readSettlement(settlement, invoice);

    // Lines keep the order of the document. Their amounts use the currency found in the header, so
    // they cannot be read before it.
    for (const xml::DOMElement* source : children(transaction, u"IncludedSupplyChainTradeLineItem")) {
        auto* line = new InvoiceLine();
        invoice.addInvoiceLine(line);
        readLine(source, *line);
    }
}

} // namespace

// Both the local name and the namespace must match, so a root with the right name in another
// namespace is not accepted. version is written only when the result is true; otherwise the
// caller's value stays as it was.
bool CiiReader::versionOf(const xml::DOMElement* root, Version& version)
{
    if (!root)
        return false;
    const XMLCh* uri = root->getNamespaceURI();
    const XMLCh* local = root->getLocalName();
    if (xml::XMLString::equals(local, u"CrossIndustryInvoice") && xml::XMLString::equals(uri, rsmD16b)) {
        version = Version::D16B;
        return true;
    }
    if (xml::XMLString::equals(local, u"CrossIndustryDocument") && xml::XMLString::equals(uri, rsmZf1)) {
        version = Version::Zugferd1;
        return true;
    }
    return false;
}

void CiiReader::read(const xml::DOMElement* root, Version version, const std::string& path,
                     Ostrel::Invoice& invoice)
{
    // Filled in place: a copy of a whole invoice costs as much as building it.
    try {
        // The version is taken on trust from the caller, and anything but D16B selects the ZUGFeRD
        // 1.0 names. With the wrong table no element belongs to the expected namespaces, and the
        // first lookups end in a ReadError.
        Mapper(version == Version::D16B ? d16b : zugferd1, path).read(root, invoice);
    } catch (const Ostrel::ReadError&) {
        // This handler comes first so that a message which already names the file and the element
        // is passed on unchanged. The clearing keeps a half-filled invoice from reaching the
        // caller.
        invoice.clear();
        throw;
    } catch (const std::exception& e) {
        // A text the model cannot carry, a value out of range: the file is refused, not the program.
        invoice.clear();
        // Wrapped with the path, so that callers have one exception type to handle for a file that
        // cannot be read.
        throw Ostrel::ReadError(path, e.what());
    }
}

} // namespace Halvek::CiiReader
