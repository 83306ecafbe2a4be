#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Halvek::Invoicer {

struct InvoiceCheck;

// What the last page of a received invoice's PDF lists: the findings of its check as a small XML
// file, which the renderer hands to the layout as its "findings" parameter. The file lives in a
// temporary folder for as long as this object.
class FindingsPage
{
public:
    explicit FindingsPage(const InvoiceCheck& check);

    // Empty when the file could not be written: the invoice is then rendered without the page.
    QString file() const { return m_file; }

private:
    QTemporaryDir m_folder;
    QString m_file;
};

} // namespace Halvek::Invoicer
