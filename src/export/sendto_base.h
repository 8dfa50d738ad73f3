#pragma once

#include "export/sendto_list.h"
#include "export/sendto_options.h"

#include "platform/core/picture.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class QLabel;
class QProgressBar;

namespace gig::system {

// The base of every exporter. Init reads the list box into a model of its columns, groups,
// lines, styles and icons; the writers then only produce output: the header and detail grids
// here turn the list's layout into a sequence of cells (WriteColumn) and row ends, the same for
// every writer. The records come from a SendToRows, one queue row at a time.
//
// Widths and x offsets are in the list's width units (dialog units). Colours are colour
// references (0x00BBGGRR, -1 none).
class SendToBase {
public:
    static constexpr int MaxColumns = 100;
    static constexpr int MaxStyles = 255;

    struct Column {
        bool exists = false;
        int width = 0;
        bool rightBorder = false;
        bool lastOnLine = false;
        int runningWidth = 0; // x offset within the format
        QString header;
        QString headerAlign;  // "left", "center" or "right"
        bool headerLeft = false, headerRight = false, headerCenter = false, headerDecimal = false;
        int headerOffset = 0;
        int headerControl = 0; // the printed list's
        QString align;
        bool underline = false;
        QString picture;
        int groupNo = 0;
        int fieldNo = 0;
        bool left = false, right = false, center = false, decimal = false;
        int offset = 0;
        bool color = false;
        int icon = 0; // the queue field of the icon number; 0 = no icon
        bool iconTransparent = false;
        bool cellStyle = false;
        int colStyle = 0;
        int styleField = 0;
        int detailControl = 0, iconControl = 0; // the printed list's
        QString detailText;
        int runningColumn = 0, runningRow = 0; // grid column and row within one record
        bool tree = false;
        bool forceText = false;
    };
    struct Group {
        QString header;
        QString headerAlign;
        bool headerLeft = false, headerRight = false, headerCenter = false, headerDecimal = false;
        int headerOffset = 0;
        int headerControl = 0;
        bool exists = false;
        int columns = 0; // visible columns of its widest line
        int width = 0;   // width of its widest line
        int rows = 0;    // lines
    };
    struct Style {
        QString fontName;
        int fontSize = 0, fontStyle = 0, charSet = 0;
        qint32 colorFg = 0, colorBg = 0;
        QString picture;
        bool exists = false;
    };
    struct Icon {
        QString iconName;
        bool exists = false;
    };

    SendToBase();
    virtual ~SendToBase();
    SendToBase(const SendToBase &) = delete;
    SendToBase &operator=(const SendToBase &) = delete;

    // The skeleton, in the order the driver calls it.
    virtual void displayProgress(int &progress, QProgressBar *thermometer, QLabel *text);
    virtual void init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options);
    // 0 with the next record in row(); 5 at the end of the records (and back before the first).
    // Records that cannot all be read end early: the user is told, and readFailed() says so.
    virtual int next();
    virtual void loadListBoxProperties();
    virtual void loadStyles();
    virtual void loadIcons();
    // Opens the written file when preview is set.
    virtual void run();
    // Tells the user what went wrong, under the caption "Send To"; "|" in the text breaks a line.
    virtual void showError(const QString &text);
    virtual qint32 fontColor(int column);
    virtual qint32 fontBackGroundColor(int column);
    virtual QString fontName(int column);
    virtual int fontStyle(int column);
    virtual int fontSize(int column);
    virtual int fontCharSet(int column);
    virtual void kill();
    // Ends the output keeping none of it: no file is put under its name (an older one stays as
    // it was), nothing goes to the clipboard, nothing is previewed.
    virtual void discard();
    virtual void open();
    virtual void createHeader();
    // One cell: `blank` is a filler (text and alignment empty, column 0 when it belongs to no
    // column); span 0 and 1 both cover one output column.
    virtual void writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                             bool header);
    virtual void endHeaderRow();
    virtual void endDetailRow();
    virtual void setDetail();
    virtual QString getFontStyle(int style);
    virtual void trace(const QString &text);
    virtual int cellStyle(int column);
    virtual qint32 colorEquate(qint32 colour);
    virtual int oldNoOfColumns();
    virtual qint64 noOfRows();
    virtual int getProgress();

    // Whether there is somewhere to write to: the driver stops when there is not.
    virtual bool hasOutput() const { return opened || writeToClipboard; }

    // The current record and the records walked.
    const platform::QueueRow &row() const { return m_row; }
    qint64 records() const { return m_records; }
    bool readFailed() const { return m_readFailed; }
    // The output could not be written whole: the user has been told, and it is neither
    // previewed nor sent on.
    bool writeFailed() const { return m_writeFailed; }
    // A cell's text: its queue field through its column's picture, without trailing blanks.
    QString cellText(int column) const;

    // The list model (read by init).
    int control = 0;
    int totalWidth = 0;
    int linesPerDetail = 0;
    int greenBar = 0; // 0 or 1 while shading alternates, 2 when it is suppressed
    QString listFontName;
    int listFontSize = 0;
    int listFontStyle = 0;
    qint32 fontColorFg = 0;
    qint32 fontColorBg = 0;
    int listFontCharSet = 0;
    std::array<Style, MaxStyles + 1> styles{};  // styles[1..255]
    std::array<Icon, MaxStyles + 1> icons{};    // icons[1..255]
    std::array<Column, MaxColumns + 2> clm{};   // clm[1..101]
    std::array<Group, MaxColumns + 1> grp{};    // grp[1..100]
    int noOfColumns = 0;
    int lastColumn = 0;
    bool inOneRow = false;
    int maxCols = 0;
    int runningColumns = 0;
    int runningRows = 0;
    int headerRows = 0;
    qint32 forceColorFg = -1;
    int maxBrightness = 0;
    bool suppressListBackground = false;

    // The run state.
    QString header;
    qint64 recIndex = 0;
    int progressValue = -1;
    int preview = 0;
    QString previewProgram;
    QString fileName;
    bool opened = false;
    QString progressText;
    QString styleFile;
    bool noColumnHeadings = false;
    bool debugOutput = false;
    bool writeToClipboard = false;
    bool preserveDateData = false;
    bool noComInit = false;

protected:
    // Exporters that the dialog creates for each export start with every member 0.
    void startBlank();
    // Tells the user that the output could not be written (as showError) and marks it failed.
    void showWriteError(const QString &text);
    // Tracing switches beyond /STDebug (see sendto_trace.h).
    bool traceSetDetail() const { return m_traceSetDetail; }
    bool traceProcedures() const { return m_traceProcedures; }

private:
    // The style in force for a cell's font: the record's (per-cell) or the column's; 0 = none.
    int styleInForce(int column, bool &perCell) const;
    qint32 cellColour(int column, bool background);
    // The grid of a column's next slot.
    int nextGroup(int slot) const;

    SendToRows *m_rows = nullptr;
    ListBoxProperties m_list;
    std::vector<platform::Picture> m_pictures; // per slot
    int m_lastDetailSlot = 0;                  // found once: setDetail runs for every record
    platform::QueueRow m_row;
    qint64 m_records = 0;
    bool m_readFailed = false;
    bool m_writeFailed = false;
    bool m_traceProcedures = false;
    bool m_traceSetDetail = false;
    bool m_traceColors = false;
};

} // namespace gig::system
