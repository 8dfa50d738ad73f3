#include "platform/ui/input_limit.h"

#include "platform/core/text.h"
#include "platform/ui/text_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace gig::platform {

namespace {

// The entry's own length limit would cut a paste at any UTF-16 unit, halves of a character
// included; it is left one unit above the limit, so that this cut, which sees where the
// character at the limit begins, makes the last one.
class EntryLimit final : public QValidator {
public:
    EntryLimit(QLineEdit *entry, int maxChars) : QValidator(entry), m_inner(entry->validator()), m_maxChars(maxChars)
    {
    }

    State validate(QString &text, int &pos) const override
    {
        const auto [from, to] = overflowOf(text, pos, m_maxChars);
        if (to > from) {
            text.remove(from, to - from);
            pos = int(pos > to ? pos - (to - from) : std::min<qsizetype>(pos, from));
        }
        return m_inner ? m_inner->validate(text, pos) : Acceptable;
    }

    void fixup(QString &text) const override
    {
        if (m_inner)
            m_inner->fixup(text);
    }

private:
    QPointer<const QValidator> m_inner; // what the entry takes besides (a number's characters)
    int m_maxChars;
};

// QLineEdit's own ceiling.
constexpr int kLongestEntry = 32767;

} // namespace

std::pair<qsizetype, qsizetype> overflowOf(QStringView text, qsizetype cursor, qsizetype maxChars)
{
    const qsizetype excess = text.size() - maxChars;
    if (excess <= 0)
        return {cursor, cursor};
    if (cursor < excess || cursor > text.size())
        return {wholeCharCut(text, maxChars), text.size()};
    return {wholeCharCut(text, cursor - excess), cursor};
}

void limitInput(QWidget *widget, int maxChars)
{
    if (maxChars <= 0)
        return;
    if (auto *entry = qobject_cast<QLineEdit *>(widget)) {
        maxChars = std::min(maxChars, kLongestEntry - 1);
        entry->setValidator(new EntryLimit(entry, maxChars));
        entry->setMaxLength(maxChars + 1);
        return;
    }
    if (auto *box = qobject_cast<TextBox *>(widget))
        box->setMaxChars(maxChars);
}

} // namespace gig::platform
