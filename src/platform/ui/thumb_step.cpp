/*
 * Maps a value to a scroll position from 0 to 100 and back. The string kind uses the index of the
 * value's first character in a sorted alphabet. The numeric kind uses the value's share of the
 * range given to setRange, which it needs before it can place anything.
 */
#include "platform/ui/thumb_step.h"

#include "platform/core/text.h"

#include <algorithm>

namespace gig::platform {

namespace {
constexpr int kThumbMaximum = 100;
}

ThumbStep::ThumbStep(Kind kind, bool caseBlind)
    : m_kind(kind)
{
    if (kind != Kind::String)
        return;
    // Blank, digits, upper-case and then lower-case letters come in ascending code order, which
    // lower_bound below relies on.
    m_alphabet = QStringLiteral(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (!caseBlind)
        m_alphabet += QStringLiteral("abcdefghijklmnopqrstuvwxyz");
}

void ThumbStep::setRange(const Value &low, const Value &high)
{
    m_low = low.toDecimal();
    m_high = high.toDecimal();
    m_hasRange = m_low.isValid() && m_high.isValid();
}

int ThumbStep::thumbOf(const Value &value) const
{
    if (m_kind == Kind::String) {
        const QString text = value.toString();
        // An empty text counts as a blank, so it goes to thumb 0.
        const QChar first = text.isEmpty() ? QChar(u' ') : text.at(0);
        const QChar key = m_alphabet.contains(first) ? first : upperLatin1(first);
        // A character outside the alphabet stands where it would sort among its characters.
        const auto at = std::lower_bound(m_alphabet.cbegin(), m_alphabet.cend(), key);
        const int index = std::clamp(int(at - m_alphabet.cbegin()), 0, int(m_alphabet.size()) - 1);
        // The case-blind alphabet has 37 characters, so 'A' at index 11 gives 11 * 100 / 36 = 30.
        return index * kThumbMaximum / (int(m_alphabet.size()) - 1);
    }
    // Without a range, or with an empty one, this would divide by zero, so every value sits at 0.
    if (!m_hasRange || !(m_high > m_low))
        return 0;
    const Decimal share = (value.toDecimal() - m_low).divided(m_high - m_low, 4);
    if (!share.isValid())
        return 0;
    return std::clamp(int((share * Decimal::fromInteger(kThumbMaximum)).rounded(0).toInteger()), 0,
                      kThumbMaximum);
}

Value ThumbStep::valueAt(int thumb) const
{
    thumb = std::clamp(thumb, 0, kThumbMaximum);
    if (m_kind == Kind::String) {
        const int index = thumb * (int(m_alphabet.size()) - 1) / kThumbMaximum;
        // Index 0 is the blank, which is returned as an empty string.
        return index == 0 ? QString() : QString(m_alphabet.at(index));
    }
    if (!m_hasRange)
        return qint64(0);
    const Decimal span = m_high - m_low;
    // With low 10 and high 30, thumb 25 gives 10 + 20 * 25 / 100 = 15, at low's scale.
    return m_low + (span * Decimal::fromInteger(thumb)).divided(Decimal::fromInteger(kThumbMaximum), m_low.scale());
}

} // namespace gig::platform
