#pragma once

// Including this header gives the whole model: Invoice and every Common class.
#include <ostrel/Address.h>
#include <ostrel/AddressLine.h>
#include <ostrel/Code.h>
#include <ostrel/Contact.h>
#include <ostrel/Country.h>
#include <ostrel/CustomerParty.h>
#include <ostrel/Date.h>
#include <ostrel/Delivery.h>
#include <ostrel/Element.h>
#include <ostrel/Errors.h>
#include <ostrel/Identifier.h>
#include <ostrel/InvoiceLine.h>
#include <ostrel/Item.h>
#include <ostrel/ItemIdentification.h>
#include <ostrel/MonetaryTotal.h>
#include <ostrel/Numeric.h>
#include <ostrel/OrderLineReference.h>
#include <ostrel/Party.h>
#include <ostrel/PartyIdentification.h>
#include <ostrel/PartyLegalEntity.h>
#include <ostrel/PartyName.h>
#include <ostrel/PaymentTerms.h>
#include <ostrel/Period.h>
#include <ostrel/Person.h>
#include <ostrel/Price.h>
#include <ostrel/Quantity.h>
#include <ostrel/SupplierParty.h>
#include <ostrel/TaxCategory.h>
#include <ostrel/TaxScheme.h>
#include <ostrel/TaxSubtotal.h>
#include <ostrel/TaxTotal.h>
#include <ostrel/Text.h>

#include <string>

namespace Halvek::Ostrel {

// A UBL Invoice document (root Invoice in the OASIS Invoice-2 namespace). Read accepts
// UBL 2.0 and 2.1 invoices; everything the model has no accessor for (extensions, embedded
// documents, 2.1 elements, comments) is kept in place and written back unchanged. A new Invoice
// is empty; what Write makes of one built through this interface is a UBL 2.0 invoice.
class OSTREL_EXPORT Invoice : public Common::Element
{
public:
    Invoice();
    // An independent deep copy.
    Invoice(const Invoice& other);
    Invoice& operator=(const Invoice& other);
    ~Invoice() override;

    // Replaces the content with the invoice in the file (an 8-bit path). Throws ReadError naming
    // what was wrong; the invoice then keeps what it had. No DTD, no external entity or schema,
    // no network access; files above 32 MiB or nested deeper than 256 elements are refused.
    void Read(const std::string& path);
    // Writes the invoice as UTF-8 XML, replacing the file atomically. Throws WriteError.
    void Write(const std::string& path) const;
    // The bytes Write puts into the file. Throws WriteError.
    std::string toXml() const;

    bool isIDSet() const;
    Common::Identifier* getID();
    void setID(const Common::Identifier& value);

    bool isUUIDSet() const;
    Common::Identifier* getUUID();
    void setUUID(const Common::Identifier& value);

    bool isIssueDateSet() const;
    Common::Date* getIssueDate();
    void setIssueDate(const Common::Date& value);

    int getNoteCount() const;
    Common::Text* getNote(int index);
    void addNote(Common::Text* owned);

    bool isTaxPointDateSet() const;
    Common::Date* getTaxPointDate();
    void setTaxPointDate(const Common::Date& value);

    bool isDocumentCurrencyCodeSet() const;
    Common::Code* getDocumentCurrencyCode();
    void setDocumentCurrencyCode(const Common::Code& value);

    bool isTaxCurrencyCodeSet() const;
    Common::Code* getTaxCurrencyCode();
    void setTaxCurrencyCode(const Common::Code& value);

    int getDeliveryCount() const;
    Common::Delivery* getDelivery(int index);
    void addDelivery(Common::Delivery* owned);

    int getPaymentTermsCount() const;
    Common::PaymentTerms* getPaymentTerms(int index);
    void addPaymentTerms(Common::PaymentTerms* owned);

    bool isAccountingSupplierPartySet() const;
    Common::SupplierParty* getAccountingSupplierParty();
    void setAccountingSupplierParty(const Common::SupplierParty& value);

    bool isAccountingCustomerPartySet() const;
    Common::CustomerParty* getAccountingCustomerParty();
    void setAccountingCustomerParty(const Common::CustomerParty& value);

    int getTaxTotalCount() const;
    Common::TaxTotal* getTaxTotal(int index);
    void addTaxTotal(Common::TaxTotal* owned);

    bool isLegalMonetaryTotalSet() const;
    Common::MonetaryTotal* getLegalMonetaryTotal();
    void setLegalMonetaryTotal(const Common::MonetaryTotal& value);

    int getInvoiceLineCount() const;
    Common::InvoiceLine* getInvoiceLine(int index);
    void addInvoiceLine(Common::InvoiceLine* owned);
};

} // namespace Halvek::Ostrel
