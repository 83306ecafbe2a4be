#pragma once

#include <QIcon>
#include <QTreeWidgetItem>

#include <optional>

namespace Halvek::Invoicer {
class Document;
class Engine;
} // namespace Halvek::Invoicer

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
    // Marks the identifier with whether the received document passed its check, the counts in
    // the tool tip. The engine checks when the row is first drawn, so that a long Inbox is
    // listed without reading every file.
    void showCheck(Halvek::Invoicer::Engine* engine) { m_checks = engine; }

    QVariant data(int column, int role) const override;
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    struct Mark
    {
        QIcon icon;
        QString toolTip;
    };
    const Mark& mark() const;

    Halvek::Invoicer::Document* m_document;
    Halvek::Invoicer::Engine* m_checks = nullptr;
    mutable std::optional<Mark> m_mark;
};
