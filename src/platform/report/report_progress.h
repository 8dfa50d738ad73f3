#pragma once

#include "platform/threads/yield_pacer.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace gig::platform {

// The progress window of a report run, with its Cancel button: what the run is at (records
// read, pages written or printed) and a bar. It opens once `hideSeconds` have passed since the
// object was made (0: at once, and the other windows get a turn to show it), and closes with
// the object. Each step lets the other windows of the program run when it is time to, so they
// stay live and Cancel (or Esc) can be pressed; from then on every step answers false, and the
// run stops at its next page or record.
class ReportProgress {
public:
    static inline const QString Title = QStringLiteral("Report Progress");

    ReportProgress(const QString &reportName, int hideSeconds);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    // `expected` 0: not known.
    bool recordRead(qint64 done, qint64 expected);
    bool pageWritten(int done, int pages);
    bool pagePrinted(int done, int pages);
    bool cancelled() const { return m_cancelled; }
    // Closes the window before the object goes (to tell the user how the run ended); later steps
    // do not open it again.
    void close();

private:
    class Window;
    enum Phase { Reading, Writing, Printing };
    bool step(Phase phase, qint64 done, qint64 total);

    QString m_reportName;
    qint64 m_hideMs;
    QElapsedTimer m_sinceStart;
    YieldPacer m_pacer;
    std::unique_ptr<Window> m_window;
    bool m_cancelled = false;
    bool m_closed = false;
};

} // namespace gig::platform
