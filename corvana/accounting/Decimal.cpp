#include "accounting/Decimal.h"

#include <QLocale>

#include <iterator>
#include <stdexcept>

namespace Halvek::Invoicer::QuickBooks {

namespace {

// Digits a parsed number may carry, so that a product of two stays inside the 38 of the units.
constexpr int maxParsedDigits = 18;
// The most decimal places a value may have, checked wherever the scale can grow; a sum needs no
// check because it takes the larger scale of its operands.
constexpr int maxScale = 36;

using Units = Decimal::Units;

// After false the value holds a wrapped number and must be dropped. The callers therefore work on
// local copies and leave their operands alone.
bool timesTen(Units& value, int times)
{
    for (int i = 0; i < times; ++i) {
        if (__builtin_mul_overflow(value, Units(10), &value))
            return false;
    }
    return true;
}

} // namespace

// Collects the digits as one integer and counts those after the point, then lets the exponent move
// the scale: "-1.5e2" gives 15 units at scale 1, then scale -1, and ends as -150 at scale 0. The
// output is written just before the return of true, so a refused text leaves it unchanged.
bool Decimal::parse(QStringView text, Decimal& value)
{
    text = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    Units units = 0;
    int scale = 0;
    int digits = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        seenDigit = true;
        // Leading zeros carry no digit of their own.
        if (units != 0 || c != QLatin1Char('0'))
            ++digits;
        // Trailing zeros do count, leading ones do not: "0.0012" has two digits and scale 4.
        if (digits > maxParsedDigits)
            return false;
        units = units * 10 + (c.unicode() - '0');
        if (seenPoint)
            ++scale;
    }
    if (!seenDigit)
        return false;
    if (i < text.size()) {
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E'))
            return false;
        bool ok = false;
        const int exponent = text.mid(i + 1).toInt(&ok);
        // The bound also keeps the scaling loop short and the subtraction below far from overflow.
        if (!ok || exponent > maxScale || exponent < -maxScale)
            return false;
        scale -= exponent;
    }
    // A negative scale means missing zeros: "1.5e3" arrives as 15 at scale -2 and becomes 1500 at
    // scale 0.
    if (scale < 0) {
        if (!timesTen(units, -scale))
            return false;
        scale = 0;
    }
    if (scale > maxScale)
        return false;
    value.m_units = negative ? -units : units;
    value.m_scale = scale;
    return true;
}

Decimal Decimal::fromText(QStringView text)
{
    Decimal value;
    return parse(text, value) ? value : Decimal();
}

Decimal Decimal::fromDouble(double value)
{
    // Infinity and NaN give a text without digits, so they become 0.
    return fromText(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// Brings the operand with fewer places up to the other's scale before adding: 1.5 + 0.25 is 150 +
// 25 units at scale 2, so 1.75.
Decimal Decimal::operator+(const Decimal& other) const
{
    Decimal a = *this;
    Decimal b = other;
    Decimal& lower = a.m_scale < b.m_scale ? a : b;
    const int target = std::max(a.m_scale, b.m_scale);
    if (!timesTen(lower.m_units, target - lower.m_scale))
        throw std::overflow_error("decimal sum out of range");
    lower.m_scale = target;
    Decimal sum;
    if (__builtin_add_overflow(a.m_units, b.m_units, &sum.m_units))
        throw std::overflow_error("decimal sum out of range");
    sum.m_scale = target;
    return sum;
}

Decimal Decimal::operator-() const
{
    Decimal negated = *this;
    if (__builtin_sub_overflow(Units(0), m_units, &negated.m_units))
        throw std::overflow_error("decimal negation out of range");
    return negated;
}

Decimal Decimal::rounded(int places) const
{
    if (m_scale <= places)
        return *this;
    Units divisor = 1;
    timesTen(divisor, m_scale - places);
    const Units magnitude = m_units < 0 ? -m_units : m_units;
    Units kept = magnitude / divisor;
    if (magnitude % divisor * 2 >= divisor)
        ++kept;
    Decimal result;
    result.m_units = m_units < 0 ? -kept : kept;
    result.m_scale = places;
    return result;
}

// Units multiply and places add, with trailing zeros kept: 1.50 * 2.0 is 3000 units at scale 3,
// written "3.000".
Decimal Decimal::operator*(const Decimal& other) const
{
    Decimal product;
    if (__builtin_mul_overflow(m_units, other.m_units, &product.m_units) ||
        m_scale + other.m_scale > maxScale)
        throw std::overflow_error("decimal product out of range");
    product.m_scale = m_scale + other.m_scale;
    return product;
}

// Just the scale moves as long as it stays at 0 or above: 7.25 shifted by 2 is 0.0725. Negative
// places multiply, so 1.5 shifted by -3 reaches scale -2 and is widened to 1500.
Decimal Decimal::shifted(int places) const
{
    Decimal result = *this;
    result.m_scale += places;
    if (result.m_scale < 0) {
        if (!timesTen(result.m_units, -result.m_scale))
            throw std::overflow_error("decimal shift out of range");
        result.m_scale = 0;
    }
    if (result.m_scale > maxScale)
        throw std::overflow_error("decimal shift out of range");
    return result;
}

QString Decimal::toString() const
{
    // The most negative value has no positive counterpart; the digits are taken one at a time.
    QString digits;
    Units rest = m_units;
    do {
        const int digit = int(rest % 10);
        digits.prepend(QChar(u'0' + (digit < 0 ? -digit : digit)));
        rest /= 10;
    } while (rest != 0);
    // Pads so that at least one digit stands before the point: 5 units at scale 2 become "005" and
    // then "0.05".
    if (digits.size() <= m_scale)
        digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
    if (m_scale > 0)
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    if (m_units < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

double Decimal::toDouble() const
{
    // Below 2^53 units and with at most 22 places both operands are exact doubles (10^22 is the
    // largest power of ten one holds), so the one division rounds correctly and no text is made.
    constexpr Units exactUnits = Units(1) << 53;
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m_units > -exactUnits && m_units < exactUnits && m_scale < int(std::size(powersOfTen)))
        return double(m_units) / powersOfTen[m_scale];
    return QLocale::c().toDouble(toString());
}

} // namespace Halvek::Invoicer::QuickBooks
