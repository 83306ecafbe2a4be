#include "ui/DocumentRow.h"

#include "document/Document.h"

using namespace Halvek::Invoicer;

DocumentRow::DocumentRow(const QStringList& texts, Document* document)
    : QTreeWidgetItem(texts, QTreeWidgetItem::UserType), m_document(document)
{
    setData(0, Qt::UserRole, QVariant::fromValue(document));
}

QVariant DocumentRow::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (column == CurrencyColumn)
            return m_document ? m_document->currency() : QString();
        break;
    case Qt::ToolTipRole: {
        // A tool tip of its own (the check of the identifier column) says more than the text.
        const QVariant own = QTreeWidgetItem::data(column, role);
        return own.isValid() ? own : data(column, Qt::DisplayRole);
    }
    case Qt::TextAlignmentRole:
        if (column == AmountColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}

bool DocumentRow::operator<(const QTreeWidgetItem& other) const
{
    const auto* row = dynamic_cast<const DocumentRow*>(&other);
    const QTreeWidget* list = treeWidget();
    if (!row || !list || !m_document || !row->m_document)
        return QTreeWidgetItem::operator<(other);
    Document* mine = m_document;
    Document* theirs = row->m_document;
    switch (list->sortColumn()) {
    case WhenColumn:
        return mine->inDate() < theirs->inDate();
    case DateColumn:
        return mine->date() < theirs->date();
    case AmountColumn:
        return mine->amount() < theirs->amount();
    case CurrencyColumn:
        return mine->currency() < theirs->currency();
    default:
        return QTreeWidgetItem::operator<(other);
    }
}
