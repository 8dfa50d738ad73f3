#pragma once

#include "export/sendto_base.h"

namespace gig::system {

// Drives one exporter over its records: Init opens the output and writes the header rows, Next
// fetches each record and shows progress, Kill ends the output and previews it (when it was
// written whole), or discards it when the records could not all be read.
class SendToFile {
public:
    virtual ~SendToFile() = default;

    // 0, or 2 when the exporter opened no output (it has already said why).
    virtual int init(SendToBase &exporter, const QString &fileName, SendToRows &rows, const ListBoxProperties &list,
                     int preview, const SendToOptions &options);
    // 0 with a record ready for SetDetail; the exporter's own answer (5) at the end.
    virtual int next(qint64 &recordsDone, int &progress, QProgressBar *thermometer, QLabel *text);
    virtual void kill();

    SendToBase *sendToClass = nullptr;
    bool noColumnHeadings = false;
};

// Runs an exporter over every record with the "Processing Records" progress window and its
// Cancel button; leaves RequestCompleted or RequestCancelled in LastResponse, cancelled too when
// the records could not all be read or the output not written whole. What was written before a
// Cancel is still ended (closed, saved, previewed); records that could not all be read leave no
// output at all.
void SendTo_File(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, int preview,
                 const QString &fileName, const SendToOptions &options);

} // namespace gig::system
