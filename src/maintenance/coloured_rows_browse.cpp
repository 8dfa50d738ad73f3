/*
 * Finds the coloured columns of the list once, when the browse manager is built; colourRow later
 * gives each of them the same four colours for one row.
 */
#include "maintenance/coloured_rows_browse.h"

#include "platform/ui/list_format.h"

namespace gig::system {

ColouredRowsBrowse::ColouredRowsBrowse(platform::WindowManager &window, int listControl, platform::View &view,
                                       platform::RelationManager &primary)
    : BrowseManager(window, listControl, view, primary)
{
    // Reads the list's own format, so a list with no column marked coloured makes colourRow change
    // nothing.
    for (const platform::ListColumn &column : list()->format().columns) {
        if (column.coloured)
            m_colouredFields.push_back(column.fieldNo);
    }
}

void ColouredRowsBrowse::colourRow(platform::QueueRow &row, qint32 text, qint32 background, qint32 selectedText,
                                   qint32 selectedBackground) const
{
    for (const int field : m_colouredFields)
        row.setColours(field, text, background, selectedText, selectedBackground);
}

} // namespace gig::system
