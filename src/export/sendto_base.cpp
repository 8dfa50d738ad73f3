/*
 * Lays a list box's columns out for export and walks its rows, writing header and detail cells
 * through overridable hooks. init reads the list's columns, groups, styles and icons into the
 * 1-based arrays clm, grp, styles and icons, and works out running widths, columns and rows. It
 * also keeps a pointer to the caller's rows, which must outlive its use. next then fills m_row one
 * record at a time; createHeader, setDetail and the font and colour queries read that row.
 * writeColumn, endHeaderRow, open, kill and discard do nothing in this class, and endDetailRow
 * only calls endHeaderRow.
 */
#include "export/sendto_base.h"

#include "export/sendto_trace.h"

#include "platform/core/text.h"
#include "platform/errors/error_manager.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>

namespace gig::system {

using platform::Justify;

namespace {

// The alignment word of a set of justification flags: left, else centre, else right (a decimal
// column reads right).
QString alignWord(bool left, bool center)
{
    // A column with none of the flags set also reads right.
    return left ? QStringLiteral("left") : center ? QStringLiteral("center") : QStringLiteral("right");
}

} // namespace

SendToBase::SendToBase() = default;

SendToBase::~SendToBase() = default;

// With forceColorFg at 0, a later loadStyles replaces a near-white style foreground by 0 while
// greenBar is 0; a value of -1 keeps such colours.
void SendToBase::startBlank()
{
    forceColorFg = 0;
    for (Style &style : styles)
        style.exists = false;
}

void SendToBase::init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *)
{
    // Procedure tracing also turns on debugOutput and colour tracing; set-detail tracing writes
    // only when debugOutput is on as well.
    m_traceProcedures = sendToSwitch(QStringLiteral("/STDebugProcedures"));
    debugOutput = m_traceProcedures || sendToSwitch(QStringLiteral("/STDebug"));
    m_traceSetDetail = sendToSwitch(QStringLiteral("/STDebugSetDetail"));
    m_traceColors = m_traceProcedures || sendToSwitch(QStringLiteral("/STDebugColors"));
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.Init"));
    m_rows = &rows;
    m_list = list;
    control = list.control;
    // A maxCols of 0 takes the full MaxColumns; loadListBoxProperties then clamps any larger
    // value.
    if (maxCols == 0)
        maxCols = MaxColumns;
    // Both arrays are cleared before the layout is rebuilt. Slot 0 stays empty, so clm[i - 1] for
    // the first column reads a blank column.
    clm.fill(Column{});
    grp.fill(Group{});
    m_records = rows.count();
    recIndex = 0;
    m_readFailed = false;
    m_writeFailed = false;
    loadListBoxProperties();
    loadStyles();
    loadIcons();
    // Pictures are indexed by column number, 1 to MaxColumns; absent columns keep a default
    // picture.
    m_pictures.assign(std::size_t(MaxColumns + 2), platform::Picture());
    for (int i = 1; i <= MaxColumns; ++i) {
        if (clm[i].exists)
            m_pictures[std::size_t(i)] = platform::Picture(clm[i].picture);
    }
    // Slots after the last column or line end change nothing in a detail line.
    m_lastDetailSlot = std::min(maxCols, MaxColumns);
    // Example: with maxCols 8, columns 1 to 5 present and 6 to 8 absent without line ends, the
    // slot stops at 5. With no column at all it reaches 0 and setDetail writes no cells.
    while (m_lastDetailSlot > 0 && !clm[m_lastDetailSlot].exists && !clm[m_lastDetailSlot].lastOnLine)
        --m_lastDetailSlot;
}

// The source vector is 0-based, so columns[slot] is the column after clm[slot]. Past the source
// columns or the limit it answers 0, the same as an ungrouped column.
int SendToBase::nextGroup(int slot) const
{
    const int count = std::min(int(m_list.format.columns.size()), std::min(maxCols, MaxColumns));
    if (slot >= count)
        return 0;
    return m_list.format.columns[std::size_t(slot)].group;
}

