#pragma once

#include <QString>
#include <QtGlobal>

namespace gig::platform {

// Where a report run reads its records. Expressions of the report read the record buffer the
// source fills (through the names bound for the run), so the source decides what a field is.
//
// The renderer calls, per record: next(), then saveBuffer(). When a group ends it calls
// restorePrevious() before printing the group footers, so that they see the group's last
// record, and restoreBuffer() afterwards; after the last record it calls restoreBuffer() before
// the last footers and the summary.
class RecordSource {
public:
    virtual ~RecordSource() = default;

    // False, with *errorText, when the records cannot be read; the run then prints nothing.
    virtual bool open(QString *errorText) = 0;
    // Reads the next record into the record buffer; false at the end, or when a read failed.
    virtual bool next() = 0;
    // After next() answered false: why the records could not all be read; empty at their end.
    virtual QString readFailure() const { return {}; }
    virtual void close() = 0;

    // previous := current, then current := the record buffer.
    virtual void saveBuffer() = 0;
    // The record buffer := current.
    virtual void restoreBuffer() = 0;
    // The record buffer := previous.
    virtual void restorePrevious() = 0;

    // How many records a run will read, for progress; 0 when not known.
    virtual qint64 expectedRecords() const { return 0; }
};

} // namespace gig::platform
