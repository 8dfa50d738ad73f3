#pragma once

#include <QString>

namespace gig::system {

// The options the Send To dialog gives a file exporter (the printed list passes none).
struct SendToOptions {
    QString header;
    QString startColumn; // Excel: the column letters of the first cell
    int startRow = 0;    // Excel: the row of the first cell
    QString templateFile; // Excel: the workbook to start from
    bool suppressGreenBar = false;
    bool toClipboard = false;
    QString delimiter;
};

} // namespace gig::system