// Consecutive columns with the same non-zero group number form a group, split into lines where
// lastOnLine is set. Each group's width is its widest line, and its column count is its most
// columns on one line. The method sets each column's running column, row and width, and the totals
// totalWidth, noOfColumns, linesPerDetail, runningRows and headerRows.
void SendToBase::loadListBoxProperties()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.LoadListBoxProperties"));
    maxCols = std::min(maxCols, MaxColumns);
    listFontName = m_list.fontName;
    listFontSize = m_list.fontSize;
    listFontStyle = m_list.fontStyle;
    fontColorFg = m_list.fontColorFg;
    fontColorBg = m_list.fontColorBg;
    listFontCharSet = m_list.fontCharSet;

    const std::vector<platform::ListColumn> &columns = m_list.format.columns;
    const int count = std::min(int(columns.size()), maxCols);
    totalWidth = linesPerDetail = noOfColumns = runningRows = 0;
    runningColumns = headerRows = lastColumn = 0;
    // B counts running columns used before the current group, P the place on the current group
    // line and M the most places on any line of it. R is the line within the group and K the line
    // breaks for linesPerDetail. S and W give the running width, and L, N and C feed bookkeeping
    // and closeGroup.
    int B = 0, P = 0, M = 0, R = 0, K = 0, S = 0, W = 0, L = 0, N = 0, C = 0;

    // Adds a column to the current group line and widens the group to its widest line. A break
    // that keeps the same group counts toward the group's rows.
    const auto bookkeeping = [&](const Column &c, int nextG) {
        Group &g = grp[c.groupNo];
        L += c.width;
        if (c.width > 0)
            ++N;
        g.columns = std::max(g.columns, N);
        g.width = std::max(g.width, L);
        if (c.lastOnLine && nextG == c.groupNo)
            ++C;
    };
    // Adds a finished group to the totals once. Example: lines of widths 30 and 40 with one
    // counted break give width 40 and rows 2.
    const auto closeGroup = [&](int groupNo) {
        Group &g = grp[groupNo];
        totalWidth += g.width;
        noOfColumns += g.columns;
        g.rows = C + 1;
        C = L = N = 0;
    };

    for (int i = 1; i <= maxCols; ++i) {
        Column &c = clm[i];
        const Column &prev = clm[i - 1];
        // Each slot is rebuilt from scratch; slots beyond the source columns stay absent but carry
        // the running width forward.
        c = Column{};
        c.exists = i <= count;
        if (!c.exists) {
            if (i > 1)
                c.runningWidth = prev.runningWidth + prev.width;
            continue;
        }
        const platform::ListColumn &source = columns[std::size_t(i - 1)];
        c.width = source.width;
        c.lastOnLine = source.lastOnLine;
        // An ungrouped column first moves B past the widest line of any open group, then takes the
        // next running column alone.
        if (source.group == 0) {
            if (P > 0)
                B += std::max(P, M);
            P = M = R = 0;
            ++B;
            c.runningColumn = B;
            runningColumns = B;
        } else {
            c.groupNo = source.group;
            // Entering a new group moves B past the previous group's widest line. After an
            // ungrouped column P and M are 0, so B does not change.
            if (i > 1 && prev.groupNo != c.groupNo) {
                B += std::max(M, P);
                P = M = R = 0;
                runningColumns = B;
            }
        }
        const int nextG = i == maxCols ? 0 : nextGroup(i);
        // A line break is kept only when the next column stays in the same group, so ungrouped
        // columns and a group's last column never break.
        if (nextG != c.groupNo || c.groupNo == 0)
            c.lastOnLine = false;
        c.runningRow = R + 1;
        if (c.groupNo != 0) {
            // Zero-width grouped columns are counted here because they leave the loop at the width
            // check below; wider columns are counted after it.
            if (c.width > 0) {
                ++P;
                c.runningColumn = B + P;
                if (P >= M) {
                    M = P;
                    runningColumns = B + P;
                }
                if (c.lastOnLine) {
                    P = 0;
                    ++R;
                }
            } else {
                bookkeeping(c, nextG);
                if (nextG != c.groupNo)
                    closeGroup(c.groupNo);
                if (c.lastOnLine) {
                    L = N = 0;
                    ++K;
                    P = 0;
                    ++R;
                }
            }
        }
        // S keeps the total width at the start of a group, so each grouped column's running width
        // is S plus its offset W on its line.
        if (i == 1 || prev.groupNo != c.groupNo) {
            S = totalWidth;
            W = 0;
        }
        // Zero-width columns become absent after their breaks and group ends are counted, so they
        // never produce a cell.
        if (c.width == 0) {
            c.exists = false;
            if (i > 1)
                c.runningWidth = prev.runningWidth + prev.width;
            continue;
        }
        lastColumn = i;
        c.rightBorder = source.rightBorder;
        c.header = source.header;
        c.headerLeft = source.headerJustify == Justify::Left;
        c.headerRight = source.headerJustify == Justify::Right;
        c.headerCenter = source.headerJustify == Justify::Centre;
        c.headerDecimal = source.headerJustify == Justify::Decimal;
        c.headerOffset = source.headerIndent;
        c.headerAlign = alignWord(c.headerLeft, c.headerCenter);
        c.fieldNo = source.fieldNo;
        c.iconTransparent = source.transparentIcon;
        c.underline = source.underline;
        c.cellStyle = source.cellStyle;
        c.colStyle = source.columnStyle;
        c.picture = source.picture;
        c.color = source.coloured;
        c.left = source.justify == Justify::Left;
        c.right = source.justify == Justify::Right;
        c.center = source.justify == Justify::Centre;
        c.decimal = source.justify == Justify::Decimal;
        c.offset = source.indent;
        c.align = alignWord(c.left, c.center);
        c.tree = source.tree;
        const bool hasIcon = source.icon || source.transparentIcon;
        // Extra fields follow the column's own field: one for a tree, one for an icon, four for
        // colour. Example: field 10 with colour and an icon gives icon field 15 and style field
        // 16.
        c.styleField = c.fieldNo + 1 + (c.tree ? 1 : 0) + (hasIcon ? 1 : 0) + (c.color ? 4 : 0);
        if (hasIcon) {
            c.icon = c.fieldNo + 1 + (c.color ? 4 : 0);
            c.width += 4;
        }
        c.runningWidth = c.groupNo != 0 && i > 1 ? S + W : totalWidth;

        // The final slot counts its columns here; a group still open at that point is closed after
        // the loop.
        if (i == maxCols) {
            noOfColumns += c.groupNo == 0 ? 1 : grp[c.groupNo].columns;
            linesPerDetail = std::max(linesPerDetail, K);
            K = 0;
        } else if (nextG == c.groupNo && c.lastOnLine) {
            bookkeeping(c, nextG);
            L = N = 0;
            ++K;
        } else {
            if (c.groupNo != 0) {
                bookkeeping(c, nextG);
                if (nextG != c.groupNo)
                    closeGroup(c.groupNo);
            } else {
                ++noOfColumns;
                totalWidth += c.width;
            }
            linesPerDetail = std::max(linesPerDetail, K);
            K = 0;
        }
        // A line break sets the offset back so the next line starts again at S.
        W = c.lastOnLine ? 0 : W + c.width;
        if (c.groupNo != 0) {
            Group &g = grp[c.groupNo];
            // Group numbers are 1-based while the groups vector is 0-based, so group g reads
            // groups[g - 1].
            const platform::ListGroup &group = m_list.format.groups[std::size_t(c.groupNo - 1)];
            g.header = group.header;
            g.headerLeft = group.headerJustify == Justify::Left;
            g.headerRight = group.headerJustify == Justify::Right;
            g.headerCenter = group.headerJustify == Justify::Centre;
            g.headerDecimal = group.headerJustify == Justify::Decimal;
            g.headerOffset = group.headerIndent;
            g.headerAlign = alignWord(g.headerLeft, g.headerCenter);
            g.exists = true;
        }
        // A titled group needs one more header row than its deepest line, for the title itself.
        if (c.runningRow >= runningRows) {
            runningRows = c.runningRow;
            if (c.groupNo != 0 && !platform::clip(grp[c.groupNo].header).isEmpty())
                headerRows = runningRows + 1;
            headerRows = std::max(headerRows, runningRows);
        }
        if (debugOutput)
            trace(QStringLiteral("SendToBase.LoadListProperties: Column: %1 Width: %2 Group: %3 Header: %4")
                      .arg(i).arg(c.width).arg(c.groupNo).arg(c.header));
    }
    if (runningRows == 0)
        runningRows = 1;
    // There are always at least two header rows and at least one running row.
    headerRows = std::max(headerRows, 2);
    // Closes the last group when the loop ended with a line of it still open.
    if (L != 0 && N != 0 && lastColumn > 0 && clm[lastColumn].groupNo != 0)
        closeGroup(clm[lastColumn].groupNo);
    // The last column of each group line takes up what the line leaves of the group's width.
    int T = 0;
    for (int i = 1; i <= maxCols; ++i) {
        Column &c = clm[i];
        if (!c.exists || c.groupNo == 0) {
            T = 0;
            continue;
        }
        if (nextGroup(i) == c.groupNo && i < maxCols && !c.lastOnLine) {
            T += c.width;
        } else {
            // Example: group width 40 with earlier columns of 10 and 15 on the line leaves 15 for
            // the last one.
            c.width = grp[c.groupNo].width - T;
            T = 0;
        }
    }
    // linesPerDetail counted breaks; one break becomes two lines.
    ++linesPerDetail;
}

