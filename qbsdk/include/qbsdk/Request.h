#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QXmlStreamWriter;

namespace QbSdk {

// One request of a message set, written as its qbXML ...Rq element. Requests are made by
// MsgSetRequest::append...Rq and owned by their message set.
class Request
{
public:
    virtual ~Request() = default;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // The qbXML element name, for example "InvoiceQueryRq".
    virtual QString elementName() const = 0;
    // Echoed by the response; the message set numbers its requests from 1.
    const QString& requestId() const { return m_requestId; }

    void write(QXmlStreamWriter& writer) const;

protected:
    Request() = default;
    virtual void writeBody(QXmlStreamWriter& writer) const = 0;

private:
    friend class MsgSetRequest;
    QString m_requestId;
};

// A reference to a list element ({ListID, FullName}); QuickBooks uses the ListID when both are set.
class ListRef
{
public:
    void setListId(const QString& listId) { m_listId = listId; }
    void setFullName(const QString& fullName) { m_fullName = fullName; }
    bool isSet() const { return m_listId || m_fullName; }
    void write(QXmlStreamWriter& writer, const QString& name) const;

private:
    std::optional<QString> m_listId;
    std::optional<QString> m_fullName;
};

// An address aggregate. Addr5 is not part of qbXML 4.0; it is written when set, and the
// embedded company file keeps it.
class Address
{
public:
    void setAddr1(const QString& text) { m_addr[0] = text; }
    void setAddr2(const QString& text) { m_addr[1] = text; }
    void setAddr3(const QString& text) { m_addr[2] = text; }
    void setAddr4(const QString& text) { m_addr[3] = text; }
    void setAddr5(const QString& text) { m_addr[4] = text; }
    void setCity(const QString& text) { m_city = text; }
    void setState(const QString& text) { m_state = text; }
    void setPostalCode(const QString& text) { m_postalCode = text; }
    void setCountry(const QString& text) { m_country = text; }
    bool isSet() const;
    void write(QXmlStreamWriter& writer, const QString& name) const;

private:
    std::optional<QString> m_addr[5];
    std::optional<QString> m_city;
    std::optional<QString> m_state;
    std::optional<QString> m_postalCode;
    std::optional<QString> m_country;
};

// The elements a query returns of each record (IncludeRetElement, repeated); empty: all.
class IncludeRetElementList
{
public:
    // Raises SdkError::InvalidValue for a name longer than the 50 characters qbXML allows.
    void add(const QString& name);
    void write(QXmlStreamWriter& writer) const;

private:
    QStringList m_names;
};

// Value checks shared by the request kinds; each raises SdkError::InvalidValue naming the field.
namespace Value {
// AMTTYPE, PRICETYPE, QUANTYPE, PERCENTTYPE: a decimal number. A text in exponent form
// ("1.23457e+06") is written out in plain decimals, as qbXML wants it.
QString decimal(const QString& text, const char* field);
// DATETYPE from an OLE automation date; the fraction (time of day) is dropped.
QString date(double oleDate, const char* field);
QString boolean(bool value);
} // namespace Value

void writeOptional(QXmlStreamWriter& writer, const QString& name, const std::optional<QString>& value);

} // namespace QbSdk
