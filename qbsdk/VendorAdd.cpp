/*
 * Writes the body of a vendor request: one VendorAdd element holding the fields in the order in
 * which the vendorAdd handler's table lists them. Nothing is validated here; a field that was
 * never set is left out, even Name.
 */
#include <qbsdk/VendorAdd.h>

#include <QXmlStreamWriter>

namespace QbSdk {

void VendorAdd::writeBody(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("VendorAdd"));
    writeOptional(writer, QStringLiteral("Name"), m_name);
    writeOptional(writer, QStringLiteral("IsActive"), m_isActive);
    writeOptional(writer, QStringLiteral("CompanyName"), m_companyName);
    writeOptional(writer, QStringLiteral("Salutation"), m_salutation);
    writeOptional(writer, QStringLiteral("FirstName"), m_firstName);
    writeOptional(writer, QStringLiteral("MiddleName"), m_middleName);
    writeOptional(writer, QStringLiteral("LastName"), m_lastName);
    // The address brings its own wrapper element and writes nothing when all its parts are unset.
    m_vendorAddress.write(writer, QStringLiteral("VendorAddress"));
    writeOptional(writer, QStringLiteral("Phone"), m_phone);
    writeOptional(writer, QStringLiteral("Fax"), m_fax);
    writeOptional(writer, QStringLiteral("Email"), m_email);
    writeOptional(writer, QStringLiteral("Contact"), m_contact);
    writeOptional(writer, QStringLiteral("VendorTaxIdent"), m_vendorTaxIdent);
    writeOptional(writer, QStringLiteral("IsVendorEligibleFor1099"), m_isVendorEligibleFor1099);
    writer.writeEndElement();
}

} // namespace QbSdk