// Fills slots 1 to MaxStyles, clearing slots beyond the list's styles. A foreground of -1 becomes
// 0, and suppressListBackground gives every background -1.
void SendToBase::loadStyles()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.LoadStyles"));
    for (int s = 1; s <= MaxStyles; ++s) {
        Style &style = styles[s];
        style = Style{};
        if (s > int(m_list.styles.size()))
            continue;
        const ListStyle &source = m_list.styles[std::size_t(s - 1)];
        style.fontName = source.fontName;
        style.fontSize = source.fontSize;
        style.fontStyle = source.fontStyle;
        style.charSet = source.charSet;
        style.colorFg = source.colorFg == -1 ? 0 : source.colorFg;
        style.colorBg = suppressListBackground ? -1 : source.colorBg;
        style.picture = source.picture;
        // A colour is bright when each of its three bytes reaches maxBrightness; such a foreground
        // is replaced only when greenBar is 0.
        const auto bright = [this](qint32 colour) {
            return (colour & 0xFF) >= maxBrightness && ((colour >> 8) & 0xFF) >= maxBrightness &&
                   ((colour >> 16) & 0xFF) >= maxBrightness;
        };
        if (greenBar == 0 && forceColorFg != -1 && bright(style.colorFg))
            style.colorFg = forceColorFg;
        // A style whose fields are all empty or zero counts as absent; a suppressed background of
        // -1 still makes it present.
        style.exists = !(platform::clip(style.fontName).isEmpty() && style.fontSize == 0 && style.fontStyle == 0 &&
                         style.colorFg == 0 && style.colorBg == 0 && platform::clip(style.picture).isEmpty());
    }
}

