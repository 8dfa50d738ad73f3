/*
 * Caps a plain-text editor at m_maxChars characters (0 or less: no cap). Pasted or dropped text is
 * cut to the room the unselected text leaves before it goes in. Any other change that passes the
 * cap is cut back afterwards, on textChanged.
 */
#include "platform/ui/text_box.h"

#include "platform/core/text.h"
#include "platform/ui/input_limit.h"

#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace gig::platform {

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::dropOverflow);
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (m_maxChars <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QTextCursor cursor = textCursor();
    // characterCount includes the closing paragraph separator, hence the 1. The selection gets
    // replaced, so it frees room: with 10 allowed, 8 held and 3 selected, kept is 5 and room is 5.
    const qsizetype kept = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    const qsizetype room = std::max<qsizetype>(0, m_maxChars - kept);
    const QString text = source->text();
    if (text.size() <= room) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData fitting;
    fitting.setText(fitToWidth(text, int(room)));
    QPlainTextEdit::insertFromMimeData(&fitting);
}

void TextBox::dropOverflow()
{
    if (m_maxChars <= 0 || document()->characterCount() - 1 <= m_maxChars)
        return;
    QTextCursor cursor = textCursor();
    const auto [from, to] = overflowOf(toPlainText(), cursor.position(), m_maxChars);
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    // The removal fires textChanged again, which comes back here.
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

} // namespace gig::platform
