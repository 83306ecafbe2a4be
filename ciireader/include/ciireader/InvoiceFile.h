#pragma once

#include <ostrel/Invoice.h>

#include <string>

namespace Halvek::CiiReader {

// The syntaxes a received EN 16931 invoice comes in, told apart by the root element and its
// namespace.
enum class Syntax
{
    UblInvoice,
    UblCreditNote,
    Cii,
    CiiZugferd1
};

// "ubl-invoice", "ubl-creditnote", "cii", "cii-zugferd1".
const char* syntaxName(Syntax syntax);

// Reads an XML invoice file of any of the syntaxes onto the invoice model, parsing it once under
// the limits of the UBL reader. Throws Ostrel::ReadError whose reason() says why the file cannot
// be read ("not well-formed XML at line 1, column 1", "its root element is {urn:...}Order").
Syntax readInvoiceFile(const std::string& path, Ostrel::Invoice& invoice);

} // namespace Halvek::CiiReader
