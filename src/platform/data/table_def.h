#pragma once

#include "platform/core/value.h"
#include "platform/data/field_def.h"
#include "platform/data/key_def.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace gig::platform {

struct TableDef;

// A field of one table, found from its label once where a window, browse or computation names
// it (TableDef::field). Records read and write through it without looking the label up again.
class FieldId {
public:
    FieldId() = default;

    const TableDef *table() const { return m_table; }
    int index() const { return m_index; }
    bool isNull() const { return m_table == nullptr; }
    const FieldDef &def() const;

    friend bool operator==(const FieldId &, const FieldId &) = default;

private:
    friend struct TableDef;
    FieldId(const TableDef *table, int index) : m_table(table), m_index(index) {}

    const TableDef *m_table = nullptr;
    int m_index = -1;
};

// A value that a new record gets when it is primed.
struct FieldDefault {
    enum class Kind { Fixed, Today };
    QString field;
    Value value;           // Kind::Fixed
    Kind kind = Kind::Fixed;
};

// A rule that validating a field applies.
struct FieldCheck {
    enum class Kind {
        Range,  // low <= value <= high; fails with message 18
        InList, // value is one of allowed; fails with message 17
    };
    QString field;
    Kind kind = Kind::Range;
    Value low;
    Value high;
    QList<Value> allowed;
    QString fieldText;   // shown as %Field
    QString messageText; // shown as %Message
};

// The declaration of one table: layout, keys, insert defaults and field checks. Immutable once
// built; shared by every thread.
struct TableDef {
    QString label;    // the table's name in the program and in messages: "gigdates"
    QString prefix;   // "gig"
    QString fileName; // "GIGDATES": stored as GIGDATES.db in the current folder
    bool createWhenMissing = true;
    std::vector<FieldDef> fields;
    std::vector<KeyDef> keys;
    std::vector<FieldDefault> defaults;
    std::vector<FieldCheck> checks;

    // -1 when no field or key has that label (see labelMatches; key names compare case-blind):
    // for names that come from the user or from files.
    int fieldIndex(QStringView label) const;
    int keyIndex(QStringView name) const;
    // For names written in the program: a label or key name that the table does not have is a
    // mistake in the program, and stops it there with a message that names it, rather than
    // leaving a blank value or a write to nowhere for later.
    FieldId field(QStringView label) const;
    int key(QStringView name) const;
    FieldId field(int index) const;
    // The auto-numbered key, or -1.
    int primaryKeyIndex() const;
    // The byte position of a field in the declared record layout, and the record's size.
    int fieldPosition(int field) const;
    int recordSize() const;
    // The data file in the current folder: fileName + ".db".
    QString filePath() const;
};

} // namespace gig::platform
