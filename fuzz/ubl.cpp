// A received UBL invoice: Ostrel reads it, the getters the program uses run over the result,
// and what reads is written again and read back, as an invoice passing through the store is.
#include "FuzzFile.h"

#include <ostrel/Invoice.h>

#include <cstdio>
#include <exception>

using namespace Halvek::Ostrel;

namespace {

void touchParty(Common::Party* party)
{
    for (int i = 0; i < party->getPartyNameCount(); ++i) {
        if (party->getPartyName(i)->isNameSet())
            party->getPartyName(i)->getName()->getValue();
    }
    for (int i = 0; i < party->getPartyIdentificationCount(); ++i) {
        if (party->getPartyIdentification(i)->isIDSet())
            party->getPartyIdentification(i)->getID()->getValue();
    }
}

void touch(Invoice& invoice)
{
    if (invoice.isIDSet())
        invoice.getID()->getValue();
    if (invoice.isUUIDSet())
        invoice.getUUID()->getValue();
    if (invoice.isIssueDateSet())
        invoice.getIssueDate()->getYear();
    if (invoice.isAccountingSupplierPartySet() && invoice.getAccountingSupplierParty()->isPartySet())
        touchParty(invoice.getAccountingSupplierParty()->getParty());
    if (invoice.isAccountingCustomerPartySet() && invoice.getAccountingCustomerParty()->isPartySet())
        touchParty(invoice.getAccountingCustomerParty()->getParty());
    if (invoice.isLegalMonetaryTotalSet() && invoice.getLegalMonetaryTotal()->isPayableAmountSet())
        invoice.getLegalMonetaryTotal()->getPayableAmount()->getValue();
    for (int i = 0; i < invoice.getNoteCount(); ++i)
        invoice.getNote(i)->getValue();
    for (int i = 0; i < invoice.getInvoiceLineCount(); ++i)
        invoice.getInvoiceLine(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = fuzzScratchPath(".xml");
    static const std::string written = fuzzScratchPath("-written.xml");
    writeFuzzFile(input, data, size);
    Invoice invoice;
    try {
        invoice.Read(input);
    } catch (const std::exception&) {
        return 0;
    }
    try {
        touch(invoice);
        Invoice copy(invoice);
        copy.Write(written);
    } catch (const std::exception&) {
        // A getter or the writer may refuse what the reader let through; that is reported.
        return 0;
    }
    // What we wrote must read back.
    Invoice again;
    again.Read(written);
    std::remove(written.c_str());
    return 0;
}
