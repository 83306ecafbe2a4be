// A received invoice file of any syntax, CII above all: the syntax is told by its root, the CII
// reader maps it onto the model, the terms corvana-cli show prints are read, and the UBL form is
// written and read back, as the renderer and the store take it.
#include "FuzzFile.h"

#include <ciireader/InvoiceFile.h>
#include <ostrel/Invoice.h>

#include <cstdio>
#include <exception>

using namespace Halvek;
using namespace Halvek::Ostrel;

namespace {

void touchParty(Common::Party* party)
{
    for (int i = 0; i < party->getPartyLegalEntityCount(); ++i) {
        if (party->getPartyLegalEntity(i)->isRegistrationNameSet())
            party->getPartyLegalEntity(i)->getRegistrationName()->getValue();
    }
    if (party->isEndpointIDSet())
        party->getEndpointID()->getSchemeID();
}

void touch(Invoice& invoice)
{
    if (invoice.isCustomizationIDSet())
        invoice.getCustomizationID()->getValue();
    if (invoice.isIDSet())
        invoice.getID()->getValue();
    if (invoice.isTypeCodeSet())
        invoice.getTypeCode()->getValue();
    if (invoice.isIssueDateSet())
        invoice.getIssueDate()->getYear();
    if (invoice.isAccountingSupplierPartySet() && invoice.getAccountingSupplierParty()->isPartySet())
        touchParty(invoice.getAccountingSupplierParty()->getParty());
    if (invoice.isAccountingCustomerPartySet() && invoice.getAccountingCustomerParty()->isPartySet())
        touchParty(invoice.getAccountingCustomerParty()->getParty());
    if (invoice.isLegalMonetaryTotalSet()) {
        Common::MonetaryTotal* total = invoice.getLegalMonetaryTotal();
        if (total->isPayableAmountSet())
            total->getPayableAmount()->getValue();
        if (total->isTaxInclusiveAmountSet())
            total->getTaxInclusiveAmount()->getValue();
    }
    for (int i = 0; i < invoice.getAllowanceChargeCount(); ++i) {
        if (invoice.getAllowanceCharge(i)->isChargeIndicatorSet())
            invoice.getAllowanceCharge(i)->getChargeIndicator();
    }
    for (int i = 0; i < invoice.getInvoiceLineCount(); ++i) {
        Common::InvoiceLine* line = invoice.getInvoiceLine(i);
        if (line->isInvoicedQuantitySet())
            line->getInvoicedQuantity()->getValue();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = fuzzScratchPath(".xml");
    static const std::string written = fuzzScratchPath("-written.xml");
    writeFuzzFile(input, data, size);
    Invoice invoice;
    try {
        CiiReader::readInvoiceFile(input, invoice);
    } catch (const ReadError&) {
        return 0;
    }
    try {
        touch(invoice);
        invoice.Write(written);
    } catch (const std::exception&) {
        // A getter or the writer may refuse what the reader let through; that is reported.
        return 0;
    }
    // The UBL form must read back.
    Invoice again;
    again.Read(written);
    std::remove(written.c_str());
    return 0;
}
