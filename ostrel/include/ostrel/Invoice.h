#pragma once

// Including this header gives the whole model: Invoice and every Common class.
#include <ostrel/Address.h>
#include <ostrel/AddressLine.h>
#include <ostrel/AllowanceCharge.h>
#include <ostrel/BillingReference.h>
#include <ostrel/Branch.h>
#include <ostrel/Code.h>
#include <ostrel/Contact.h>
#include <ostrel/Country.h>
#include <ostrel/CustomerParty.h>
#include <ostrel/Date.h>
#include <ostrel/Delivery.h>
#include <ostrel/DocumentReference.h>
#include <ostrel/Element.h>
#include <ostrel/Errors.h>
#include <ostrel/FinancialAccount.h>
#include <ostrel/Identifier.h>
#include <ostrel/InvoiceLine.h>
#include <ostrel/Item.h>
#include <ostrel/ItemIdentification.h>
#include <ostrel/Location.h>
#include <ostrel/MonetaryTotal.h>
#include <ostrel/Numeric.h>
#include <ostrel/OrderLineReference.h>
#include <ostrel/OrderReference.h>
#include <ostrel/ParsedXml.h>
#include <ostrel/Party.h>
#include <ostrel/PartyIdentification.h>
#include <ostrel/PartyLegalEntity.h>
#include <ostrel/PartyName.h>
#include <ostrel/PartyTaxScheme.h>
#include <ostrel/PaymentMeans.h>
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

// A UBL Invoice document (root Invoice in the OASIS Invoice-2 namespace), or a credit note (root
// CreditNote in the CreditNote-2 namespace). Read accepts UBL 2.0 and 2.1 invoices and credit
// notes; everything the model has no accessor for (extensions, embedded documents, comments) is
// kept in place and written back unchanged. A new Invoice is empty; what Write makes of one built
// through this interface is a UBL 2.0 invoice, unless it uses what only 2.1 has.
class OSTREL_EXPORT Invoice : public Common::Element
{
public:
    enum class Kind
    {
        Invoice,
        CreditNote
    };

    Invoice();
    explicit Invoice(Kind kind);
    // An independent deep copy.
    Invoice(const Invoice& other);
    Invoice& operator=(const Invoice& other);
    ~Invoice() override;

    // Replaces the content with the invoice in the file (an 8-bit path). Throws ReadError naming
    // what was wrong; the invoice then keeps what it had. No DTD, no external entity or schema,
    // no network access; files above 32 MiB or nested deeper than 256 elements are refused.
    void Read(const std::string& path);
    // The same for a file already parsed, which it takes.
    void Read(ParsedXml&& parsed);
    // Replaces the content with an empty document of the kind, as a new Invoice(kind) has.
    void clear(Kind kind = Kind::Invoice);
    // Writes the invoice as UTF-8 XML, replacing the file atomically. Throws WriteError.
    void Write(const std::string& path) const;
    // The bytes Write puts into the file. Throws WriteError.
    std::string toXml() const;
    // Kind::CreditNote for a CreditNote document, whose type code is cbc:CreditNoteTypeCode and
    // whose lines are cac:CreditNoteLine; the accessors below name them for either kind.
    Kind kind() const;
    bool isCreditNote() const { return kind() == Kind::CreditNote; }

    bool isCustomizationIDSet() const;
    Common::Identifier* getCustomizationID();
    void setCustomizationID(const Common::Identifier& value);

    bool isProfileIDSet() const;
    Common::Identifier* getProfileID();
    void setProfileID(const Common::Identifier& value);

    bool isIDSet() const;
    Common::Identifier* getID();
    void setID(const Common::Identifier& value);

    bool isUUIDSet() const;
    Common::Identifier* getUUID();
    void setUUID(const Common::Identifier& value);

    bool isIssueDateSet() const;
    Common::Date* getIssueDate();
    void setIssueDate(const Common::Date& value);

    bool isDueDateSet() const;
    Common::Date* getDueDate();
    void setDueDate(const Common::Date& value);

    // cbc:InvoiceTypeCode, or cbc:CreditNoteTypeCode in a credit note.
    bool isTypeCodeSet() const;
    Common::Code* getTypeCode();
    void setTypeCode(const Common::Code& value);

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

    bool isBuyerReferenceSet() const;
    Common::Text* getBuyerReference();
    void setBuyerReference(const Common::Text& value);

    int getInvoicePeriodCount() const;
    Common::Period* getInvoicePeriod(int index);
    void addInvoicePeriod(Common::Period* owned);

    bool isOrderReferenceSet() const;
    Common::OrderReference* getOrderReference();
    void setOrderReference(const Common::OrderReference& value);

    int getBillingReferenceCount() const;
    Common::BillingReference* getBillingReference(int index);
    void addBillingReference(Common::BillingReference* owned);

    int getAdditionalDocumentReferenceCount() const;
    Common::DocumentReference* getAdditionalDocumentReference(int index);
    void addAdditionalDocumentReference(Common::DocumentReference* owned);

    int getDeliveryCount() const;
    Common::Delivery* getDelivery(int index);
    void addDelivery(Common::Delivery* owned);

    int getPaymentTermsCount() const;
    Common::PaymentTerms* getPaymentTerms(int index);
    void addPaymentTerms(Common::PaymentTerms* owned);

    int getPaymentMeansCount() const;
    Common::PaymentMeans* getPaymentMeans(int index);
    void addPaymentMeans(Common::PaymentMeans* owned);

    int getAllowanceChargeCount() const;
    Common::AllowanceCharge* getAllowanceCharge(int index);
    void addAllowanceCharge(Common::AllowanceCharge* owned);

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

    // cac:InvoiceLine, or cac:CreditNoteLine in a credit note.
    int getInvoiceLineCount() const;
    Common::InvoiceLine* getInvoiceLine(int index);
    void addInvoiceLine(Common::InvoiceLine* owned);
};

} // namespace Halvek::Ostrel
