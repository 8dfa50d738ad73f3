#pragma once

#include <QString>
#include <QStringList>

namespace gig::platform {

enum class KeyKind {
    Primary,    // unique and auto-numbered; its one component is the ID field
    Unique,     // an insert or change that repeats a value is refused
    Duplicates, // any number of records may share a value
};

// A key orders a table by its components, all ascending. Every key is optional: a record whose
// components are all blank or zero is not in the key, so it is neither read in the key's order
// nor checked for uniqueness.
struct KeyDef {
    QString name;            // "Son:SongSort"
    QStringList components;  // field labels: "Son:Title", "Son:Artist"
    KeyKind kind = KeyKind::Duplicates;
    bool caseSensitive = false; // text components compare case-blind unless set
    QString description;        // what messages show for the key ("Album")

    bool isUnique() const { return kind != KeyKind::Duplicates; }
};

} // namespace gig::platform
