/*
 * Gathers the fields of one new vendor until the request is written as qbXML. The setters only
 * store what they are given, and the address is filled in place through a reference.
 * MsgSetRequest::appendVendorAddRq creates the request and keeps ownership, so references to it or
 * its address dangle once clearRequests runs or the set is destroyed.
 */
#pragma once

#include <qbsdk/Request.h>

namespace QbSdk {

// A new vendor (VendorAddRq). Name is required and must not be in use by another customer,
// vendor or other name (3100 otherwise).
class VendorAdd : public Request
{
public:
    QString elementName() const override { return QStringLiteral("VendorAddRq"); }

    void setName(const QString& text) { m_name = text; }
    // Held as text like the other fields; a flag that was never set stays distinct from one set to
    // false.
    void setIsActive(bool active) { m_isActive = Value::boolean(active); }
    void setCompanyName(const QString& text) { m_companyName = text; }
    void setSalutation(const QString& text) { m_salutation = text; }
    void setFirstName(const QString& text) { m_firstName = text; }
    void setMiddleName(const QString& text) { m_middleName = text; }
    void setLastName(const QString& text) { m_lastName = text; }
    Address& vendorAddress() { return m_vendorAddress; }
    void setPhone(const QString& text) { m_phone = text; }
    void setFax(const QString& text) { m_fax = text; }
    void setEmail(const QString& text) { m_email = text; }
    void setContact(const QString& text) { m_contact = text; }
    void setVendorTaxIdent(const QString& text) { m_vendorTaxIdent = text; }
    void setIsVendorEligibleFor1099(bool eligible) { m_isVendorEligibleFor1099 = Value::boolean(eligible); }

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    // An optional without a value means the setter was never called, which differs from a field
    // set to empty text.
    std::optional<QString> m_name;
    std::optional<QString> m_isActive;
    std::optional<QString> m_companyName;
    std::optional<QString> m_salutation;
    std::optional<QString> m_firstName;
    std::optional<QString> m_middleName;
    std::optional<QString> m_lastName;
    Address m_vendorAddress;
    std::optional<QString> m_phone;
    std::optional<QString> m_fax;
    std::optional<QString> m_email;
    std::optional<QString> m_contact;
    std::optional<QString> m_vendorTaxIdent;
    std::optional<QString> m_isVendorEligibleFor1099;
};

} // namespace QbSdk
