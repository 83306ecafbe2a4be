#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Halvek::Invoicer {

// A PDF of the UBL file with the UBL attached, or empty when rendering or attaching failed. The
// layout is the chosen one (CorvanaSettings::pdfStylesheet) unless a stylesheet is given.
QString generatePDF(const QString& xml, const QString& stylesheet = QString());
// The first file attached to the PDF that reads as a UBL invoice, or empty.
QString extractUBL(const QString& pdf);

// The pdftk and desktop operations on PDF files.
class PDFManager : public QObject
{
    Q_OBJECT

public:
    static QStringList unpackFiles(const QString& pdf);
    static QString attachFile(const QString& pdf, const QString& file);
    static bool openFile(const QString& path);
};

} // namespace Halvek::Invoicer
