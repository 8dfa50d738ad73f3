#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace gig::test {

// The longest the main loop went without a turn (every window unanswered) since start(): a
// timer of the main loop notes the time between its ticks.
class FreezeWatch {
public:
    FreezeWatch()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, double(m_sinceTurn.nsecsElapsed()) / 1e6);
            m_sinceTurn.restart();
        });
        m_sinceTurn.start();
        m_timer.start();
    }
    void start()
    {
        m_longest = 0;
        m_sinceTurn.restart();
    }
    double longestMs() const { return std::max(m_longest, double(m_sinceTurn.nsecsElapsed()) / 1e6); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTurn;
    double m_longest = 0;
};

} // namespace gig::test
