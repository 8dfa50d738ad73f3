#pragma once

#include "browsetools/mass_update_class.h"

#include <memory>

namespace gig::system {

// The progress window of a mass update: a bar from 0 to the records the browse shows, moved on
// after each record read. A refused record asks the user to skip it, to skip it and every
// further refused record, or to stop the run; a run that was stopped, could not go on, skipped
// records or passed records over tells the user how many records were read, changed and kept,
// skipped and passed over.
class MassUpdateProgressWindow : public MassUpdateProgress {
public:
    explicit MassUpdateProgressWindow(const MassUpdateClass &update);
    ~MassUpdateProgressWindow() override;

    void started(qint64 total) override;
    void advanced(qint64 read) override;
    MassUpdateRefusal answerRefusal(const QString &errorText) override;
    void finished(const MassUpdateOutcome &outcome) override;

private:
    class Window;
    const MassUpdateClass &m_update;
    std::unique_ptr<Window> m_window;
};

} // namespace gig::system
