#pragma once

#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/report/record_source.h"

#include <QString>

#include <memory>
#include <optional>

namespace gig::platform {
class FileManager;
}

namespace gig::system {

// Feeds a report run the records of one table through a view in the report's order and through
// its filter, in one ordered pass over the records as they stand when the run starts, and keeps
// the current and the previous record for the group footers.
//
// A filter that starts with "=" is an expression whose value is the filter: it is evaluated
// once, when the data opens, over the names the report procedure bound (so a prompt in it asks
// once). When that fails the user is told why and the filter lets no record through. An order or
// filter the view does not take stops the run with its error text, which names it: nothing is
// printed. When no record passes, the user is told so, under the report's name.
class TableReport : public platform::RecordSource {
public:
    explicit TableReport(platform::FileManager &file);
    ~TableReport() override;

    QString reportName;
    QString filter;
    QString order;

    bool open(QString *errorText) override;
    bool next() override;
    QString readFailure() const override;
    void close() override;
    void saveBuffer() override;
    void restoreBuffer() override;
    void restorePrevious() override;
    qint64 expectedRecords() const override { return m_expected; }

    qint64 recordCounter() const { return m_counter; }
    // The filter the view was given (after working out an "=" expression).
    const QString &appliedFilter() const { return m_applied; }

private:
    platform::FileManager &m_file;
    std::unique_ptr<platform::View> m_view;
    platform::Record m_current;
    platform::Record m_previous;
    QString m_applied;
    qint64 m_counter = 0;
    qint64 m_expected = 0;
};

// A message box of a report run: question icon, one OK button.
void reportMessage(const QString &text, const QString &caption);

} // namespace gig::system
