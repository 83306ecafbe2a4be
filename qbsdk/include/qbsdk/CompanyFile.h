#pragma once

#include <qbsdk/Element.h>

#include <QDate>
#include <QString>

#include <vector>

namespace QbSdk {

// The embedded company file: an XML file whose root "CompanyFile" holds qbXML Ret records
// (CompanyRet, AccountRet, StandardTermsRet, CustomerMsgRet, SalesTaxCodeRet, CustomerRet,
// VendorRet, the Item...Ret kinds, InvoiceRet, CreditMemoRet, BillRet) exactly as queries return them.
class CompanyFile
{
public:
    // Raises SdkError (CompanyFileMissing, CompanyFileUnreadable, CompanyFileMalformed) with a
    // description naming the file and the fault.
    static CompanyFile load(const QString& path);

    const QString& path() const { return m_path; }
    std::vector<Element>& records() { return m_records; }
    const std::vector<Element>& records() const { return m_records; }

    // Writes the records atomically to path(): the old file stays whole until the new one is
    // complete. Returns false with error set when that fails.
    bool save(QString& error) const;
    bool saveAs(const QString& path, QString& error) const;

    // Whether `ids` more IDs and, with txnNumber, a TxnNumber can still be given out: both are
    // counters that must never wrap (an ID or number given twice).
    bool hasNumbersLeft(qsizetype ids, bool txnNumber) const;
    // A fresh ListID, TxnID or TxnLineID ("8000001A-1797600000"), unique in this file.
    QString newId();
    // The TxnNumber for a new transaction.
    int newTxnNumber();
    // Moves every date and time of the records by the same number of days.
    void shiftDates(qint64 days);
    // The newest TxnDate of any record; invalid when there is none.
    QDate newestTxnDate() const;

private:
    void scanIds();

    QString m_path;
    std::vector<Element> m_records;
    quint32 m_lastId = 0x80000000u;
    int m_lastTxnNumber = 0;
};

} // namespace QbSdk
