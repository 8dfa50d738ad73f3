#pragma once

#include "dictionary/tables.h"

#include <QString>
#include <QStringView>

#include <span>

namespace gig::system {

// One kind of report: the procedure that runs and designs it over one table, and everything
// that differs between the seven. The row's name is the type stored in a report file, the
// procedure's name, its output choices' INI section and its folder's key in the report manager.
struct ReportType {
    const char *name;                 // "SongListRpt"
    Table table;                      // the table the report reads
    const char *outputChoiceWindow;   // the procedure's own copy of the output choice window
    const char *folderText;           // the report manager's folder of this type
    const char *tableDescription;     // the field dictionary's table entry
    const char *datePromptText;       // the field dictionary's date prompt entry
    const char *datePromptExpression;
    const char *userPromptExpression;
    void (*procedure)();

    QString typeName() const { return QString::fromLatin1(name); }
};

// The seven types in the report manager's order.
std::span<const ReportType> reportTypes();
// The type of that name (compared exactly, trailing blanks ignored), or nullptr.
const ReportType *findReportType(QStringView name);

} // namespace gig::system
