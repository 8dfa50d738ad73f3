/*
 * Implements Decimal's exact arithmetic by widening each 64-bit mantissa to a 128-bit integer and
 * working at a common scale. Every result passes through fromWide, which drops as few trailing
 * digits as it must, rounding half away from zero, until the scale is at most MaxScale and the
 * mantissa fits 64 bits. Parsing, double conversion and division build wide mantissas the same
 * way. An invalid operand, or a result that cannot be held, becomes an invalid Decimal rather than
 * wrapping.
 */
#include "platform/core/decimal.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace gig::platform {

namespace {

using Wide = __int128;

// 10^38 is the largest power of ten a signed 128-bit integer holds, so powerOfTen takes 0..38;
// every caller here keeps n within that range.
constexpr int MaxWidePower = 38;
// fromString rejects more than 19 significant whole digits before building the wide value; 19
// digits that still exceed qint64 are caught by fromWide.
constexpr int MaxIntegerDigits = 19; // digits of the largest 64-bit mantissa

Wide powerOfTen(int n)
{
    static const auto table = [] {
        std::array<Wide, MaxWidePower + 1> powers{};
        powers[0] = 1;
        for (int i = 1; i <= MaxWidePower; ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    return table[n];
}

bool fitsMantissa(Wide m)
{
    return m >= std::numeric_limits<qint64>::min() && m <= std::numeric_limits<qint64>::max();
}

Wide absWide(Wide m)
{
    return m < 0 ? -m : m;
}

// m / 10^digits rounded half away from zero.
Wide dropDigits(Wide m, int digits)
{
    // Dropping more than 38 digits always rounds to 0, since no 128-bit magnitude reaches half of
    // 10^39.
    if (digits <= 0)
        return m;
    if (digits > MaxWidePower)
        return 0;
    const Wide unit = powerOfTen(digits);
    Wide q = absWide(m) / unit;
    // Example: m = -125, digits = 1: 125/10 = 12, remainder 5, 2*5 >= 10 so 13, giving -13.
    if (2 * (absWide(m) % unit) >= unit)
        ++q;
    return m < 0 ? -q : q;
}

// m * 10^-scale as a Decimal, giving up as few places as needed (rounded half away from zero)
// to keep the scale and the mantissa in range.
Decimal fromWide(Wide m, int scale)
{
    // Starts by dropping just enough places to bring the scale down to MaxScale, then drops one
    // more on each pass. Each try rounds the original m afresh, so rounding happens only once.
    // Example: m = 12345 at scale 20 drops 2 to give 123 at scale 18. If even scale 0 does not
    // fit, the result is invalid.
    for (int drop = scale > Decimal::MaxScale ? scale - Decimal::MaxScale : 0; drop <= scale;
         ++drop) {
        const Wide kept = dropDigits(m, drop);
        if (fitsMantissa(kept))
            return Decimal::fromScaled(qint64(kept), scale - drop);
    }
    return Decimal::invalid();
}

// Both mantissas brought to the larger scale.
struct Aligned {
    Wide a;
    Wide b;
    int scale;
};

Aligned align(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.scale(), b.scale());
    // Scales differ by at most MaxScale, so a 64-bit mantissa times at most 10^18 stays within 128
    // bits. Example: 1.5 (15, scale 1) and 2.25 (225, scale 2) align to 150 and 225 at scale 2.
    return {Wide(a.mantissa()) * powerOfTen(scale - a.scale()),
            Wide(b.mantissa()) * powerOfTen(scale - b.scale()), scale};
}

} // namespace

Decimal Decimal::invalid()
{
    Decimal d;
    d.m_valid = false;
    return d;
}

QString Decimal::readableRange()
{
    return QStringLiteral("%1 .. %2").arg(std::numeric_limits<qint64>::min()).arg(std::numeric_limits<qint64>::max());
}

Decimal Decimal::fromInteger(qint64 value)
{
    return fromScaled(value, 0);
}

Decimal Decimal::fromScaled(qint64 mantissa, int scale)
{
    if (scale < 0 || scale > MaxScale)
        return invalid();
    Decimal d;
    d.m_mantissa = mantissa;
    d.m_scale = scale;
    return d;
}

Decimal Decimal::fromString(QStringView text, bool *ok)
{
    const auto fail = [ok] {
        if (ok)
            *ok = false;
        return invalid();
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';

    // Leading zeros are skipped, so the 19-digit limit counts significant whole digits only and a
    // long run of zeros before a digit still parses.
    QVarLengthArray<char, 40> whole; // without leading zeros
    QVarLengthArray<char, 40> fraction;
    bool point = false;
    bool sawDigit = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // A second '.' is not taken as a point. It falls through to the non-digit test and stops
        // the scan, so the trailing check then fails.
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        sawDigit = true;
        if (point)
            fraction.append(char(c - u'0'));
        else if (!whole.isEmpty() || c != u'0')
            whole.append(char(c - u'0'));
    }
    while (i < n && text[i] == u' ')
        ++i;
    // Fails on no digits at all ("", "-", "."), on anything left after the trailing blanks, or on
    // more than 19 significant whole digits.
    if (!sawDigit || i != n || whole.size() > MaxIntegerDigits)
        return fail();

    Wide m = 0;
    for (char digit : whole)
        m = m * 10 + digit;
    const int scale = int(std::min<qsizetype>(fraction.size(), MaxScale));
    for (int k = 0; k < scale; ++k)
        m = m * 10 + fraction[k];
    // Fraction digits past MaxScale are cut, and rounding looks only at the first dropped digit: 5
    // or more adds one unit to the magnitude, and the sign is applied after, which gives half away
    // from zero.
    if (fraction.size() > MaxScale && fraction[MaxScale] >= 5)
        ++m;
    // fromWide gives up fractional places while the mantissa is too wide, and *ok reports whether
    // even scale 0 fit.
    const Decimal d = fromWide(negative ? -m : m, scale);
    if (ok)
        *ok = d.m_valid;
    return d;
}

Decimal Decimal::fromDouble(double value)
{
    // 9.2e18 sits just under the qint64 maximum of about 9.22e18, so the integer part always fits.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return invalid();
    // "d.dddddddddddddde±x": the 15 significant digits and the power of ten of the first.
    char buffer[40];
    // "%.14e" prints 15 significant digits; stripping the sign, point and exponent leaves them as
    // an integer m worth m * 10^(exponent-14). Example: 0.1 prints 1.00000000000000e-01, so m =
    // 100000000000000 at scale 15, which normalized() trims to 1 at scale 1.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const char *p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Wide m = 0;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            m = m * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    int scale = 14 - exponent;
    // A large exponent makes the scale negative, so the digits are shifted into the integer
    // instead; the 9.2e18 bound keeps this at most 10^4.
    if (scale < 0) {
        m *= powerOfTen(-scale);
        scale = 0;
    }
    return fromWide(negative ? -m : m, scale).normalized();
}

QString Decimal::toString() const
{
    if (!m_valid)
        return {};
    char16_t buffer[48];
    char16_t *end = buffer + 48;
    char16_t *p = end;
    // The magnitude is taken as unsigned so the qint64 minimum, which has no positive counterpart,
    // still prints.
    quint64 rest = m_mantissa < 0 ? 0 - quint64(m_mantissa) : quint64(m_mantissa);
    // Digits are written backwards from the end, and the loop always reaches place m_scale, so a
    // digit always precedes the point. Example: mantissa 5, scale 2 writes 5, 0, '.', 0, giving
    // "0.05".
    for (int place = 0; place < m_scale || rest != 0 || place <= m_scale; ++place) {
        if (place == m_scale && m_scale > 0)
            *--p = u'.';
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
    }
    if (m_mantissa < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}

qint64 Decimal::toInteger() const
{
    if (!m_valid)
        return 0;
    // 128-bit division truncates towards zero, so -2.7 gives -2.
    return qint64(Wide(m_mantissa) / powerOfTen(m_scale));
}

double Decimal::toDouble() const
{
    if (!m_valid)
        return 0.0;
    static const auto powers = [] {
        std::array<double, MaxScale + 1> table{};
        table[0] = 1.0;
        for (int i = 1; i <= MaxScale; ++i)
            table[i] = table[i - 1] * 10.0;
        return table;
    }();
    return double(m_mantissa) / powers[m_scale];
}

Decimal Decimal::normalized() const
{
    if (!m_valid)
        return *this;
    Decimal d = *this;
    // Example: 3.00 (300, scale 2) becomes 30 at scale 1, then 3 at scale 0; the loop stops at
    // scale 0, so 100 stays 100.
    while (d.m_scale > 0 && d.m_mantissa % 10 == 0) {
        d.m_mantissa /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::rounded(int places) const
{
    if (!m_valid)
        return *this;
    places = std::clamp(places, -MaxScale, MaxScale);
    // Padding example: 1.5 to 3 places multiplies 15 by 100, giving 1500 at scale 3. A product
    // beyond 64 bits is invalid rather than rounded.
    if (places >= m_scale) {
        const Wide m = Wide(m_mantissa) * powerOfTen(places - m_scale);
        return fitsMantissa(m) ? fromScaled(qint64(m), places) : invalid();
    }
    const Wide kept = dropDigits(m_mantissa, m_scale - places);
    if (places >= 0)
        return fromScaled(qint64(kept), places);
    // Negative places: 1250 rounded to -2 first drops 2 digits to 13 (half away from zero), then
    // multiplies back to 1300 at scale 0.
    const Wide m = kept * powerOfTen(-places);
    return fitsMantissa(m) ? fromScaled(qint64(m), 0) : invalid();
}

Decimal Decimal::truncated() const
{
    return m_valid ? fromInteger(toInteger()) : *this;
}

Decimal Decimal::fitted(int digits, int places) const
{
    const Decimal d = rounded(places);
    // Negative places are rejected after rounding, and a mantissa of `digits` or more digits does
    // not fit. Example: 123.456 with fitted(5,2) rounds to 12346, under 10^5, so 123.46 stays;
    // fitted(4,2) is invalid.
    if (!d.m_valid || places < 0 || digits < 0 || digits > MaxWidePower
        || absWide(d.m_mantissa) >= powerOfTen(digits))
        return invalid();
    return d;
}

Decimal Decimal::operator-() const
{
    if (!m_valid)
        return *this;
    // Negation goes through fromWide because negating the qint64 minimum overflows 64 bits;
    // fromWide then drops places or returns invalid.
    return fromWide(-Wide(m_mantissa), m_scale);
}

Decimal Decimal::abs() const
{
    return isNegative() ? -*this : *this;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (!a.m_valid || !b.m_valid)
        return Decimal::invalid();
    const Aligned x = align(a, b);
    return fromWide(x.a + x.b, x.scale);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    if (!a.m_valid || !b.m_valid)
        return Decimal::invalid();
    const Aligned x = align(a, b);
    return fromWide(x.a - x.b, x.scale);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    if (!a.m_valid || !b.m_valid)
        return Decimal::invalid();
    // The product's scale is the sum of scales, up to 36, which fromWide brings back to at most
    // MaxScale. Example: 1.5 * 2.25 is 15 * 225 = 3375 at scale 3, that is 3.375.
    return fromWide(Wide(a.m_mantissa) * Wide(b.m_mantissa), a.m_scale + b.m_scale);
}

Decimal operator%(const Decimal &a, const Decimal &b)
{
    if (!a.m_valid || !b.m_valid || b.m_mantissa == 0)
        return Decimal::invalid();
    const Aligned x = align(a, b);
    // Once aligned, the remainder is exact, and the C++ % operator keeps the dividend's sign.
    return fromWide(x.a % x.b, x.scale);
}

Decimal Decimal::divided(const Decimal &divisor, int places) const
{
    if (!m_valid || !divisor.m_valid || divisor.m_mantissa == 0)
        return invalid();
    places = std::clamp(places, 0, MaxScale);
    // quotient = a.m * 10^(b.scale + places - a.scale) / b.m, worked on magnitudes.
    const bool negative = (m_mantissa < 0) != (divisor.m_mantissa < 0);
    Wide numerator = absWide(m_mantissa);
    Wide denominator = absWide(divisor.m_mantissa);
    // Example: 1 / 3 to 2 places: extraDigits is 2, so 1/3 gives 0 remainder 1, then long division
    // gives 3, then 33 with remainder 1. Since 2*1 < 3, the result is 33 at scale 2, or 0.33.
    int extraDigits = divisor.m_scale + places - m_scale;
    if (extraDigits < 0) {
        // A negative count means the dividend already has more places than wanted; scaling the
        // denominator instead keeps the quotient at `places`.
        denominator *= powerOfTen(-extraDigits);
        extraDigits = 0;
    }
    // Long division, one decimal digit at a time, so that nothing overflows.
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    const Wide limit = Wide(std::numeric_limits<qint64>::max()) + 1;
    // Stops once the quotient passes 2^63, since more digits only make it larger; the fit check
    // below then retries with fewer places.
    for (int k = 0; k < extraDigits && quotient <= limit; ++k) {
        remainder *= 10;
        quotient = quotient * 10 + remainder / denominator;
        remainder %= denominator;
    }
    if (2 * remainder >= denominator)
        ++quotient;
    const Wide result = negative ? -quotient : quotient;
    if (!fitsMantissa(result)) // fewer places, computed afresh so as not to round twice
        return places > 0 ? divided(divisor, places - 1) : invalid();
    return fromScaled(qint64(result), places);
}

std::partial_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (!a.m_valid || !b.m_valid)
        return std::partial_ordering::unordered;
    const Aligned x = align(a, b);
    // Aligned mantissas compare as plain integers, so 1.5 and 1.50 are equal.
    return x.a <=> x.b;
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return (a <=> b) == 0;
}

} // namespace gig::platform
