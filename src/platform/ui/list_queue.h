#pragma once

#include "platform/core/value.h"
#include "platform/data/view.h"

#include <QtGlobal>

#include <vector>

namespace gig::platform {

// One row of a list queue: its numbered fields (fields[0] is field 1), the browse's mark and the
// row's position in the view's order.
struct QueueRow {
    std::vector<Value> fields;
    quint8 mark = 0;
    ViewPosition position;

    // Field n, from 1; an empty Value past the end. Not a copy: every cell shown or sent reads one.
    const Value &field(int number) const;
    // The four colours that follow a coloured column's data field (text, background, selected
    // text, selected background; -1 is the list's default).
    void setColours(int dataField, qint32 text, qint32 background, qint32 selectedText,
                    qint32 selectedBackground);
};

// The rows a list shows: for a browse, the page of the view in sight.
using ListQueue = std::vector<QueueRow>;

} // namespace gig::platform
