#pragma once

#include "export/sendto_list.h"

#include <QString>
#include <QtGlobal>

namespace gig::system {

// What a browse hands the Send To dialog beside its rows.
struct LocSendTo {
    enum Option : int {
        NoComInit = 1,         // the office writers must not initialise the component layer
        NoGreenBarOption = 2,  // shading is always suppressed and its check box never shown
    };
    int version = 2;
    int listControl = 0;
    QString header; // the browse's title: the output's heading, the default file name, the subject
    quintptr callingModule = 0;
    int options = 0;
};

// The dialog's choices, remembered in the "LastSendTo" section of the settings file.
struct LocSt {
    int sendToWhat = 0;
    int fileFormat = 3;
    QString printer;
    QString fileName;
    QString email;
    int preview = 0;
    bool configure = false;
    bool configureFtp = false;
    QString startColumn;
    int startRow = 0;
    QString templateFile;
    bool suppressGreenBar = false;
    int pagesOption = 0; // 0 calculate automatically, 1 fixed
    int pagesWide = 1;
    QString delimiter = QStringLiteral(",");
    bool preserveDateData = false;
    bool suppressColumnHeaders = false;
};

// The "Send To...." dialog: the user picks a target and a format; Start writes the choices to
// the settings, closes the dialog and sends the rows (printer, file, e-mail, FTP or clipboard).
// Cancel writes nothing. Runs modal on the calling browse's thread; leaves RequestCompleted or
// RequestCancelled in LastResponse.
void SendTo_Window(SendToRows &rows, const ListBoxProperties &list, const LocSendTo &loc);

// The name the dialog proposes: the remembered name's folder (the documents folder, or the home
// folder without one, when none is remembered), the title with every character but letters, digits, blanks and "-" made a
// blank ("SendToOutput" when it is blank), and the format's extension.
QString sendToDefaultFileName(const QString &remembered, const QString &header, int format);
// The name with the text after its last "." replaced by the format's extension, when it has a
// "." after its last folder separator.
QString sendToSwapExtension(const QString &fileName, int format);

} // namespace gig::system
