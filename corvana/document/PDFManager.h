#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Halvek::Invoicer {

// A PDF of the UBL file with the UBL attached, or empty when rendering or attaching failed.
// Rendering goes to the process's warm renderer. With findings (a file of FindingsPage), a
// last page lists them.
QString generatePDF(const QString& xml, const QString& findings = QString());
// A new temporary file holding the invoice XML attached to the PDF (InvoiceChoice), or empty.
// The file is the caller's.
QString extractUBL(const QString& pdf);

// The attachment operations on PDF files.
class PDFManager : public QObject
{
    Q_OBJECT

public:
    // Every attachment written into a new temporary folder, which is the caller's.
    static QStringList unpackFiles(const QString& pdf);
    static QString attachFile(const QString& pdf, const QString& file);
};

} // namespace Halvek::Invoicer
