#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Halvek::Invoicer {

struct InvoiceCheck;

// The last page of a received invoice's PDF, listing what its check found. The layout reads the
// findings from a small XML file named by its "findings" parameter; a stylesheet that imports
// the chosen layout sets the parameter, so the renderer is started as for any invoice. Both
// files live in a temporary folder for as long as this object.
class FindingsPage
{
public:
    FindingsPage(const InvoiceCheck& check, const QString& layout);

    // The stylesheet to render with; empty when the files could not be written.
    QString stylesheet() const { return m_stylesheet; }

private:
    QTemporaryDir m_folder;
    QString m_stylesheet;
};

} // namespace Halvek::Invoicer
