#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>

namespace gig::platform {

// An exact decimal number: a 64-bit mantissa scaled by 10^-scale (scale 0..MaxScale), as a
// DECIMAL(d,p) field holds it. Arithmetic is exact, with 128-bit intermediates, and never uses
// floating point.
//
// A result that cannot be held (too large for the 64-bit mantissa even without places, division
// by zero) is *invalid*: isValid() is false, and every further operation on it stays invalid.
// Callers check isValid() instead of getting a silently wrapped number. An invalid value
// compares unordered with everything (so == is false and != is true).
class Decimal {
public:
    static constexpr int MaxScale = 18;

    Decimal() = default; // 0, scale 0
    static Decimal fromInteger(qint64 value);
    // The number mantissa * 10^-scale, as stored for a DECIMAL(d,p) column (scale = p).
    // Invalid when scale is outside 0..MaxScale.
    static Decimal fromScaled(qint64 mantissa, int scale);
    // Plain text: optional blanks, an optional sign, digits with at most one '.', optional
    // blanks ("123.45", "-0.5", ".5", "7."). Places that cannot be held (beyond MaxScale or
    // beyond the mantissa) are rounded half away from zero. Returns an invalid Decimal, and
    // *ok false, for anything else or for a number too large.
    static Decimal fromString(QStringView text, bool *ok = nullptr);
    // The double rounded to 15 significant digits, without trailing fractional zeros (0.1 is
    // 0.1). Invalid for infinities, NaN and numbers too large.
    static Decimal fromDouble(double value);
    static Decimal invalid();
    // The numbers fromString() can read, as a range message shows them: a number with more
    // whole digits is too long to be read.
    static QString readableRange();

    bool isValid() const { return m_valid; }
    qint64 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_valid && m_mantissa == 0; }
    bool isNegative() const { return m_valid && m_mantissa < 0; }

    // All `scale` places are written: "12.50", "-0.5", "0". An invalid value gives "".
    QString toString() const;
    // The number towards zero, without fractional places; 0 when invalid.
    qint64 toInteger() const;
    double toDouble() const;

    // The same number with trailing fractional zeros dropped (12.50 -> 12.5, 3.00 -> 3).
    Decimal normalized() const;
    // Rounded half away from zero to `places` (negative places round to tens, hundreds...;
    // the result then has scale 0). More places than now pad with zeros, exactly.
    Decimal rounded(int places) const;
    // Cut towards zero to whole units (the INT of a number).
    Decimal truncated() const;
    // Rounded to `places` and checked to hold at most `digits` digits in all, as a DECIMAL(d,p)
    // field does; invalid when it does not fit. The result has scale `places` exactly.
    [[nodiscard]] Decimal fitted(int digits, int places) const;

    Decimal operator-() const;
    Decimal abs() const;
    // Exact results at the larger scale (sums) or the sum of scales (products). A result whose
    // scale would exceed MaxScale, or whose mantissa would not fit, is rounded half away from
    // zero to as many places as fit.
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // Remainder with the sign of the dividend (7 % -2 = 1, -7 % 2 = -1); invalid for 0 divisor.
    friend Decimal operator%(const Decimal &a, const Decimal &b);
    // The quotient rounded half away from zero to `places` places; invalid for a 0 divisor.
    Decimal divided(const Decimal &divisor, int places) const;

    // By value: 1.5 == 1.50.
    friend std::partial_ordering operator<=>(const Decimal &a, const Decimal &b);
    friend bool operator==(const Decimal &a, const Decimal &b);

private:
    qint64 m_mantissa = 0;
    int m_scale = 0;
    bool m_valid = true;
};

} // namespace gig::platform
