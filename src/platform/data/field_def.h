#pragma once

#include <QString>
#include <QStringView>

namespace gig::platform {

// Declared field types. In memory every field is a Value (see Record); on disk integers, dates
// and decimals (scaled by 10^places) are INTEGER columns, reals REAL, strings TEXT.
enum class FieldType { Long, Short, UShort, Byte, Real, Date, String, CString, Decimal };

// The declared type name as table declarations spell it ("LONG", "STRING", "DECIMAL").
QString typeName(FieldType type);

// One field of a record layout.
struct FieldDef {
    QString name;              // the label with its prefix: "gig:Date"
    FieldType type = FieldType::Long;
    int size = 0;              // STRING(n), CSTRING(n): n; DECIMAL(d,p): d
    int places = 0;            // DECIMAL(d,p): p
    QString picture;
    QString description;
    bool protectedAtRest = false; // kept encrypted in the file, clear in the record buffer

    // The column name: the label without its prefix ("Date").
    QString column() const;
    // Bytes the field takes in the declared record layout.
    int storageWidth() const;
    bool isText() const { return type == FieldType::String || type == FieldType::CString; }
    // For text fields: the most characters the field holds (STRING(n) n, CSTRING(n) n - 1).
    int maxChars() const;
};

// Short forms for writing record layouts as tables.
FieldDef longField(const QString &name, const QString &picture = {}, const QString &description = {});
FieldDef ushortField(const QString &name, const QString &picture = {}, const QString &description = {});
FieldDef byteField(const QString &name, const QString &picture = {}, const QString &description = {});
FieldDef realField(const QString &name, const QString &picture = {}, const QString &description = {});
FieldDef dateField(const QString &name, const QString &picture = {}, const QString &description = {});
FieldDef stringField(const QString &name, int size, const QString &picture = {},
                     const QString &description = {});
FieldDef cstringField(const QString &name, int size, const QString &picture = {},
                      const QString &description = {});
FieldDef decimalField(const QString &name, int digits, int places, const QString &picture = {},
                      const QString &description = {});

// Labels compare case-blind, and a prefix is optional: "GIG:DATE", "gig:Date" and "Date" all
// name the field gig:Date.
bool labelMatches(const FieldDef &field, QStringView label);

} // namespace gig::platform
