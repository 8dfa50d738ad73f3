#pragma once

#include <QStringView>

#include <utility>

class QWidget;

namespace gig::platform {

// Lets an entry (QLineEdit) or a text box (TextBox) hold at most `maxChars` characters: typing
// or pasting beyond that is refused, as a fixed-width field cannot keep it, and a character is
// taken whole or not at all. Other widgets are left alone.
void limitInput(QWidget *widget, int maxChars);

// What to take out of `text` so that it holds at most `maxChars`: [first, second). That is what
// went in last, just before `cursor`, in whole characters; with the cursor before the overflow
// (a text set as a whole), its end.
std::pair<qsizetype, qsizetype> overflowOf(QStringView text, qsizetype cursor, qsizetype maxChars);

} // namespace gig::platform
