#pragma once

#include "platform/ui/browse_manager.h"

#include <vector>

namespace gig::system {

// A browse manager for browses that colour whole rows by a rule of their own: their
// setQueueRecord fills the row, then gives every coloured column of the list the same colours.
class ColouredRowsBrowse : public platform::BrowseManager {
public:
    ColouredRowsBrowse(platform::WindowManager &window, int listControl, platform::View &view,
                       platform::RelationManager &primary);

protected:
    // Text, background, selected text and selected background (-1: the list's default).
    void colourRow(platform::QueueRow &row, qint32 text, qint32 background, qint32 selectedText,
                   qint32 selectedBackground) const;

private:
    std::vector<int> m_colouredFields; // the data field of each coloured column
};

} // namespace gig::system
