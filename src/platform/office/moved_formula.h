#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace gig::platform {

// A sheet formula (as a cell stores it, A1 references, no leading "=") as it reads when filled
// `rows` down and `columns` right of the cell that holds it: the relative row and column parts
// of its cell, whole-column and whole-row references move, the parts anchored with "$" stay.
// Strings, function names, defined names, sheet names, error values and table references are
// kept as they are; references on other sheets move the same way.
//
// No answer when the formula cannot be read safely (an unclosed string, quote or bracket) or a
// reference would move off the sheet.
std::optional<QString> movedFormula(QStringView formula, int rows, int columns);

} // namespace gig::platform
