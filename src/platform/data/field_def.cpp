/*
 * Gives each declared field type its layout name and its width in bytes. Derives a field's column
 * from its prefixed label and decides whether a label names the field. The short-form constructors
 * build FieldDef values: fixed-width types keep size and places at zero, because storageWidth
 * never reads them for those types.
 */
#include "platform/data/field_def.h"

namespace gig::platform {

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Long: return QStringLiteral("LONG");
    case FieldType::Short: return QStringLiteral("SHORT");
    case FieldType::UShort: return QStringLiteral("USHORT");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Real: return QStringLiteral("REAL");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::String: return QStringLiteral("STRING");
    case FieldType::CString: return QStringLiteral("CSTRING");
    case FieldType::Decimal: return QStringLiteral("DECIMAL");
    }
    // Reached only when the enum holds a value outside its enumerators; the caller then gets an
    // empty name.
    return {};
}

QString FieldDef::column() const
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    // Everything after the first colon: "gig:Date" has its colon at index 3, so mid(4) gives
    // "Date". A label with no colon is returned whole.
    return colon < 0 ? name : name.mid(colon + 1);
}

int FieldDef::storageWidth() const
{
    switch (type) {
    case FieldType::Long: return 4;
    case FieldType::Short: return 2;
    case FieldType::UShort: return 2;
    case FieldType::Byte: return 1;
    case FieldType::Real: return 8;
    case FieldType::Date: return 4;
    case FieldType::String: return size;
    case FieldType::CString: return size;
    // Width comes from the digit count held in size: DECIMAL(7,2) takes 7 / 2 + 1 = 4 bytes, and
    // DECIMAL(8,2) takes 5.
    case FieldType::Decimal: return size / 2 + 1;
    }
    return 0;
}

int FieldDef::maxChars() const
{
    if (type == FieldType::String)
        return size;
    if (type == FieldType::CString)
        return size - 1;
    return 0;
}

namespace {

FieldDef make(const QString &name, FieldType type, int size, int places, const QString &picture,
              const QString &description)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.places = places;
    f.picture = picture;
    f.description = description;
    return f;
}

} // namespace

FieldDef longField(const QString &name, const QString &picture, const QString &description)
{
    return make(name, FieldType::Long, 0, 0, picture, description);
}

FieldDef ushortField(const QString &name, const QString &picture, const QString &description)
{
    return make(name, FieldType::UShort, 0, 0, picture, description);
}

FieldDef byteField(const QString &name, const QString &picture, const QString &description)
{
    return make(name, FieldType::Byte, 0, 0, picture, description);
}

FieldDef realField(const QString &name, const QString &picture, const QString &description)
{
    return make(name, FieldType::Real, 0, 0, picture, description);
}

FieldDef dateField(const QString &name, const QString &picture, const QString &description)
{
    return make(name, FieldType::Date, 0, 0, picture, description);
}

FieldDef stringField(const QString &name, int size, const QString &picture, const QString &description)
{
    return make(name, FieldType::String, size, 0, picture, description);
}

FieldDef cstringField(const QString &name, int size, const QString &picture, const QString &description)
{
    return make(name, FieldType::CString, size, 0, picture, description);
}

FieldDef decimalField(const QString &name, int digits, int places, const QString &picture,
                      const QString &description)
{
    // The digit count goes into size, where storageWidth and the header's DECIMAL(d,p) reading
    // expect it.
    return make(name, FieldType::Decimal, digits, places, picture, description);
}

bool labelMatches(const FieldDef &field, QStringView label)
{
    // Surrounding blanks are ignored, so " Date " still matches.
    label = label.trimmed();
    // With a prefix the whole label must match: "GIG:DATE" names gig:Date, but "other:Date" does
    // not; without one only the column is compared.
    if (label.contains(QLatin1Char(':')))
        return label.compare(field.name, Qt::CaseInsensitive) == 0;
    return label.compare(field.column(), Qt::CaseInsensitive) == 0;
}

} // namespace gig::platform
