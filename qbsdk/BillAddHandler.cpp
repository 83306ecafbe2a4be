/*
 * Answers requests to add a bill or a vendor credit by checking the sent fields and building the
 * record to store. Both entry points run through one function, which checks the header, turns each
 * line into a stored line while summing the total, and then puts the record together. The header
 * check and the test for enough numbers come before the first new id is drawn. Nothing is saved
 * here: a finished record leaves in outcome.created for the caller to store, and a fault leaves
 * only a status.
 */
#include "FieldChecks.h"
#include "RequestHandling.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace QbSdk::detail {

namespace {

// A bill and a vendor credit are built alike; a credit has no due date, and its total is the
// credit the vendor gives instead of an amount due.
Outcome vendorTransactionAdd(const Element& rq, CompanyFile& company, bool isCredit)
{
    Outcome outcome;
    const QString objectName = isCredit ? QStringLiteral("VendorCredit") : QStringLiteral("Bill");
    const Element* add = addAggregate(rq, isCredit ? "VendorCreditAdd" : "BillAdd", outcome);
    if (!add)
        return outcome;
    static const char* const billable = "Billable|NotBillable|HasBeenBilled";
    // The number after Kind::Text is the longest text taken; the 0 in the Ref rows only fills that
    // place so that the required flag and the list can follow. VendorRef is the one required field
    // of a header.
    static const std::vector<Field> creditFields = {
        {"VendorRef", Kind::Ref, 0, true, "Vendor"},
        {"APAccountRef", Kind::Ref, 0, false, "Account"},
        {"TxnDate", Kind::Date},
        {"RefNumber", Kind::Text, 20},
        {"Memo", Kind::Text, 4095},
        {"ExpenseLineAdd", Kind::Repeated},
        {"ItemLineAdd", Kind::Repeated},
    };
    static const std::vector<Field> billFields = {
        {"VendorRef", Kind::Ref, 0, true, "Vendor"},
        {"APAccountRef", Kind::Ref, 0, false, "Account"},
        {"TxnDate", Kind::Date},
        {"DueDate", Kind::Date},
        {"RefNumber", Kind::Text, 20},
        {"TermsRef", Kind::Ref, 0, false, "Terms"},
        {"Memo", Kind::Text, 4095},
        {"ExpenseLineAdd", Kind::Repeated},
        {"ItemLineAdd", Kind::Repeated},
    };
    static const std::vector<Field> expenseFields = {
        {"AccountRef", Kind::Ref, 0, false, "Account"},
        {"Amount", Kind::Decimal},
        {"Memo", Kind::Text, 4095},
        {"CustomerRef", Kind::Ref, 0, false, "Customer"},
        {"ClassRef", Kind::Ref, 0, false, "Class"},
        {"BillableStatus", Kind::Enum, 0, false, billable},
    };
    static const std::vector<Field> itemFields = {
        {"ItemRef", Kind::Ref, 0, false, "Item"},
        {"Desc", Kind::Text, 4095},
        {"Quantity", Kind::Decimal},
        {"Cost", Kind::Decimal},
        {"Amount", Kind::Decimal},
        {"CustomerRef", Kind::Ref, 0, false, "Customer"},
        {"ClassRef", Kind::Ref, 0, false, "Class"},
        {"BillableStatus", Kind::Enum, 0, false, billable},
        {"OverrideItemAccountRef", Kind::Ref, 0, false, "Account"},
    };
    QStringList unsupported;
    // One checker serves the header and the lines, so the names it gathers in unsupported end up
    // in a single status. It keeps references to the list and to the company's records, and both
    // must outlive it.
    AddChecker checker(company.records(), objectName, unsupported);
    std::map<QString, Element> values;
    if (auto fault = checker.check(*add, isCredit ? creditFields : billFields, values)) {
        outcome.status = *fault;
        return outcome;
    }
    // Counted before anything is numbered: three lines ask for 4, one id for each TxnLineID and
    // one for the TxnID.
    qsizetype lineCount = 0;
    for (const Element& child : add->children())
        lineCount +=
            child.name() == QLatin1String("ExpenseLineAdd") || child.name() == QLatin1String("ItemLineAdd");
    if (!company.hasNumbersLeft(lineCount + 1, true)) {
        outcome.status = numbersUsedUp(objectName);
        return outcome;
    }
    double total = 0;
    std::vector<Element> lines;
    for (const Element& child : add->children()) {
        const bool isExpense = child.name() == QLatin1String("ExpenseLineAdd");
        // The other children are header fields, which the check above has dealt with.
        if (!isExpense && child.name() != QLatin1String("ItemLineAdd"))
            continue;
        std::map<QString, Element> lineValues;
        if (auto fault = checker.check(child, isExpense ? expenseFields : itemFields, lineValues)) {
            outcome.status = *fault;
            return outcome;
        }
        // A given Amount wins, even when it disagrees with quantity and cost. Without one, an item
        // line with Cost 2.50 and Quantity 4 comes to 10, and with Cost alone the quantity counts
        // as 1, giving 2.50. An item line without a cost, or an expense line without an amount,
        // stays at 0.
        double amount = 0;
        auto given = lineValues.find(QStringLiteral("Amount"));
        if (given != lineValues.end()) {
            amount = given->second.text().toDouble();
        } else if (!isExpense && lineValues.count(QStringLiteral("Cost"))) {
            const double quantity = lineValues.count(QStringLiteral("Quantity"))
                                        ? lineValues[QStringLiteral("Quantity")].text().toDouble()
                                        : 1.0;
            amount = quantity * lineValues[QStringLiteral("Cost")].text().toDouble();
        }
        // The product needs its own check: 10,000,000 times 10,000,000 is 15 digits long although
        // each factor has only 8. The running total is tested before the line is added to it.
        if (!inRange(amount) || !inRange(total + amount)) {
            outcome.status = Status::error(
                3040,
                QStringLiteral("There was an error when converting the amount of a line of the %1: the "
                               "line's amount or the %2 total is out of range (at most %3 digits before the "
                               "point).")
                    .arg(objectName, isCredit ? QStringLiteral("credit's") : QStringLiteral("bill's"))
                    .arg(maxIntegerDigits));
            return outcome;
        }
        // Stored for each line, also when it was worked out or is 0. The total sums the amounts as
        // money() wrote them rather than the raw products, so it agrees with the lines as stored.
        lineValues[QStringLiteral("Amount")] = Element(QStringLiteral("Amount"), money(amount));
        total += money(amount).toDouble();
        Element line(isExpense ? QStringLiteral("ExpenseLineRet") : QStringLiteral("ItemLineRet"));
        // Ids are drawn in the order the lines were sent, before the lines are sorted by kind, so
        // they need not ascend within the finished record.
        line.appendChild(Element(QStringLiteral("TxnLineID"), company.newId()));
        if (isExpense)
            appendInOrder(line, lineValues,
                          {"AccountRef", "Amount", "Memo", "CustomerRef", "ClassRef", "BillableStatus"});
        else
            appendInOrder(line, lineValues,
                          {"ItemRef", "Desc", "Quantity", "Cost", "Amount", "CustomerRef", "ClassRef",
                           "BillableStatus"});
        lines.push_back(std::move(line));
    }
    // Expense lines come before item lines in a bill, whatever order they were sent in.
    std::stable_partition(lines.begin(), lines.end(),
                          [](const Element& line) { return line.name() == QLatin1String("ExpenseLineRet"); });

    Element record(objectName + QStringLiteral("Ret"));
    // Taken once, so that a new record has the same creation and modification time even when the
    // clock ticks in between.
    const QString now = timeStamp();
    record.appendChild(Element(QStringLiteral("TxnID"), company.newId()));
    record.appendChild(Element(QStringLiteral("TimeCreated"), now));
    record.appendChild(Element(QStringLiteral("TimeModified"), now));
    record.appendChild(
        Element(QStringLiteral("EditSequence"), QString::number(QDateTime::currentSecsSinceEpoch())));
    record.appendChild(Element(QStringLiteral("TxnNumber"), QString::number(company.newTxnNumber())));
    // A transaction sent without a date gets today's local date. This must happen before
    // appendInOrder, which takes the date from values.
    if (!values.count(QStringLiteral("TxnDate")))
        values[QStringLiteral("TxnDate")] =
            Element(QStringLiteral("TxnDate"), QDate::currentDate().toString(Qt::ISODate));
    // The header goes in first and the lines after it. The totals are put into values so that
    // appendInOrder can set them between the sent fields.
    if (isCredit) {
        values[QStringLiteral("CreditAmount")] = Element(QStringLiteral("CreditAmount"), money(total));
        appendInOrder(record, values,
                      {"VendorRef", "APAccountRef", "TxnDate", "CreditAmount", "RefNumber", "Memo"});
        for (Element& line : lines)
            record.appendChild(std::move(line));
    } else {
        values[QStringLiteral("AmountDue")] = Element(QStringLiteral("AmountDue"), money(total));
        values[QStringLiteral("IsPaid")] = Element(QStringLiteral("IsPaid"), QStringLiteral("false"));
        appendInOrder(record, values,
                      {"VendorRef", "APAccountRef", "TxnDate", "DueDate", "AmountDue", "RefNumber",
                       "TermsRef", "Memo", "IsPaid"});
        for (Element& line : lines)
            record.appendChild(std::move(line));
        // Nothing has been paid on a new bill, so the open amount equals the amount due. It
        // follows the lines, which is why it is not in the list above.
        record.appendChild(Element(QStringLiteral("OpenAmount"), money(total)));
    }
    // Unsupported fields change only the status; the record is still built and handed over.
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    outcome.created = std::move(record);
    return outcome;
}

} // namespace

Outcome billAdd(const Element& rq, CompanyFile& company)
{
    return vendorTransactionAdd(rq, company, false);
}

// A credit is checked against creditFields, which has neither DueDate nor TermsRef.
Outcome vendorCreditAdd(const Element& rq, CompanyFile& company)
{
    return vendorTransactionAdd(rq, company, true);
}

} // namespace QbSdk::detail
