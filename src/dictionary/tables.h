#pragma once

#include "platform/data/table_def.h"

#include <QStringView>

namespace gig::system {

// The system's 23 tables, in the order in which each thread initialises their managers.
enum class Table {
    Gigdates,
    Venue,
    StatusCh,
    SendToTempFile,
    Songlist,
    GenreCho,
    VocalistCho,
    SongStat,
    FixedSon,
    EditAppCho,
    PcCho,
    Albums,
    RecCho,
    FixCho,
    Copyrights,
    CopyStat,
    Custom,
    Provider,
    CusStat,
    CusForm,
    Customer,
    Zips,
    Distrib,
};
constexpr int TableCount = 23;

// The declaration of a table: its label, field prefix, file name, create flag, fields (type,
// width, picture, description), keys (components, kind, case rule, description), insert
// defaults and field checks. Built once, shared by every thread.
const platform::TableDef &tableDef(Table table);
// The table with this label (case-blind), or nullptr.
const platform::TableDef *findTable(QStringView label);

} // namespace gig::system
