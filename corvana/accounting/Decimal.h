#pragma once

#include <QString>
#include <QStringView>

namespace Halvek::Invoicer::QuickBooks {

// A decimal number as QuickBooks and UBL write them: amounts added and multiplied here carry no
// binary artefact (0.1 + 0.2 is 0.3, 33.33 × 7.25 % is 2.416425). Kept as an integer count of
// units of 10^-scale; nothing is rounded to a number of places unless rounded() is asked.
class Decimal
{
public:
    // Wide enough that the product of two amounts of 18 digits each stays exact.
    __extension__ typedef __int128 Units;

    Decimal() = default;

    // A plain or exponent form ("-197.02", "1.23457e+06"); false when the text is no number or
    // holds more digits than a Decimal keeps.
    static bool parse(QStringView text, Decimal& value);
    // The number the text holds; 0 when it holds none.
    static Decimal fromText(QStringView text);
    // The shortest decimal that reads back as the same double: what a UBL amount says.
    static Decimal fromDouble(double value);

    // Both throw std::overflow_error when the result has more digits than a Decimal keeps.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const { return *this + -other; }
    Decimal operator-() const;
    Decimal operator*(const Decimal& other) const;
    // Equal values compare equal whatever their places ("1.50" and "1.5").
    bool operator==(const Decimal& other) const { return (*this - other).sign() == 0; }
    bool operator!=(const Decimal& other) const { return !(*this == other); }
    // This number divided by 10^places.
    Decimal shifted(int places) const;
    // To at most the given places after the point, a half away from zero ("2.345" to 2 places
    // is "2.35", "-2.345" is "-2.35"); a number with fewer places stays as it is.
    Decimal rounded(int places) const;

    int sign() const { return m_units > 0 ? 1 : m_units < 0 ? -1 : 0; }
    // Plain decimal notation, with the places the computation produced ("121.00").
    QString toString() const;
    // The double nearest to the decimal value.
    double toDouble() const;

private:
    Units m_units = 0;
    int m_scale = 0;
};

} // namespace Halvek::Invoicer::QuickBooks