// Icons share the MaxStyles bound. A name that clips to empty leaves its slot absent.
void SendToBase::loadIcons()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.LoadIcons"));
    for (int i = 1; i <= MaxStyles; ++i) {
        icons[i].iconName = i <= int(m_list.icons.size()) ? m_list.icons[std::size_t(i - 1)] : QString();
        icons[i].exists = !platform::clip(icons[i].iconName).isEmpty();
    }
}

// Answers 0 with m_row filled, stopping after m_records rows even if more remain. Otherwise it
// reports any error text from the rows, rewinds them and answers 5, so the next call starts a new
// pass.
int SendToBase::next()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.Next Top"));
    if (recIndex < m_records && m_rows->next(m_row)) {
        ++recIndex;
        return 0;
    }
    if (const QString error = m_rows->errorText(); !error.isEmpty()) {
        m_readFailed = true;
        // The reason is the engine's words, or sentences of their own (a temporary folder that
        // could not take the sort's files).
        showError(QStringLiteral("Unable to read all the records: %1 of %2 were read.|%3")
                      .arg(recIndex)
                      .arg(m_records)
                      .arg(error.endsWith(u'.') ? error : error + u'.'));
    }
    recIndex = 0;
    m_rows->rewind();
    return 5;
}

// Example: 37 of 200 rows read gives 3700 / 200 = 18. With no records it answers 0.
int SendToBase::getProgress()
{
    return m_records > 0 ? int(recIndex * 100 / m_records) : 0;
}

