#pragma once

class QWidget;

namespace gig::platform {

// Lets an entry (QLineEdit) or a text box (QPlainTextEdit) hold at most `maxChars` characters:
// typing or pasting beyond that is refused, as a fixed-width field cannot keep it. Other widgets
// are left alone.
void limitInput(QWidget *widget, int maxChars);

} // namespace gig::platform
