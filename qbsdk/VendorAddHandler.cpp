/*
 * Turns a VendorAdd request into a new vendor record. The fields are checked against a table, then
 * the name against existing records, then the supply of IDs; a failure at any step returns an
 * error status and no record. Only after that are defaults filled in, an ID taken and the values
 * put in order. The record travels back in the outcome and is not added to the company file here.
 */
#include "FieldChecks.h"
#include "RequestHandling.h"

namespace QbSdk::detail {

Outcome vendorAdd(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const Element* add = addAggregate(rq, "VendorAdd", outcome);
    if (!add)
        return outcome;
    // Built on the first call and reused, since the table depends on nothing in the request.
    static const std::vector<Field> fields = {
        {"Name", Kind::Text, 41, true},
        {"IsActive", Kind::Bool},
        {"CompanyName", Kind::Text, 41},
        {"Salutation", Kind::Text, 15},
        {"FirstName", Kind::Text, 25},
        {"MiddleName", Kind::Text, 5},
        {"LastName", Kind::Text, 25},
        {"VendorAddress", Kind::Address},
        {"Phone", Kind::Text, 21},
        {"AltPhone", Kind::Text, 21},
        {"Fax", Kind::Text, 21},
        {"Email", Kind::Text, 99},
        {"Contact", Kind::Text, 41},
        {"AltContact", Kind::Text, 41},
        {"NameOnCheck", Kind::Text, 41},
        {"AccountNumber", Kind::Text, 99},
        {"Notes", Kind::Text, 4095},
        {"VendorTypeRef", Kind::Ref, 0, false, "VendorType"},
        {"TermsRef", Kind::Ref, 0, false, "Terms"},
        {"CreditLimit", Kind::Decimal},
        {"VendorTaxIdent", Kind::Text, 15},
        {"IsVendorEligibleFor1099", Kind::Bool},
        {"OpenBalance", Kind::Decimal},
        {"OpenBalanceDate", Kind::Date},
    };
    QStringList unsupported;
    AddChecker checker(company.records(), QStringLiteral("Vendor"), unsupported);
    std::map<QString, Element> values;
    if (auto fault = checker.check(*add, fields, values)) {
        outcome.status = *fault;
        return outcome;
    }
    // Customers, vendors, employees and other names share one name space.
    const QString name = values[QStringLiteral("Name")].text();
    if (nameInUse(company.records(),
                  {QStringLiteral("CustomerRet"), QStringLiteral("VendorRet"), QStringLiteral("EmployeeRet"),
                   QStringLiteral("OtherNameRet")},
                  name)) {
        outcome.status = nameInUseStatus(name);
        return outcome;
    }
    // Asks for one ID and no transaction number, and must come before newListRecord takes that ID.
    if (!company.hasNumbersLeft(1, false)) {
        outcome.status = numbersUsedUp(QStringLiteral("Vendor"));
        return outcome;
    }
    // A vendor is active unless the request says otherwise, and the default is stored explicitly.
    if (!values.count(QStringLiteral("IsActive")))
        values[QStringLiteral("IsActive")] = Element(QStringLiteral("IsActive"), QStringLiteral("true"));
    // Looked up before Balance is inserted, which leaves map iterators valid. An opening balance
    // of "250" is stored as "250.00".
    auto balance = values.find(QStringLiteral("OpenBalance"));
    values[QStringLiteral("Balance")] =
        Element(QStringLiteral("Balance"),
                balance != values.end() ? money(balance->second.text().toDouble()) : QStringLiteral("0.00"));
    Element record = newListRecord(QStringLiteral("VendorRet"), company);
    // OpenBalance and OpenBalanceDate are not in this list, so they do not enter the record; the
    // opening amount survives only as Balance.
    appendInOrder(record, values,
                  {"Name",
                   "IsActive",
                   "CompanyName",
                   "Salutation",
                   "FirstName",
                   "MiddleName",
                   "LastName",
                   "VendorAddress",
                   "Phone",
                   "AltPhone",
                   "Fax",
                   "Email",
                   "Contact",
                   "AltContact",
                   "NameOnCheck",
                   "AccountNumber",
                   "Notes",
                   "VendorTypeRef",
                   "TermsRef",
                   "CreditLimit",
                   "VendorTaxIdent",
                   "IsVendorEligibleFor1099",
                   "Balance"});
    // A warning does not undo the add: the record is still handed back.
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    outcome.created = std::move(record);
    return outcome;
}

} // namespace QbSdk::detail
