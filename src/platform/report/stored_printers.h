#pragma once

#include "platform/settings/settings_manager.h"

#include <QString>

class QPrinter;

namespace gig::platform {

// The printers stored for reports: one settings file in the report folder (it does not end in
// the report extension, so listings never show it), a section per report file name.
class StoredPrinters {
public:
    static inline const QString FileName = QStringLiteral("printers.ini");
    // Its bound: room for 1024 reports, each a section named by the report's file name (at most
    // 255 bytes) holding the printer's name and four short values, within 1 KiB.
    static constexpr qint64 MaxFileBytes = qint64(1024) /* reports */ * 1024 /* bytes */;

    explicit StoredPrinters(const QString &reportFolder);

    // The printer stored for the report file, empty when none (or when what is stored is longer
    // than a printer's name can be).
    QString printerName(const QString &reportFileName) const;
    // Stores the printer's name, paper, orientation, copies and colour mode for the report;
    // false when it could not be written.
    bool store(const QString &reportFileName, const QPrinter &printer);
    // Points `printer` at the stored printer with its stored settings; false when the report
    // has no stored printer.
    bool apply(const QString &reportFileName, QPrinter *printer) const;
    bool drop(const QString &reportFileName);

private:
    SettingsManager m_settings;
};

} // namespace gig::platform
