// ostrel-inspect FILE...: one tab-separated line per file with the values a received invoice is
// filed under, or the reason it cannot be read. For people who debug received invoices.
#include <ostrel/Invoice.h>

#include <QString>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

using namespace Halvek::Ostrel;

namespace {

// Goes through QString because wchar_t is 16 bits wide on Windows and 32 on Linux; fromStdWString
// handles either.
std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Keeps one record per line: tabs, line breaks and backslashes inside values are escaped.
std::string field(const std::string& text)
{
    std::string out;
    // Going byte by byte works for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so none of them equals an escaped ASCII character.
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        // Escaping the backslash itself keeps the output reversible: a real tab becomes \t, while
        // a backslash followed by the letter t becomes \\t.
        case '\\':
            out += "\\\\";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// First PartyName's Name, else first PartyIdentification's ID, else empty.
std::wstring partyName(Common::Party* party)
{
    // A first PartyName without a Name gives an empty result; the identification is consulted only
    // when there is no PartyName at all.
    if (party->getPartyNameCount() > 0) {
        Common::PartyName* name = party->getPartyName(0);
        return name->isNameSet() ? name->getName()->getValue() : std::wstring();
    }
    if (party->getPartyIdentificationCount() > 0) {
        Common::PartyIdentification* id = party->getPartyIdentification(0);
        return id->isIDSet() ? id->getID()->getValue() : std::wstring();
    }
    return std::wstring();
}

// A template because the supplier and customer classes both have isPartySet and getParty, but no
// base class that declares them.
template <class Side> std::wstring sideName(Side* side)
{
    return side->isPartySet() ? partyName(side->getParty()) : std::wstring();
}

// The shortest form that reads back as the same double.
std::string number(double value)
{
    // The shortest double needs far less than this buffer. to_chars picks fixed or exponent
    // notation, whichever is shorter, and fixed on a tie: 1250.5 stays 1250.5, 100000 becomes
    // 1e+05.
    char buffer[512];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string inspect(Invoice& invoice)
{
    // Columns are status, ID, issue date, supplier, customer, payable amount and currency. An
    // absent value still gets its tab, so later columns keep their place. A value that throws
    // while being read abandons the whole record.
    std::string line = "ok\t";
    line += field(invoice.isIDSet() ? utf8(invoice.getID()->getValue()) : std::string()) + "\t";
    if (invoice.isIssueDateSet()) {
        Common::Date* date = invoice.getIssueDate();
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date->getYear(), date->getMonth(),
                      date->getDay());
        line += buffer;
    }
    line += "\t";
    line +=
        field(invoice.isAccountingSupplierPartySet() ? utf8(sideName(invoice.getAccountingSupplierParty()))
                                                     : std::string()) +
        "\t";
    line +=
        field(invoice.isAccountingCustomerPartySet() ? utf8(sideName(invoice.getAccountingCustomerParty()))
                                                     : std::string()) +
        "\t";
    if (invoice.isLegalMonetaryTotalSet() && invoice.getLegalMonetaryTotal()->isPayableAmountSet())
        line += number(invoice.getLegalMonetaryTotal()->getPayableAmount()->getValue());
    line += "\t";
    if (invoice.isDocumentCurrencyCodeSet())
        line += field(utf8(invoice.getDocumentCurrencyCode()->getValue()));
    return line;
}

} // namespace

// Exit status: 0 when every file was read, 1 when at least one failed, 2 when no file was given.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ostrel-inspect FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string line;
        try {
            // A fresh Invoice inside the try block carries nothing over from the previous file,
            // and a failure ends only this file's turn in the loop.
            Invoice invoice;
            invoice.Read(argv[i]);
            line = inspect(invoice);
        } catch (const std::exception& e) {
            line = std::string("error\t") + field(e.what());
            status = 1;
        }
        std::printf("%s\t%s\n", field(argv[i]).c_str(), line.c_str());
    }
    return status;
}
