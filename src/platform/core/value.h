#pragma once

#include "platform/core/decimal.h"

#include <QString>
#include <QtGlobal>

#include <variant>

namespace gig::platform {

// The one value type shared by expressions, record buffers and pictures. Dates (day serials)
// and times (clock values) are integers. A default Value is the empty string.
//
// Conversions: a string converts to the number it spells when it is numeric-looking (see
// isNumeric in core/text.h: blanks, sign, digits, one point), else to 0. Numbers convert to
// text without padding: integers plainly, decimals without trailing fractional zeros ("12.5",
// "3"), reals rounded to 15 significant digits the same way.
// toInteger cuts towards zero.
//
// Comparison (compare): when both sides are numbers or numeric-looking strings they compare as
// numbers (exactly, unless one side is a real, then as doubles); otherwise both are taken as
// text and compared code unit by code unit, ignoring trailing blanks on both sides. So
// '12.50' = 12.5 and 'abc  ' = 'abc', but '' <> 0 and 'x' > '5'. An invalid Decimal (see
// decimal.h) has no number to compare, so it compares by its text, "".
class Value {
public:
    enum class Kind { String, Integer, Decimal, Real };

    Value() = default;
    Value(const QString &text) : m_data(text) {}
    Value(QString &&text) : m_data(std::move(text)) {}
    Value(const char *text) : m_data(QString::fromUtf8(text)) {}
    Value(int number) : m_data(qint64(number)) {}
    Value(qint64 number) : m_data(number) {}
    Value(const Decimal &number) : m_data(number) {}
    Value(double number) : m_data(number) {}

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const { return !isString(); }
    // A number, or a string that is numeric-looking.
    bool isNumeric() const;
    // The empty or all-blank string, or a number equal to zero.
    bool isBlankOrZero() const;

    QString toString() const &;
    // A value about to go gives its text up rather than a copy of it.
    QString toString() &&;
    // An invalid Decimal for an invalid Decimal held or a real too large to be exact.
    Decimal toDecimal() const;
    qint64 toInteger() const;
    double toReal() const;

    // -1, 0 or 1 by the rule above.
    static int compare(const Value &a, const Value &b);
    friend bool operator==(const Value &a, const Value &b) { return compare(a, b) == 0; }
    friend bool operator<(const Value &a, const Value &b) { return compare(a, b) < 0; }

private:
    std::variant<QString, qint64, Decimal, double> m_data;
};

} // namespace gig::platform
