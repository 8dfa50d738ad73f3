// Formats and deformats a million values through a mix of the system's pictures and prints the
// rate of each direction.
#include "platform/core/date.h"
#include "platform/core/picture.h"

#include <QStringList>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace gig::platform;

namespace {

// Number of samples, shared by the setup, the format loop and the deformat loop.
constexpr int Count = 1000000;

// A picture together with a value of the kind that picture expects.
struct Sample {
    Picture picture;
    Value value;
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    // Sample i uses pictures[i % 10], so each picture formats a tenth of the values.
    const Picture pictures[] = {Picture(u"@n$10.2"), Picture(u"@n$-10.2"), Picture(u"@N12"),
                                Picture(u"@n-14"),   Picture(u"@d17"),     Picture(u"@D4"),
                                Picture(u"@T3"),     Picture(u"@s40"),     Picture(u"@n-10.3"),
                                Picture(u"@D17b")};
    constexpr int PictureCount = int(std::size(pictures));
    std::vector<Sample> samples;
    samples.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const Picture &picture = pictures[i % PictureCount];
        Value value;
        // The picture's kind chooses the value type; every picture not of date, time or string
        // kind gets a decimal.
        switch (picture.kind()) {
        case Picture::Kind::Date:
            value = Value(dateSerial(2026, 1, 1) + i % 3650);
            break;
        case Picture::Kind::Time:
            // Stepping by 7919 spreads the times across the clock's range, and the + 1 keeps each
            // value between 1 and LastClockValue, never 0.
            value = Value(qint64(i) * 7919 % LastClockValue + 1);
            break;
        case Picture::Kind::String:
            value = Value(QStringLiteral("Town Hall %1").arg(i));
            break;
        default:
            // For i = 1 this is 7919 - 500000 = -492081, so the scaled values run from -500000 to
            // 9499999 and include negatives for the signed pictures.
            value = Value(Decimal::fromScaled(qint64(i) * 7919 % 10000000 - 500000, 2));
            break;
        }
        samples.push_back({picture, value});
    }

    // The formatted texts are kept so that the second loop deformats exactly what format produced.
    QStringList shown;
    shown.reserve(Count);
    auto start = std::chrono::steady_clock::now();
    for (const Sample &s : samples)
        shown.append(s.picture.format(s.value));
    const double formatSeconds = seconds(start);

    qsizetype check = 0;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < Count; ++i)
        check += samples[i].picture.deformat(shown[i]).isBlankOrZero() ? 1 : 0;
    const double deformatSeconds = seconds(start);

    std::printf("format:   %.0f values per second (%d values, %d pictures)\n", Count / formatSeconds,
                Count, PictureCount);
    std::printf("deformat: %.0f values per second (%lld blank or zero)\n", Count / deformatSeconds,
                static_cast<long long>(check));
    return 0;
}
