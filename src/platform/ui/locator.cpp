/*
 * Turns each typed key into the text a browse list should look for, and keeps the incremental
 * search text from one call to the next.
 */
#include "platform/ui/locator.h"

#include "platform/core/text.h"

namespace gig::platform {

std::optional<QString> Locator::take(const QString &typed)
{
    const bool backspace = typed == QStringLiteral("\b");
    switch (m_kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Step:
        if (backspace || typed.isEmpty())
            return std::nullopt;
        // The first character, both halves of a pair.
        return typed.first(typed.size() > 1 && typed.front().isHighSurrogate() ? 2 : 1);
    case Kind::Incremental:
        if (backspace) {
            // Backspace on an empty text answers nothing, so the list stays where it is.
            if (m_text.isEmpty())
                return std::nullopt;
            m_text.truncate(wholeCharCut(m_text, m_text.size() - 1));
        } else {
            m_text = fitToWidth(m_text + typed, MaxText);
        }
        // Both branches answer the whole search text, not just the key typed.
        return m_text;
    }
    return std::nullopt;
}

} // namespace gig::platform
