/*
 * Decides whether a code belongs to a code list, with inList as the one way in. Closed lists are
 * constant tables searched by sortedHas; the others are checked by form, where digits, numberOf
 * and upperAlnum test length, characters and numeric range. Codes are compared as given, with no
 * trimming and no change of case, save that exemption codes are raised to upper case first. The
 * answer is a plain yes or no, and no call leaves state behind for the next.
 */
#include "CodeLists.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace Halvek::Verifier::detail {

namespace {

// Each table sorted, for a binary search.
constexpr std::string_view countries[] = {
    "1A", "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ",
    "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS", "BT",
    "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR",
    "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER",
    "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL",
    "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID",
    "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI",
    "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV",
    "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS",
    "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR",
    "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY",
    "QA", "RE", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL",
    "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK",
    "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC",
    "VE", "VG", "VI", "VN", "VU", "WF", "WS", "XI", "YE", "YT", "ZA", "ZM", "ZW",
};

// A new currency goes in at its alphabetical place; appended at the end, it could be missed by the
// search and could upset the search for others.
constexpr std::string_view currencies[] = {
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD", "BDT", "BGN",
    "BHD", "BIF", "BMD", "BND", "BOB", "BOV", "BRL", "BSD", "BTN", "BWP", "BYN", "BZD", "CAD", "CDF",
    "CHE", "CHF", "CHW", "CLF", "CLP", "CNY", "COP", "COU", "CRC", "CUC", "CUP", "CVE", "CZK", "DJF",
    "DKK", "DOP", "DZD", "EGP", "ERN", "ETB", "EUR", "FJD", "FKP", "GBP", "GEL", "GHS", "GIP", "GMD",
    "GNF", "GTQ", "GYD", "HKD", "HNL", "HRK", "HTG", "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK",
    "JMD", "JOD", "JPY", "KES", "KGS", "KHR", "KMF", "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP",
    "LKR", "LRD", "LSL", "LYD", "MAD", "MDL", "MGA", "MKD", "MMK", "MNT", "MOP", "MRU", "MUR", "MVR",
    "MWK", "MXN", "MXV", "MYR", "MZN", "NAD", "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PAB", "PEN",
    "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD", "RUB", "RWF", "SAR", "SBD", "SCR", "SDG",
    "SEK", "SGD", "SHP", "SLE", "SLL", "SOS", "SRD", "SSP", "STN", "SVC", "SYP", "SZL", "THB", "TJS",
    "TMT", "TND", "TOP", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "USN", "UYI", "UYU", "UYW",
    "UZS", "VED", "VES", "VND", "VUV", "WST", "XAF", "XAG", "XAU", "XBA", "XBB", "XBC", "XBD", "XCD",
    "XDR", "XOF", "XPD", "XPF", "XPT", "XSU", "XTS", "XUA", "XXX", "YER", "ZAR", "ZMW", "ZWL",
};

// The codes are text and sort character by character, not by value: 71 follows 633, and 80 stands
// between 780 and 81. Putting them in numeric order would break the search.
constexpr std::string_view invoiceTypes[] = {
    "102", "130", "202", "203", "204", "211", "218", "219", "261", "262", "295", "296", "308", "325",
    "326", "331", "380", "381", "382", "383", "384", "385", "386", "387", "388", "389", "390", "393",
    "394", "395", "396", "420", "456", "457", "458", "527", "532", "553", "575", "623", "633", "71",
    "751", "780", "80",  "81",  "817", "82",  "83",  "84",  "870", "875", "876", "877", "935",
};

// UBL and CII code the same term from different lists, so 35 passes here and fails in the CII
// table below.
constexpr std::string_view vatPointDates[] = {"3", "35", "432"};

// Text order again: 29 comes before 5 because 2 sorts before 5.
constexpr std::string_view vatPointDatesCii[] = {"29", "5", "72"};

// One or two capitals each; AE sorts ahead of B as its first letter decides.
constexpr std::string_view vatCategories[] = {"AE", "B", "E", "G", "K", "L", "M", "O", "S", "Z"};

// Three-digit codes starting with 1 come first, since 100 sorts before 41 as text.
constexpr std::string_view allowanceReasons[] = {"100", "102", "103", "104", "105", "41", "42",
                                                 "60",  "62",  "63",  "64",  "65",  "66", "67",
                                                 "68",  "70",  "71",  "88",  "95"};

// Entries must be in upper case, because inList raises the code it is given before searching here.
// A code that extends another follows it directly, as 143-1FA follows 143-1F and precedes 143-1G.
constexpr std::string_view exemptions[] = {
    "VATEX-EU-132",     "VATEX-EU-132-1A",    "VATEX-EU-132-1B", "VATEX-EU-132-1C", "VATEX-EU-132-1D",
    "VATEX-EU-132-1E",  "VATEX-EU-132-1F",    "VATEX-EU-132-1G", "VATEX-EU-132-1H", "VATEX-EU-132-1I",
    "VATEX-EU-132-1J",  "VATEX-EU-132-1K",    "VATEX-EU-132-1L", "VATEX-EU-132-1M", "VATEX-EU-132-1N",
    "VATEX-EU-132-1O",  "VATEX-EU-132-1P",    "VATEX-EU-132-1Q", "VATEX-EU-143",    "VATEX-EU-143-1A",
    "VATEX-EU-143-1B",  "VATEX-EU-143-1C",    "VATEX-EU-143-1D", "VATEX-EU-143-1E", "VATEX-EU-143-1F",
    "VATEX-EU-143-1FA", "VATEX-EU-143-1G",    "VATEX-EU-143-1H", "VATEX-EU-143-1I", "VATEX-EU-143-1J",
    "VATEX-EU-143-1K",  "VATEX-EU-143-1L",    "VATEX-EU-144",    "VATEX-EU-146-1E", "VATEX-EU-148",
    "VATEX-EU-148-A",   "VATEX-EU-148-B",     "VATEX-EU-148-C",  "VATEX-EU-148-D",  "VATEX-EU-148-E",
    "VATEX-EU-148-F",   "VATEX-EU-148-G",     "VATEX-EU-151",    "VATEX-EU-151-1A", "VATEX-EU-151-1AA",
    "VATEX-EU-151-1B",  "VATEX-EU-151-1C",    "VATEX-EU-151-1D", "VATEX-EU-151-1E", "VATEX-EU-159",
    "VATEX-EU-309",     "VATEX-EU-79-C",      "VATEX-EU-AE",     "VATEX-EU-D",      "VATEX-EU-F",
    "VATEX-EU-G",       "VATEX-EU-I",         "VATEX-EU-IC",     "VATEX-EU-J",      "VATEX-EU-O",
    "VATEX-FR-CNWVAT",  "VATEX-FR-FRANCHISE",
};

// The whole string has to match, so text/csv passes while the same type with a charset parameter
// after it does not.
constexpr std::string_view mimeCodes[] = {
    "application/pdf",
    "application/vnd.oasis.opendocument.spreadsheet",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "image/jpeg",
    "image/png",
    "text/csv",
};

// Digits sort before letters and a short code before its extensions: L1 stands before LA, and CA
// before CAB.
constexpr std::string_view chargeReasons[] = {
    "AA",  "AAA", "AAC", "AAD", "AAE", "AAF", "AAH", "AAI", "AAS", "AAT", "AAV", "AAY", "AAZ", "ABA", "ABB",
    "ABC", "ABD", "ABF", "ABK", "ABL", "ABN", "ABR", "ABS", "ABT", "ABU", "ACF", "ACG", "ACH", "ACI", "ACJ",
    "ACK", "ACL", "ACM", "ACS", "ADC", "ADE", "ADJ", "ADK", "ADL", "ADM", "ADN", "ADO", "ADP", "ADQ", "ADR",
    "ADT", "ADW", "ADY", "ADZ", "AEA", "AEB", "AEC", "AED", "AEF", "AEH", "AEI", "AEJ", "AEK", "AEL", "AEM",
    "AEN", "AEO", "AEP", "AES", "AET", "AEU", "AEV", "AEW", "AEX", "AEY", "AEZ", "AJ",  "AU",  "CA",  "CAB",
    "CAD", "CAE", "CAF", "CAI", "CAJ", "CAK", "CAL", "CAM", "CAN", "CAO", "CAP", "CAQ", "CAR", "CAS", "CAT",
    "CAU", "CAV", "CAW", "CAX", "CAY", "CAZ", "CD",  "CG",  "CS",  "CT",  "DAB", "DAC", "DAD", "DAF", "DAG",
    "DAH", "DAI", "DAJ", "DAK", "DAL", "DAM", "DAN", "DAO", "DAP", "DAQ", "DL",  "EG",  "EP",  "ER",  "FAA",
    "FAB", "FAC", "FC",  "FH",  "FI",  "GAA", "HAA", "HD",  "HH",  "IAA", "IAB", "ID",  "IF",  "IR",  "IS",
    "KO",  "L1",  "LA",  "LAA", "LAB", "LF",  "MAE", "MI",  "ML",  "NAA", "OA",  "PA",  "PAA", "PC",  "PL",
    "PRV", "RAB", "RAC", "RAD", "RAF", "RE",  "RF",  "RH",  "RV",  "SA",  "SAA", "SAD", "SAE", "SAI", "SG",
    "SH",  "SM",  "SU",  "TAB", "TAC", "TT",  "TV",  "V1",  "V2",  "WH",  "XAA", "YY",  "ZZZ",
};

// Only the schemes written in letters; the numeric ones are checked by range in inList.
constexpr std::string_view easLetters[] = {"AN", "AQ", "AS", "AU", "EM"};

// N is deduced from the array, so a table can grow without a separate size to keep in step. The
// search relies on the order of string_view comparison; an entry out of place can make valid codes
// fail without any error. An empty code is found in none of the tables.
template <std::size_t N> bool sortedHas(const std::string_view (&table)[N], std::string_view code)
{
    return std::binary_search(std::begin(table), std::end(table), code);
}

// True for exactly length decimal digits, so 88 fails where four are asked for. The cast matters:
// isdigit is undefined for a negative char, which a byte of a non-ASCII character can be.
bool digits(std::string_view code, std::size_t length)
{
    return code.size() == length && std::all_of(code.begin(), code.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

// Expects a short string already checked by digits; it tests neither the characters nor overflow.
// Leading zeros drop out: 0240 runs through 0, 2, 24 and ends at 240.
int numberOf(std::string_view code)
{
    int n = 0;
    for (char c : code)
        n = n * 10 + (c - '0');
    return n;
}

// Both bounds are inclusive. With 2 and 3, C62 passes, c62 fails on its small letter and a single
// H fails on length.
bool upperAlnum(std::string_view code, std::size_t min, std::size_t max)
{
    return code.size() >= min && code.size() <= max && std::all_of(code.begin(), code.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) ||
                      std::isdigit(static_cast<unsigned char>(c));
           });
}

// ISO 6523 ICD values run from 0002 to 0240.
bool icd(std::string_view code)
{
    // The digits test has to come first, as it guards numberOf. 0088 passes as 88; 0001 and 0241
    // are out of range, and 88 without its zeros is too short.
    return digits(code, 4) && numberOf(code) >= 2 && numberOf(code) <= 240;
}

} // namespace

