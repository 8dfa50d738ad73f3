/*
 * Keeps each field's value in the form its declared type holds it. Every set() goes through
 * conformed(), which converts the incoming value or refuses it, so a refused value leaves the
 * field as it was. blankValue() gives the values a record starts with and returns to on clear().
 * valueRange() spells out, for messages, the same integer limits that conformed() enforces.
 * Equality goes field by field through sameField().
 */
#include "platform/data/record.h"

#include "platform/core/text.h"

#include <limits>
#include <optional>

namespace gig::platform {

namespace {

struct IntegerRange {
    qint64 low;
    qint64 high;
};

// Short takes the qint16 limits (-32768 .. 32767), UShort 0 .. 65535 and Byte 0 .. 255; Long and
// Date, like any other type here, take the qint32 limits.
IntegerRange integerRange(FieldType type)
{
    switch (type) {
    case FieldType::Short: return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case FieldType::UShort: return {0, std::numeric_limits<quint16>::max()};
    case FieldType::Byte: return {0, std::numeric_limits<quint8>::max()};
    default: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

// Answers the value in the field's form, or nullopt to refuse it. Text goes through fitToWidth to
// the field's maxChars and then through clip.
std::optional<Value> conformed(const FieldDef &field, Value &&value)
{
    switch (field.type) {
    case FieldType::String:
    case FieldType::CString:
        return Value(clip(fitToWidth(std::move(value).toString(), field.maxChars())));
    case FieldType::Real:
        // A number too long to read would otherwise be taken as 0.
        if (value.kind() != Value::Kind::Real && !value.toDecimal().isValid())
            return std::nullopt;
        return Value(value.toReal());
    case FieldType::Decimal: {
        // For DECIMAL(5,2), 12.345 fits as 12.35, but 1234.5 would need six digits, so fitted is
        // invalid and the value is refused.
        const Decimal fitted = value.toDecimal().fitted(field.size, field.places);
        if (!fitted.isValid())
            return std::nullopt;
        return Value(fitted);
    }
    case FieldType::Long:
    case FieldType::Short:
    case FieldType::UShort:
    case FieldType::Byte:
    case FieldType::Date: {
        const IntegerRange range = integerRange(field.type);
        // A whole number (every row read from a file) needs only the range check.
        if (value.kind() == Value::Kind::Integer) {
            const qint64 number = value.toInteger();
            // A Byte given 300 is refused here; a number in range is kept as given.
            if (number < range.low || number > range.high)
                return std::nullopt;
            return value;
        }
        // Through Decimal, so that a number beyond 64 bits is refused rather than wrapped.
        const Decimal whole = value.toDecimal().truncated();
        if (!whole.isValid() || whole < Decimal::fromInteger(range.low)
            || whole > Decimal::fromInteger(range.high))
            return std::nullopt;
        return Value(whole.toInteger());
    }
    }
    // Reached only for a type that no case above names, which is always refused.
    return std::nullopt;
}

} // namespace

// The Decimal zero carries the field's places, so it has the same form as a value that conformed()
// stores.
Value blankValue(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::String:
    case FieldType::CString:
        return Value(QString());
    case FieldType::Real:
        return Value(0.0);
    case FieldType::Decimal:
        return Value(Decimal::fromScaled(0, field.places));
    default:
        return Value(qint64(0));
    }
}

// One blank value per field, in declared order, so a field's number is its index in m_values.
Record::Record(const TableDef &table)
    : m_table(&table)
{
    m_values.reserve(table.fields.size());
    for (const FieldDef &field : table.fields)
        m_values.push_back(blankValue(field));
}

// A null FieldId, or one from another table, stops the program with qFatal. Otherwise the field's
// own index is used without a range check.
int Record::indexOf(FieldId field) const
{
    if (field.table() != m_table) {
        qFatal("A record of %s was given %s", qPrintable(m_table->label),
               field.isNull() ? "no field" : qPrintable(field.def().name + QStringLiteral(" of ") + field.table()->label));
    }
    return field.index();
}

const Value &Record::value(FieldId field) const
{
    return value(indexOf(field));
}

const Value &Record::value(QStringView label) const
{
    return value(m_table->field(label));
}

// DECIMAL(7,2) gives "-99999.99 .. 99999.99": seven digits minus two places leaves five nines
// before the point. The integer types use integerRange, so Byte gives "0 .. 255".
QString valueRange(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Decimal: {
        QString nines(field.size - field.places, u'9');
        if (field.places > 0)
            nines += u'.' + QString(field.places, u'9');
        return QStringLiteral("-%1 .. %1").arg(nines);
    }
    case FieldType::Long:
    case FieldType::Short:
    case FieldType::UShort:
    case FieldType::Byte:
    case FieldType::Date: {
        const IntegerRange range = integerRange(field.type);
        return QStringLiteral("%1 .. %2").arg(range.low).arg(range.high);
    }
    case FieldType::Real: // what a number typed or given as text can be read as
        return Decimal::readableRange();
    default:
        return {};
    }
}

// Copies the value and hands it to the moving overload, so both overloads follow the same rules.
bool Record::set(int field, const Value &value)
{
    return set(field, Value(value));
}

bool Record::set(int field, Value &&value)
{
    // A field number outside the record is refused before anything is converted.
    if (field < 0 || field >= fieldCount())
        return false;
    std::optional<Value> held = conformed(m_table->fields[std::size_t(field)], std::move(value));
    if (!held)
        return false;
    m_values[std::size_t(field)] = std::move(*held);
    return true;
}

bool Record::set(FieldId field, const Value &value)
{
    return set(indexOf(field), value);
}

bool Record::set(QStringView label, const Value &value)
{
    return set(m_table->field(label), value);
}

// Uses the same blankValue as the constructor, so a cleared record equals a new one.
void Record::clear()
{
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = blankValue(m_table->fields[i]);
}

bool Record::sameField(int field, const Record &other) const
{
    const Value &mine = value(field);
    const Value &theirs = other.value(field);
    // Text exactly: "12.50" and "12.5" are different entries even though they compare equal.
    return m_table->fields[std::size_t(field)].isText() ? mine.toString() == theirs.toString()
                                                        : Value::compare(mine, theirs) == 0;
}

// Records of different tables are never equal. The loop stops at the first field that differs.
bool operator==(const Record &a, const Record &b)
{
    if (a.m_table != b.m_table)
        return false;
    for (int i = 0; i < a.fieldCount(); ++i) {
        if (!a.sameField(i, b))
            return false;
    }
    return true;
}

} // namespace gig::platform
