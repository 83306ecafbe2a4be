#pragma once

#include <string_view>

// The code lists the rules check values against. Where a list is long and open-ended (units of
// measure, scheme identifiers) the check takes the list's form rather than every
// code; a new list release is a change of this table.
namespace Halvek::Verifier::detail {

enum class CodeList
{
    InvoiceType,     // UNTDID 1001, the EN 16931 subset
    Currency,        // ISO 4217
    Country,         // ISO 3166-1 alpha-2, with 1A (Kosovo) and XI (Northern Ireland)
    VatPointDate,    // UNTDID 2005 subset, as UBL gives BT-8
    VatPointDateCii, // UNTDID 2475 subset, as CII gives BT-8
    VatCategory,     // UNTDID 5305 subset
    PaymentMeans,    // UNTDID 4461
    AllowanceReason, // UNTDID 5189 subset
    ChargeReason,    // UNTDID 7161
    Exemption,       // VATEX
    Icd,             // ISO 6523 ICD
    Eas,             // electronic address schemes
    ItemClass,       // UNTDID 7143
    Mime,            // attachment MIME codes
    Unit,            // UN/ECE Rec 20 and 21
    ReferenceType,   // UNTDID 1153
    SubjectCode,     // UNTDID 4451
};

bool inList(CodeList list, std::string_view code);

} // namespace Halvek::Verifier::detail