// Widgets are touched only when the percentage changes, since progressValue keeps the last one
// shown. An empty text defaults, giving for example "18% Completed".
void SendToBase::displayProgress(int &progress, QProgressBar *thermometer, QLabel *text)
{
    progress = getProgress();
    if (progress == progressValue)
        return;
    if (text) {
        if (platform::clip(progressText).isEmpty())
            progressText = QStringLiteral("% Completed");
        text->setText(QString::number(progress) + platform::clip(progressText));
    }
    if (thermometer)
        thermometer->setValue(progress);
    progressValue = progress;
}

// Only a preview value of 1 opens the written file, with previewProgram if set, else the desktop's
// handler; neither call waits for the viewer.
void SendToBase::run()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.Run"));
    if (preview != 1)
        return;
    const QString file = platform::clip(fileName);
    // The file goes to the program as one argument: no shell ever reads the name.
    if (!platform::clip(previewProgram).isEmpty())
        QProcess::startDetached(platform::clip(previewProgram), {file});
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// A '|' in the text starts a new line of the message.
void SendToBase::showError(const QString &text)
{
    platform::PresentedMessage message;
    message.level = platform::Level::Notify;
    message.title = QStringLiteral("Send To");
    message.text = QString(text).replace(u'|', u'\n');
    platform::appErrors().present(message);
}

// Records the write failure before the user is told.
void SendToBase::showWriteError(const QString &text)
{
    m_writeFailed = true;
    showError(text);
}

// A per-cell style comes from the current row's style field, so it follows the last next.
// Out-of-range values from either source give 0, meaning no style.
int SendToBase::styleInForce(int column, bool &perCell) const
{
    const Column &c = clm[column];
    perCell = c.cellStyle;
    if (c.cellStyle) {
        const qint64 s = m_row.field(c.styleField).toInteger();
        return s >= 1 && s <= MaxStyles ? int(s) : 0;
    }
    return c.colStyle >= 1 && c.colStyle <= MaxStyles ? c.colStyle : 0;
}

// Unlike styleInForce, an out-of-range per-cell value falls back to the column style, and that
// value is returned without a range check.
int SendToBase::cellStyle(int column)
{
    if (column < 1 || column > MaxColumns)
        return 0;
    const Column &c = clm[column];
    if (c.cellStyle) {
        const qint64 s = m_row.field(c.styleField).toInteger();
        if (s >= 1 && s <= MaxStyles)
            return int(s);
    }
    return c.colStyle;
}

// A blank name in a per-cell style falls back to the list font; a blank name in a column style is
// returned as it is.
QString SendToBase::fontName(int column)
{
    if (column < 1 || column > MaxColumns)
        return listFontName;
    bool perCell = false;
    const int s = styleInForce(column, perCell);
    if (s == 0 || !styles[s].exists)
        return listFontName;
    if (perCell && platform::clip(styles[s].fontName).isEmpty())
        return listFontName;
    return styles[s].fontName;
}