// Takes the list from the caller, so the same text can pass under one list and fail under another:
// 10 is accepted as a Unit but refused as an ItemClass.
bool inList(CodeList list, std::string_view code)
{
    switch (list) {
    case CodeList::InvoiceType:
        return sortedHas(invoiceTypes, code);
    case CodeList::Currency:
        return sortedHas(currencies, code);
    case CodeList::Country:
        return sortedHas(countries, code);
    case CodeList::VatPointDate:
        return sortedHas(vatPointDates, code);
    case CodeList::VatPointDateCii:
        return sortedHas(vatPointDatesCii, code);
    case CodeList::VatCategory:
        return sortedHas(vatCategories, code);
    case CodeList::PaymentMeans:
        // One or two digits with a value from 1 to 97, or ZZZ. 1 and 01 both pass, 0 and 98 do
        // not; the length test also keeps the number small.
        return code == "ZZZ" ||
               ((digits(code, 1) || digits(code, 2)) && numberOf(code) >= 1 && numberOf(code) <= 97);
    case CodeList::AllowanceReason:
        return sortedHas(allowanceReasons, code);
    case CodeList::ChargeReason:
        return sortedHas(chargeReasons, code);
    case CodeList::Exemption: {
        // The view cannot be written to, so the case change works on a copy: vatex-eu-ae is looked
        // up as VATEX-EU-AE.
        std::string upper(code);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return sortedHas(exemptions, upper);
    }
    case CodeList::Icd:
        return icd(code);
    case CodeList::Eas:
        // Three ways to pass: 0088 as an ICD value, 9930 by the second range, EM from the letter
        // table. 9960 fails all three.
        return icd(code) || (digits(code, 4) && numberOf(code) >= 9901 && numberOf(code) <= 9959) ||
               sortedHas(easLetters, code);
    case CodeList::ItemClass:
        // digits gets the code's own length, so it tests only whether all characters are digits.
        // At least one letter is thus required.
        return upperAlnum(code, 2, 3) && !digits(code, code.size());
    case CodeList::Mime:
        return sortedHas(mimeCodes, code);
    case CodeList::Unit:
        // Unlike the item and reference codes, a unit may consist of digits alone.
        return upperAlnum(code, 2, 3);
    case CodeList::ReferenceType:
        return upperAlnum(code, 2, 3) && !digits(code, code.size());
    case CodeList::SubjectCode:
        // Exactly three characters, at least one of them a letter: AAI passes, 123 does not.
        return upperAlnum(code, 3, 3) && !digits(code, 3);
    }
    // Reached only for a value outside the enumerators. With no default label in the switch,
    // compilers can warn when a new enumerator has no case.
    return false;
}

} // namespace Halvek::Verifier::detail
