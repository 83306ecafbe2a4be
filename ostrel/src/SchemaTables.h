#pragma once

#include <cstddef>
#include <vector>

namespace Halvek::Ostrel::detail {

enum class Ns : int
{
    Cbc,
    Cac,
    Ext
};

struct ChildName
{
    Ns ns;
    const char16_t* name;
};

// The children of one UBL aggregate type in schema order.
struct TypeOrder
{
    const char16_t* type;
    std::vector<ChildName> children;
};

extern const TypeOrder kTypeOrders[];
extern const std::size_t kTypeOrderCount;
// Basic components whose values must read as decimal numbers (amounts, quantities, measures,
// numerics, percents, rates) and as dates.
extern const char16_t* const kDecimalElements[];
extern const std::size_t kDecimalElementsCount;
extern const char16_t* const kDateElements[];
extern const std::size_t kDateElementsCount;

} // namespace Halvek::Ostrel::detail
