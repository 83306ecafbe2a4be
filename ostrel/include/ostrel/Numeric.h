#pragma once

#include <ostrel/DecimalValue.h>

namespace Halvek::Ostrel::Common {

// A plain number, such as the rate of a tax category (cbc:Percent).
class OSTREL_EXPORT Numeric : public DecimalValue<Numeric>
{
public:
    using DecimalValue::DecimalValue;
};

extern template class DecimalValue<Numeric>;

} // namespace Halvek::Ostrel::Common
