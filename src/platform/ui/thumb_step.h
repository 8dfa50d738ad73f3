#pragma once

#include "platform/core/value.h"

#include <QString>

namespace gig::platform {

// Places a browse's scroll thumb (0 to 100) over the leading value of its order, and tells the
// value a thumb position stands for.
//   String:  over an alphabet of a blank, the digits and the letters (lower-case letters too
//            when the order is case-sensitive); a text stands where its first character falls.
//   Numeric: over the range from the order's first value to its last (numbers and dates).
class ThumbStep {
public:
    enum class Kind { String, Numeric };

    ThumbStep() = default;
    ThumbStep(Kind kind, bool caseBlind);

    Kind kind() const { return m_kind; }
    // Numeric steps need the order's range before they can place anything.
    bool needsRange() const { return m_kind == Kind::Numeric && !m_hasRange; }
    void setRange(const Value &low, const Value &high);

    int thumbOf(const Value &value) const;
    Value valueAt(int thumb) const;

private:
    Kind m_kind = Kind::String;
    QString m_alphabet;
    Decimal m_low;
    Decimal m_high;
    bool m_hasRange = false;
};

} // namespace gig::platform
