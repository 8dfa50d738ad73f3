#pragma once

#include "platform/core/picture.h"
#include "platform/data/view.h"
#include "platform/ui/list_queue.h"

#include <utility>
#include <vector>

class QComboBox;

namespace gig::platform {

class RelationManager;

// A form's drop list over a lookup table, as the form declares it.
struct DropListSetup {
    int control = 0;
    int key = -1;              // the lookup rows' order: a key, or -1 for the stored order
    const char *filter = "";   // an expression over the lookup table; empty: every row
    const char *display = "";  // the lookup field the list shows
    // What choosing a row copies: (lookup field, record field). The first pair is the display
    // field's, whose record field also tells which row to show as chosen.
    std::vector<std::pair<const char *, const char *>> updates;
};

// The fields a drop list names, found in their tables (a name that is not there stops the
// program: see TableDef::field).
struct DropListFields {
    DropListFields(const DropListSetup &setup, const TableDef &lookup, const TableDef &record);

    FieldId shown;                                  // of the lookup table
    FieldId id;                                     // its auto-numbered key's field, if any
    std::vector<std::pair<FieldId, FieldId>> updates; // (lookup field, record field)
};

// The rows of a lookup table in a drop list. Its queue holds per row the display field, the
// lookup record's ID, a mark and the position. Choosing a row copies the update fields into the
// form's record; the list never fills a field by itself (a blank or unmatched field shows no
// row chosen and stays as it is).
class FileDropList {
public:
    // `format` is the drop list's list format: its first column gives the picture and width.
    FileDropList(QComboBox *control, RelationManager &lookup, Record &record, const DropListSetup &setup,
                 const QString &format);

    int control() const { return m_setup.control; }
    const ListQueue &queue() const { return m_queue; }

    // Reads the lookup rows into the list and shows the record's row as chosen.
    void load();
    // Shows as chosen the row whose display field equals the record's field (none: no row).
    void display();
    // Copies the chosen row's update fields into the record; false when no row is chosen.
    bool takeAccepted();

private:
    QComboBox *m_control;
    Record &m_record;
    DropListSetup m_setup;
    DropListFields m_fields;
    Picture m_picture;
    View m_view;
    std::vector<ViewRow> m_rows;
    ListQueue m_queue;
};

} // namespace gig::platform