// A style size of 0 always falls back to the list size.
int SendToBase::fontSize(int column)
{
    if (column < 1 || column > MaxColumns)
        return listFontSize;
    bool perCell = false;
    const int s = styleInForce(column, perCell);
    if (s == 0 || !styles[s].exists || styles[s].fontSize == 0)
        return listFontSize;
    return styles[s].fontSize;
}

// A style value of 0 falls back to the list only for per-cell styles.
int SendToBase::fontStyle(int column)
{
    if (column < 1 || column > MaxColumns)
        return listFontStyle;
    bool perCell = false;
    const int s = styleInForce(column, perCell);
    if (s == 0 || !styles[s].exists || (perCell && styles[s].fontStyle == 0))
        return listFontStyle;
    return styles[s].fontStyle;
}

// The style's character set is returned even when it is 0.
int SendToBase::fontCharSet(int column)
{
    if (column < 1 || column > MaxColumns)
        return listFontCharSet;
    bool perCell = false;
    const int s = styleInForce(column, perCell);
    if (s == 0 || !styles[s].exists)
        return listFontCharSet;
    return styles[s].charSet;
}

qint32 SendToBase::fontColor(int column)
{
    return cellColour(column, false);
}

qint32 SendToBase::fontBackGroundColor(int column)
{
    return cellColour(column, true);
}

// A coloured column's own colour for the cell (its queue fields follow the column's field: text,
// then background), else its style's, else the list's.
qint32 SendToBase::cellColour(int column, bool background)
{
    const qint32 listColour = background ? fontColorBg : fontColorFg;
    // Which source answered, spelt out only for the colour trace: this runs for every cell.
    enum class Source { NoColumn, Own, Style, List } used = Source::NoColumn;
    qint32 answer = listColour;
    if (column >= 1 && column <= MaxColumns) {
        const Column &c = clm[column];
        // A coloured column whose field holds -1 has no colour of its own and falls through to its
        // style.
        const qint64 own = c.color ? m_row.field(c.fieldNo + (background ? 2 : 1)).toInteger() : -1;
        bool perCell = false;
        const int s = styleInForce(column, perCell);
        if (c.color && own != -1) {
            used = Source::Own;
            answer = qint32(own);
        } else if (s != 0 && styles[s].exists) {
            used = Source::Style;
            answer = background ? styles[s].colorBg : styles[s].colorFg;
        } else {
            used = Source::List;
        }
    }
    if (debugOutput && m_traceColors) {
        const QString side = background ? QStringLiteral("BG") : QStringLiteral("FG");
        const QString which = used == Source::Own     ? QStringLiteral("clm.color")
                              : used == Source::Style ? QStringLiteral("Styles.color")
                              : used == Source::List  ? QStringLiteral("fontcolor%1. No Style").arg(side)
                                                      : QStringLiteral("fontcolor%1. p_Col = 0").arg(side);
        trace(QStringLiteral("SendToBase.%1. End. WhichUsed: %2 ans: %3")
                  .arg(background ? QStringLiteral("_FontBackGroundColor") : QStringLiteral("_FontColor"), which)
                  .arg(answer));
    }
    return answer;
}

// 4796 is 700 plus 4096, bold and italic; any other value answers an empty string.
QString SendToBase::getFontStyle(int style)
{
    switch (style) {
    case 400: return QStringLiteral("Regular");
    case 700: return QStringLiteral("Bold");
    case 4096: return QStringLiteral("Italic");
    case 4796: return QStringLiteral("Bold Italic");
    default: return {};
    }
}

