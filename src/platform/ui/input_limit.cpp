#include "platform/ui/input_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace gig::platform {

void limitInput(QWidget *widget, int maxChars)
{
    if (maxChars <= 0)
        return;
    if (auto *entry = qobject_cast<QLineEdit *>(widget)) {
        entry->setMaxLength(maxChars);
        return;
    }
    auto *box = qobject_cast<QPlainTextEdit *>(widget);
    if (!box)
        return;
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxChars] {
        const QString text = box->toPlainText();
        if (text.size() <= maxChars)
            return;
        // Drop what was just typed or pasted past the limit, where the cursor is.
        QTextCursor cursor = box->textCursor();
        const int excess = int(text.size()) - maxChars;
        const int end = cursor.position();
        const int start = qMax(0, end - excess);
        cursor.setPosition(start);
        cursor.setPosition(start + excess, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        box->setTextCursor(cursor);
    });
}

} // namespace gig::platform
