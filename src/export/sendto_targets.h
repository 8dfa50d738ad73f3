#pragma once

#include "export/sendto_base.h"

#include <QString>

#include <functional>
#include <memory>

namespace gig::system {

// Where the Send To dialog sends a list (LOCST:SENDTOWHAT) and the format it writes
// (LOCST:FILEFORMAT).
enum SendToWhat : int { SendToNone = 0, SendToPrinterTarget = 1, SendToFileTarget, SendToEmailTarget,
                        SendToFtpTarget, SendToClipboardTarget };
enum FileFormat : int { FormatText = 1, FormatPdf, FormatHtml, FormatExcel, FormatWord, FormatCsv, FormatXml };

// One document format: the extension its files take ("htm"; empty: the writer chooses it and
// the name keeps only its final dot), the save dialog's filter, and the exporter it is written
// with (empty while no writer is built: the dialog shows the format greyed).
struct SendToFormat {
    int format = 0;
    const char *extension = "";
    const char *filter = "";
    std::function<std::unique_ptr<SendToBase>()> create;
};

// Every format, plain text (which has no radio button) included.
const std::vector<SendToFormat> &sendToFormats();
const SendToFormat *sendToFormat(int format);

// A transfer target's hand-over: the written file. The target answers true once it delivered
// the file: the dialog then deletes it. On false the file is kept where it is (the target says
// where in its own message).
struct SendToTransfer {
    bool configure = false;  // always show the server settings window first
    QString fileName;        // the written file; its name part is the name the peer must see
    QString header;          // the browse's title (the e-mail's subject)
    QString address;         // the e-mail's recipient
};

// The procedures behind the e-mail, FTP and printer targets; an empty one leaves its target
// greyed. Filled in sendto_targets.cpp.
struct SendToTargets {
    std::function<bool(const SendToTransfer &)> email;
    std::function<bool(const SendToTransfer &)> ftp;
    // (queue, list, preview, suppress green bar, pages wide (0 = automatic), header)
    std::function<void(SendToRows &, const ListBoxProperties &, int, bool, int, const QString &)> printer;
};
SendToTargets &sendToTargets();

} // namespace gig::system
