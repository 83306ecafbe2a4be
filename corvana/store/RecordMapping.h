#pragma once

#include <QString>

#include <string>

class DBDocument;
class QObject;

namespace Halvek::Invoicer {

class Document;

// Between a Document and a record of the database binding: the binding holds UTF-8 text.
std::string toStd(const QString& text);
QString fromStd(const std::string& text);

// Overwrites all thirteen elements of the record from the Document.
void fillRecord(DBDocument& record, Document* document);
// A new Document, child of the parent, with every property read from the record.
Document* documentFromRecord(const DBDocument& record, QObject* parent);

} // namespace Halvek::Invoicer
