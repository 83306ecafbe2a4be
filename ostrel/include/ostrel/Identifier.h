#pragma once

#include <ostrel/TextValue.h>

#include <string>

namespace Halvek::Ostrel::Common {

// An identifier (cbc:ID, cbc:UUID, cbc:CompanyID, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Identifier : public TextValue<Identifier>
{
public:
    using TextValue::TextValue;

    // The scheme the identifier is from (an electronic address's EAS code, a VAT number's "VA");
    // empty when the attribute is absent. An empty scheme writes none.
    std::wstring getSchemeID() const;
    void setSchemeID(const std::wstring& schemeID);
};

extern template class TextValue<Identifier>;

} // namespace Halvek::Ostrel::Common
