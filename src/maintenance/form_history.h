#pragma once

#include "platform/data/table_def.h"
#include "platform/ui/form_window.h"
#include "platform/ui/window_decl.h"

#include <vector>

namespace gig::system {

// The history fields of a form whose every field control recalls its field with Ctrl+H: one
// per control that shows a field of `table`, in control order.
std::vector<platform::HistoryField> historyFields(const platform::WindowDecl &decl, const platform::TableDef &table);

} // namespace gig::system
