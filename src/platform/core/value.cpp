/*
 * Implements Value's conversions and ordering over its variant, whose order of alternatives
 * matches Kind so that index() gives the kind. Strings become numbers only when numeric-looking.
 * compare tries a plain integer comparison first, then a numeric one (as doubles when a real is
 * involved, otherwise exactly as Decimals), and falls back to comparing text.
 */
#include "platform/core/value.h"

#include "platform/core/text.h"

#include <cmath>
#include <limits>
#include <utility>

namespace gig::platform {

namespace {

int compareReals(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

bool Value::isNumeric() const
{
    // Every number kind counts as numeric; a string counts only when it looks numeric.
    if (const QString *text = std::get_if<QString>(&m_data))
        return gig::platform::isNumeric(*text);
    return true;
}

bool Value::isBlankOrZero() const
{
    switch (kind()) {
    case Kind::String:
        // A string of blanks only counts as blank.
        return clipped(std::get<QString>(m_data)).isEmpty();
    case Kind::Integer:
        return std::get<qint64>(m_data) == 0;
    case Kind::Decimal:
        return std::get<Decimal>(m_data).isZero();
    case Kind::Real:
        return std::get<double>(m_data) == 0.0;
    }
    return false;
}

QString Value::toString() &&
{
    if (QString *text = std::get_if<QString>(&m_data))
        return std::move(*text);
    // A non-string has no text to give up, so the const conversion builds it.
    return std::as_const(*this).toString();
}

QString Value::toString() const &
{
    switch (kind()) {
    case Kind::String:
        return std::get<QString>(m_data);
    case Kind::Integer:
        return QString::number(std::get<qint64>(m_data));
    case Kind::Decimal:
        // normalized() drops trailing fractional zeros, so 12.50 shows as "12.5".
        return std::get<Decimal>(m_data).normalized().toString();
    case Kind::Real: {
        const double real = std::get<double>(m_data);
        const Decimal exact = Decimal::fromDouble(real);
        // A real is shown as its exact decimal when fromDouble can hold it, otherwise with 15
        // significant digits.
        return exact.isValid() ? exact.toString() : QString::number(real, 'g', 15);
    }
    }
    return {};
}

Decimal Value::toDecimal() const
{
    switch (kind()) {
    case Kind::String: {
        const QString &text = std::get<QString>(m_data);
        return gig::platform::isNumeric(text) ? Decimal::fromString(text) : Decimal();
    }
    case Kind::Integer:
        return Decimal::fromInteger(std::get<qint64>(m_data));
    case Kind::Decimal:
        return std::get<Decimal>(m_data);
    case Kind::Real:
        return Decimal::fromDouble(std::get<double>(m_data));
    }
    return {};
}

qint64 Value::toInteger() const
{
    switch (kind()) {
    case Kind::Integer:
        return std::get<qint64>(m_data);
    case Kind::Real: {
        // The value is cut toward zero before the range checks, so -3.7 gives -3.
        const double real = std::trunc(std::get<double>(m_data));
        if (std::isnan(real))
            return 0;
        // 2^63 is exact as a double; anything at or beyond it is clamped.
        if (real >= 9223372036854775808.0)
            return std::numeric_limits<qint64>::max();
        // -2^63 itself fits in a qint64, so only values below it are clamped.
        if (real < -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(real);
    }
    case Kind::String:
    case Kind::Decimal:
        return toDecimal().toInteger();
    }
    return 0;
}

double Value::toReal() const
{
    switch (kind()) {
    case Kind::Integer:
        return double(std::get<qint64>(m_data));
    case Kind::Real:
        return std::get<double>(m_data);
    case Kind::String:
    case Kind::Decimal:
        return toDecimal().toDouble();
    }
    return 0.0;
}

int Value::compare(const Value &a, const Value &b)
{
    const Kind ka = a.kind();
    const Kind kb = b.kind();
    if (ka == Kind::Integer && kb == Kind::Integer) {
        const qint64 x = std::get<qint64>(a.m_data);
        const qint64 y = std::get<qint64>(b.m_data);
        // Two integers compare directly, with no Decimal conversion.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isNumeric() && b.isNumeric()) {
        // When either side is a real, both compare as doubles.
        if (ka == Kind::Real || kb == Kind::Real)
            return compareReals(a.toReal(), b.toReal());
        const std::partial_ordering order = a.toDecimal() <=> b.toDecimal();
        // An unordered result, which comes from an invalid Decimal, falls through to comparing
        // text.
        if (order != std::partial_ordering::unordered)
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // Either side not numeric: '' against 0 compares "" with "0" as text, so they differ.
    return compareText(a.toString(), b.toString());
}

} // namespace gig::platform
