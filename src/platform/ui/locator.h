#pragma once

#include <QString>

#include <optional>

namespace gig::platform {

// What typing in a browse list looks for, without an entry control.
//   Step:        each printable character on its own: the first row at or after it.
//   Incremental: characters and spaces add to a search text of at most 39 characters,
//                Backspace ("\b") takes the last one off; the first row at or after the text.
// The text is used as typed; the view's order compares it case-blind when its key is.
class Locator {
public:
    enum class Kind { None, Step, Incremental };
    static constexpr int MaxText = 39;

    Locator() = default;
    explicit Locator(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    // The text to look for after `typed`; nothing when the list should not move.
    std::optional<QString> take(const QString &typed);
    const QString &text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    Kind m_kind = Kind::None;
    QString m_text;
};

} // namespace gig::platform
