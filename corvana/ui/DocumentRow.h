#pragma once

#include <QTreeWidgetItem>

namespace Halvek::Invoicer {
class Document;
}

// A row of the document list. It shows the texts it was made with and sorts by the values behind
// them: dates as dates and amounts as numbers, whatever the locale writes. Its tool tips are its
// texts, so what a narrow column cuts can still be read; the currency is looked up when the row
// is first drawn, not when thousands of rows are made.
class DocumentRow : public QTreeWidgetItem
{
public:
    enum Column
    {
        WhenColumn,
        IdentifierColumn,
        DateColumn,
        IssuerColumn,
        RecipientColumn,
        AmountColumn,
        CurrencyColumn
    };

    DocumentRow(const QStringList& texts, Halvek::Invoicer::Document* document);

    Halvek::Invoicer::Document* document() const { return m_document; }

    QVariant data(int column, int role) const override;
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    Halvek::Invoicer::Document* m_document;
};
