/*
 * Streams a made-up company file to disk through one QXmlStreamWriter, front to back, without
 * building a tree. generateCompany writes the company, the tax codes and the customers, then the
 * invoices that refer to customers and codes by ListID; the small helpers each write one closed
 * element at the writer's current place. Apart from the dates, which hang on the current day, the
 * content follows from the loop counters, so runs with the same count give the same invoices.
 */
#pragma once

#include <QDate>
#include <QFile>
#include <QString>
#include <QXmlStreamWriter>

#include <utility>

// A company file of many invoices with lines, for the benchmarks of the Outbox: 60 customers
// (every third a job of the one before), two sales tax codes, invoices of two to six lines and
// every fifth with a line group.
namespace Bench {

namespace Company {

// The customer loop and the i % customerCount of the invoices share this count, so a CustomerRef
// points at a customer that was written. With 5000 invoices each customer gets 83 or 84 of them.
constexpr int customerCount = 60;

// Writes a reference: the ListID of the record meant and its readable name. Nothing here checks
// that such a record is in the file.
inline void ref(QXmlStreamWriter& w, const QString& name, const QString& listId, const QString& fullName)
{
    w.writeStartElement(name);
    w.writeTextElement(QStringLiteral("ListID"), listId);
    w.writeTextElement(QStringLiteral("FullName"), fullName);
    w.writeEndElement();
}

// n fills the name and the street number, so n = 7 gives Customer 7 at 107 Market Street. The
// company itself passes 0 and so shares the address of customer 0.
inline void address(QXmlStreamWriter& w, const QString& name, int n)
{
    w.writeStartElement(name);
    w.writeTextElement(QStringLiteral("Addr1"), QStringLiteral("Customer %1").arg(n));
    w.writeTextElement(QStringLiteral("Addr2"), QStringLiteral("%1 Market Street").arg(100 + n));
    w.writeTextElement(QStringLiteral("City"), QStringLiteral("Columbus"));
    w.writeTextElement(QStringLiteral("State"), QStringLiteral("OH"));
    w.writeTextElement(QStringLiteral("PostalCode"), QStringLiteral("43215"));
    w.writeTextElement(QStringLiteral("Country"), QStringLiteral("US"));
    w.writeEndElement();
}

// Writes one line whose figures follow from n: for n = 15 the item is 3, the quantity 2 and the
// price 1500 cents, which gives a rate of 15.00 and an amount of 30.00.
inline void line(QXmlStreamWriter& w, int& next, int n)
{
    const int item = n % 12;
    const int quantity = 1 + n % 7;
    // Prices stay whole cents until they are printed, so the amount is quantity times rate to the
    // cent. They run from 5.25 (item 0) to 41.00 (item 11).
    const int cents = 525 + item * 325;
    w.writeStartElement(QStringLiteral("InvoiceLineRet"));
    // The caller's counter goes up with each id, so no TxnLineID repeats across the invoices and
    // groups of a file.
    w.writeTextElement(QStringLiteral("TxnLineID"), QStringLiteral("L-%1").arg(next++));
    ref(w, QStringLiteral("ItemRef"), QStringLiteral("I-%1").arg(item),
        QStringLiteral("Goods:Item %1").arg(item));
    w.writeTextElement(QStringLiteral("Desc"), QStringLiteral("Item %1, per unit").arg(item));
    w.writeTextElement(QStringLiteral("Quantity"), QString::number(quantity));
    w.writeTextElement(QStringLiteral("Rate"), QString::number(cents / 100.0, 'f', 2));
    w.writeTextElement(QStringLiteral("Amount"), QString::number(quantity * cents / 100.0, 'f', 2));
    // Odd items are taxable, even ones are not; the ids must match those written as
    // SalesTaxCodeRet.
    ref(w, QStringLiteral("SalesTaxCodeRef"), item % 2 ? QStringLiteral("T-TAX") : QStringLiteral("T-NON"),
        item % 2 ? QStringLiteral("Tax") : QStringLiteral("Non"));
    w.writeEndElement();
}

} // namespace Company

// Writes the company file; false when it cannot be written.
inline bool generateCompany(const QString& path, int invoiceCount)
{
    using namespace Company;
    QFile file(path);
    // WriteOnly also truncates, so a file already at that path is replaced.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter w(&file);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CompanyFile"));
    w.writeStartElement(QStringLiteral("CompanyRet"));
    w.writeTextElement(QStringLiteral("CompanyName"), QStringLiteral("Benchmark Supply"));
    address(w, QStringLiteral("Address"), 0);
    w.writeTextElement(QStringLiteral("EIN"), QStringLiteral("12-3456789"));
    w.writeEndElement();
    // Spelling out std::pair gives both entries the same type, two char pointers, which the braced
    // list needs.
    for (const auto& [id, taxable] : {std::pair{"T-TAX", "true"}, std::pair{"T-NON", "false"}}) {
        w.writeStartElement(QStringLiteral("SalesTaxCodeRet"));
        w.writeTextElement(QStringLiteral("ListID"), QLatin1String(id));
        w.writeTextElement(QStringLiteral("Name"), QLatin1String(id).mid(2));
        w.writeTextElement(QStringLiteral("IsTaxable"), QLatin1String(taxable));
        w.writeEndElement();
    }
    for (int c = 0; c < customerCount; ++c) {
        w.writeStartElement(QStringLiteral("CustomerRet"));
        w.writeTextElement(QStringLiteral("ListID"), QStringLiteral("C-%1").arg(c));
        w.writeTextElement(QStringLiteral("Name"), QStringLiteral("Customer %1").arg(c));
        w.writeTextElement(QStringLiteral("FullName"), QStringLiteral("Customer %1").arg(c));
        // Every third customer is a job of the one before it.
        if (c % 3 == 2)
            ref(w, QStringLiteral("ParentRef"), QStringLiteral("C-%1").arg(c - 1),
                QStringLiteral("Customer %1").arg(c - 1));
        w.writeTextElement(QStringLiteral("CompanyName"), QStringLiteral("Customer %1 Inc.").arg(c));
        address(w, QStringLiteral("BillAddress"), c);
        address(w, QStringLiteral("ShipAddress"), c);
        w.writeTextElement(QStringLiteral("Phone"), QStringLiteral("(614) 555-%1").arg(1000 + c));
        w.writeTextElement(QStringLiteral("Email"), QStringLiteral("ap%1@example.com").arg(c));
        w.writeEndElement();
    }
    // Invoice 0 uses L-0 and L-1 for its lines, L-2 for the group and L-3 and L-4 inside it;
    // invoice 1 goes on at L-5.
    int next = 0;
    // Invoice dates run from 30 days ago to yesterday, and a due date lies 30 days after its
    // invoice date, so none is overdue on the day of the run.
    const QDate day = QDate::currentDate().addDays(-30);
    for (int i = 0; i < invoiceCount; ++i) {
        const int customer = i % customerCount;
        w.writeStartElement(QStringLiteral("InvoiceRet"));
        w.writeTextElement(QStringLiteral("TxnID"), QStringLiteral("TX-%1").arg(i));
        w.writeTextElement(QStringLiteral("EditSequence"), QStringLiteral("1767621600"));
        ref(w, QStringLiteral("CustomerRef"), QStringLiteral("C-%1").arg(customer),
            QStringLiteral("Customer %1").arg(customer));
        w.writeTextElement(QStringLiteral("TxnDate"), day.addDays(i % 30).toString(Qt::ISODate));
        w.writeTextElement(QStringLiteral("RefNumber"), QString::number(10000 + i));
        address(w, QStringLiteral("BillAddress"), customer);
        ref(w, QStringLiteral("TermsRef"), QStringLiteral("TR-1"), QStringLiteral("Net 30"));
        w.writeTextElement(QStringLiteral("DueDate"), day.addDays(30 + i % 30).toString(Qt::ISODate));
        // The totals are constants that agree among themselves (7.5 percent of 100.00 is 7.50);
        // they are not summed from the lines.
        w.writeTextElement(QStringLiteral("Subtotal"), QStringLiteral("100.00"));
        ref(w, QStringLiteral("ItemSalesTaxRef"), QStringLiteral("S-1"), QStringLiteral("Franklin County"));
        w.writeTextElement(QStringLiteral("SalesTaxPercentage"), QStringLiteral("7.5"));
        w.writeTextElement(QStringLiteral("SalesTaxTotal"), QStringLiteral("7.50"));
        ref(w, QStringLiteral("CustomerMsgRef"), QStringLiteral("M-1"), QStringLiteral("Thank you."));
        for (int l = 0; l < 2 + i % 5; ++l)
            line(w, next, i + l);
        // Falls on the invoices with two plain lines. The group's lines are nested in it, before
        // its end element.
        if (i % 5 == 0) {
            w.writeStartElement(QStringLiteral("InvoiceLineGroupRet"));
            w.writeTextElement(QStringLiteral("TxnLineID"), QStringLiteral("L-%1").arg(next++));
            ref(w, QStringLiteral("ItemGroupRef"), QStringLiteral("G-1"), QStringLiteral("Package"));
            line(w, next, i);
            line(w, next, i + 1);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Also closes the CompanyFile element, which is still open here.
    w.writeEndDocument();
    return file.error() == QFileDevice::NoError;
}

} // namespace Bench