// -1 and the sixteen listed colours come back unchanged. Every other byte snaps to 0, 128 or 255:
// 0x3050C8 becomes 0x0080FF (48 to 0, 80 to 128, 200 to 255).
qint32 SendToBase::colorEquate(qint32 colour)
{
    if (colour == -1)
        return colour;
    static constexpr qint32 standard[] = {
        0x000000, 0x000080, 0x0000FF, 0x008000, 0x008080, 0x00FF00, 0x00FFFF, 0x800000,
        0x800080, 0x808000, 0x808080, 0xC0C0C0, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    if (std::find(std::begin(standard), std::end(standard), colour) != std::end(standard))
        return colour;
    const auto snap = [](int byte) { return byte < 65 ? 0 : byte < 193 ? 128 : 255; };
    return qint32(snap(colour & 0xFF) | (snap((colour >> 8) & 0xFF) << 8) | (snap((colour >> 16) & 0xFF) << 16));
}

// Counts existing columns that do not end a line.
int SendToBase::oldNoOfColumns()
{
    int n = 0;
    for (int i = 1; i <= std::min(maxCols, MaxColumns); ++i) {
        if (clm[i].exists && !clm[i].lastOnLine)
            ++n;
    }
    return n;
}

// A is 1 when any group has a title, and D is the most lines any group's detail takes. Example: 50
// records and a titled group with one break give 1 + 2 * 51 = 103.
qint64 SendToBase::noOfRows()
{
    int A = 0;
    int D = 1;
    std::array<int, MaxColumns + 1> lines{};
    for (int i = 1; i <= std::min(maxCols, MaxColumns); ++i) {
        const Column &c = clm[i];
        if (!c.exists || c.groupNo == 0)
            continue;
        if (!platform::clip(grp[c.groupNo].header).isEmpty())
            A = 1;
        if (c.lastOnLine)
            ++lines[std::size_t(c.groupNo)];
        D = std::max(D, 1 + lines[std::size_t(c.groupNo)]);
    }
    return A + D * (m_records + 1);
}

void SendToBase::kill()
{
}

void SendToBase::discard()
{
}

void SendToBase::open()
{
}

void SendToBase::writeColumn(const QString &, const QString &, bool, int, int, bool)
{
}

void SendToBase::endHeaderRow()
{
}

// A detail row ends the same way a header row does, unless a subclass changes it.
void SendToBase::endDetailRow()
{
    endHeaderRow();
}

// Writes only while debugOutput is on.
void SendToBase::trace(const QString &text)
{
    if (debugOutput)
        sendToTrace(text);
}

// The column must be within 1 to MaxColumns, since the pictures are indexed by column number.
QString SendToBase::cellText(int column) const
{
    const Column &c = clm[column];
    return platform::clip(m_pictures[std::size_t(column)].format(m_row.field(c.fieldNo)));
}

// Header rows: row 1 holds ungrouped headers and group titles spanning their columns. A group's
// column headers start on row 2 under a title, else row 1, one row per group line. Other places
// get a blank filler cell, once per row for a finished group.
void SendToBase::createHeader()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.CreateHeader"));
    const int slotCount = std::min(maxCols, MaxColumns);
    int lMax = 0;
    int H = 0;
    // The bound is read again each pass: the first pass raises lMax and H, which adds rows.
    // Example: a titled group of two lines gives three header rows.
    for (int r = 1; r <= 1 + lMax + H; ++r) {
        int l = 0;
        int n = 0;
        std::array<bool, MaxColumns + 1> groupStarted{};
        std::array<bool, MaxColumns + 1> groupFilled{};
        for (int i = 1; i <= slotCount; ++i) {
            const Column &c = clm[i];
            const int nextG = i < slotCount ? nextGroup(i) : 0;
            if (c.exists) {
                if (c.groupNo == 0) {
                    if (r == 1)
                        writeColumn(platform::clip(c.header), c.headerAlign, false, i, 0, true);
                    else
                        writeColumn({}, {}, true, 0, 0, true);
                } else {
                    const Group &g = grp[c.groupNo];
                    const bool titled = !platform::clip(g.header).isEmpty();
                    if (titled)
                        H = 1;
                    bool wrote = false;
                    if (titled && r == 1) {
                        if (!groupStarted[std::size_t(c.groupNo)]) {
                            groupStarted[std::size_t(c.groupNo)] = true;
                            if (g.columns > 0)
                                writeColumn(platform::clip(g.header), g.headerAlign, false, i, g.columns, true);
                        }
                        wrote = true;
                    } else if (r == l + (titled ? 2 : 1)) {
                        ++n;
                        const bool lineEnd = c.lastOnLine || nextG != c.groupNo;
                        // The last header on a group line spans the columns the line leaves.
                        // Example: 3 group columns with 2 on the line give the second header 3 + 1
                        // - 2 = 2.
                        const int span = lineEnd ? g.columns + 1 - n : 0;
                        writeColumn(platform::clip(c.header), c.headerAlign, false, i, span, true);
                        if (lineEnd)
                            n = 0;
                        wrote = true;
                    }
                    if (!wrote && !titled && g.rows < r && !groupFilled[std::size_t(c.groupNo)]) {
                        groupFilled[std::size_t(c.groupNo)] = true;
                        writeColumn({}, {}, true, 0, g.columns, true);
                    }
                }
            }
            // l counts the group lines already passed and resets once the walk leaves the group.
            if (c.lastOnLine) {
                ++l;
                lMax = std::max(lMax, l);
            } else if (!(c.groupNo != 0 && nextG == c.groupNo)) {
                l = 0;
            }
        }
        endHeaderRow();
    }
}

