/*
 * Lets a row answer the view's requests on demand instead of holding every value from the start.
 * data() adds the check mark and the currency to the texts the base class stores, and mark() asks
 * the engine for the check once and keeps the answer. operator< takes the sort values from the
 * document, so the document has to outlive its row.
 */
#include "ui/DocumentRow.h"

#include "document/Document.h"
#include "document/InvoiceCheck.h"
#include "engine/Engine.h"

#include <QApplication>
#include <QStyle>

using namespace Halvek::Invoicer;

DocumentRow::DocumentRow(const QStringList& texts, Document* document)
    : QTreeWidgetItem(texts, QTreeWidgetItem::UserType), m_document(document)
{
    // Also kept as item data, so that code holding a plain QTreeWidgetItem can reach the document.
    setData(0, Qt::UserRole, QVariant::fromValue(document));
}

const DocumentRow::Mark& DocumentRow::mark() const
{
    // Filled even when there is no check to show, so that an unchecked document is not asked about
    // again at each repaint. data() calls this only once m_checks is set.
    if (!m_mark) {
        const InvoiceCheck check = m_checks->receivedCheck(m_document);
        m_mark.emplace();
        if (check.isChecked()) {
            const QStyle::StandardPixmap picture = check.hasFatal() ? QStyle::SP_MessageBoxCritical
                                                   : check.warnings ? QStyle::SP_MessageBoxWarning
                                                                    : QStyle::SP_DialogApplyButton;
            m_mark->icon = QApplication::style()->standardIcon(picture);
            m_mark->toolTip = check.summary();
        }
    }
    return *m_mark;
}

QVariant DocumentRow::data(int column, int role) const
{
    if (column == IdentifierColumn && m_checks && m_document &&
        (role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
        const Mark& shown = mark();
        if (role == Qt::DecorationRole && !shown.icon.isNull())
            return shown.icon;
        if (role == Qt::ToolTipRole && !shown.toolTip.isEmpty())
            return shown.toolTip;
    }
    switch (role) {
    case Qt::DisplayRole:
        if (column == CurrencyColumn)
            return m_document ? m_document->currency() : QString();
        break;
    case Qt::ToolTipRole:
        // Goes through this override again, so the currency column's tip is the looked-up code.
        return data(column, Qt::DisplayRole);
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
    // Comparing values takes a list to name the sort column and a document on both sides;
    // otherwise the texts decide.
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
