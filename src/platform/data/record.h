#pragma once

#include "platform/core/value.h"
#include "platform/data/table_def.h"

#include <QStringView>

#include <vector>

namespace gig::platform {

// A record buffer: one Value per field of a table, each kept as its declared type holds it.
// Text fields hold at most their width in characters, without trailing blanks; DECIMAL(d,p)
// holds a Decimal of exactly p places and at most d digits; LONG, SHORT, USHORT, BYTE and DATE
// hold integers within their range; REAL holds a double. Records copy by value.
class Record {
public:
    explicit Record(const TableDef &table);

    const TableDef &table() const { return *m_table; }
    int fieldCount() const { return int(m_values.size()); }

    const Value &value(int field) const { return m_values[std::size_t(field)]; }
    // A field of another table, or a label that names no field of this one, is a mistake in the
    // program and stops it with a message naming the field (see TableDef::field).
    const Value &value(FieldId field) const;
    const Value &value(QStringView label) const;

    // Stores the value converted to the field's type. Text is cut to the field's width, a
    // decimal rounded half away from zero to its places. A number that the field cannot hold
    // (too many digits, outside an integer type's range) is refused: the field keeps its value
    // and the result is false, as it is for a field number outside the record.
    bool set(int field, const Value &value);
    bool set(int field, Value &&value);
    bool set(FieldId field, const Value &value);
    bool set(QStringView label, const Value &value);

    // Every field blank or zero.
    void clear();
    bool isBlankOrZero(int field) const { return value(field).isBlankOrZero(); }

    // Whether a field holds the same here as in a record of the same table: text exactly,
    // numbers by value.
    bool sameField(int field, const Record &other) const;
    // Field by field, as sameField.
    friend bool operator==(const Record &a, const Record &b);

private:
    int indexOf(FieldId field) const;

    const TableDef *m_table;
    std::vector<Value> m_values;
};

// The blank or zero value of a field's type.
Value blankValue(const FieldDef &field);

// The values a number field can hold, as a range message shows them ("-99999.99 .. 99999.99");
// empty for a field that takes any value.
QString valueRange(const FieldDef &field);

} // namespace gig::platform
