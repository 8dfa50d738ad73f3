#include "platform/ui/locator.h"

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
        return typed.left(1);
    case Kind::Incremental:
        if (backspace) {
            if (m_text.isEmpty())
                return std::nullopt;
            m_text.chop(1);
        } else {
            m_text = (m_text + typed).left(MaxText);
        }
        return m_text;
    }
    return std::nullopt;
}

} // namespace gig::platform
