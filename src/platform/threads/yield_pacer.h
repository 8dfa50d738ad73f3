#pragma once

#include <QElapsedTimer>

namespace gig::platform {

// For long loops on a logical thread (exports, mass updates, reports): call tick() once per
// record; it yields to the main loop only when the interval has passed since the last yield,
// so that windows repaint and other threads stay live without slowing the loop down.
class YieldPacer {
public:
    explicit YieldPacer(int intervalMs = 10);

    // Yields when due; answers whether it did.
    bool tick();
    // Whether the next tick() yields: what the other windows should see is brought up to date
    // just before.
    bool isDue() const { return m_sinceYield.elapsed() >= m_intervalMs; }

private:
    QElapsedTimer m_sinceYield;
    int m_intervalMs;
};

} // namespace gig::platform
