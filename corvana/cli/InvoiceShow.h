#pragma once

#include <QString>

namespace Halvek::Invoicer {

// The quick look at a received invoice before it is imported: one tab-separated line of FILE,
// SYNTAX (ubl-invoice, ubl-creditnote, cii, cii-zugferd1) and the business terms BT-24, BT-1,
// BT-2, BT-3, BT-5, BT-27, BT-44, BT-106, BT-109, BT-110, BT-112, BT-115 and the number of lines;
// an absent term is an empty field. A PDF is shown by the invoice it carries, as an import would
// take it. A file that cannot
// be read gives FILE, "error" and the reason, and ok false.
QString showLine(const QString& path, bool& ok);

// An amount as a plain decimal: no exponent, no trailing zeros after the point (100.50 is
// "100.5", 100.00 is "100"), zero without a sign.
QString plainAmount(double value);

} // namespace Halvek::Invoicer