// Each pass p writes the cells on line p - 1 of every group, up to m_lastDetailSlot, and ends the
// row with endDetailRow. Ungrouped columns get a blank cell after the first pass, and a group with
// fewer lines gets one blank spanning its columns.
void SendToBase::setDetail()
{
    if (m_traceProcedures)
        trace(QStringLiteral("SendToBase.SetDetail"));
    const int slotCount = std::min(maxCols, MaxColumns);
    const int lastSlot = std::min(m_lastDetailSlot, slotCount);
    int lMax = 0;
    for (int p = 1; p <= 1 + lMax; ++p) {
        int l = 0;
        int n = 0;
        std::array<bool, MaxColumns + 1> groupFilled{};
        for (int i = 1; i <= lastSlot; ++i) {
            const Column &c = clm[i];
            const int nextG = i < slotCount ? nextGroup(i) : 0;
            if (m_traceSetDetail && debugOutput)
                trace(QStringLiteral("SendToBase.SetDetail(in loop): Col: %1 exists? %2").arg(i).arg(int(c.exists)));
            if (c.exists) {
                if (l + 1 == p) {
                    int span = 0;
                    if (c.groupNo != 0) {
                        ++n;
                        if (c.lastOnLine || nextG != c.groupNo)
                            span = grp[c.groupNo].columns + 1 - n;
                    }
                    writeColumn(cellText(i), c.align, false, i, span, false);
                } else if (c.groupNo == 0) {
                    writeColumn({}, {}, true, 0, 0, false);
                } else {
                    const Group &g = grp[c.groupNo];
                    // While the group still has a line at this pass, its cells are written by the
                    // branch above and other columns write nothing.
                    if (g.rows >= p || groupFilled[std::size_t(c.groupNo)]) {
                        if (m_traceSetDetail && debugOutput)
                            trace(QStringLiteral("SendToBase.SetDetail(in loop): Col: %1 Not writing data").arg(i));
                    } else {
                        groupFilled[std::size_t(c.groupNo)] = true;
                        writeColumn({}, {}, true, i, g.columns, false);
                    }
                }
            }
            const bool sameGroupNext = c.groupNo != 0 && nextG == c.groupNo;
            if (c.lastOnLine && (sameGroupNext || c.groupNo == 0)) {
                ++l;
                n = 0;
                lMax = std::max(lMax, l);
            } else if (!sameGroupNext) {
                l = 0;
                n = 0;
            }
        }
        endDetailRow();
    }
}

} // namespace gig::system
