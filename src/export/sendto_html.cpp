/*
 * Writes HTML on top of the CSV exporter. createHeader writes the page head, style sheet, title
 * and table opening in one write, then has the base write the heading rows. writeColumn appends
 * one td per cell to the shared m_detail buffer, and endHeaderRow and endDetailRow close the tr,
 * write it out and seed the buffer with the next row's opening tag. kill writes the closing tags
 * before the CSV base ends the output. greenBar flips between 0 and 1 for each record to alternate
 * the greenbar class, and 2 stops the shading.
 */
#include "export/sendto_html.h"

#include "platform/core/shown_text.h"
#include "platform/core/text.h"

namespace gig::system {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHeadingRow = QStringLiteral("<tr class=\"columnheading\">\r\n");

QString escaped(QStringView text)
{
    QString out;
    platform::appendMarkupEscaped(out, text);
    return out;
}

} // namespace

SendToHTML::SendToHTML()
    : meta(QStringLiteral("http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\""))
{
}

void SendToHTML::init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options)
{
    // Suppression is recorded before the base init runs.
    if (options && options->suppressGreenBar)
        greenBar = 2;
    SendToCSV::init(rows, list, options);
    // Cleared after the base init, so any value the base set there is dropped.
    previewProgram.clear();
}

QString SendToHTML::dec2Hex(int byte)
{
    // Two uppercase hex digits of the low byte, e.g. 10 gives "0A". The mask keeps a negative
    // argument to two digits.
    return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString SendToHTML::color(qint32 colour)
{
    // Colour references hold red in the low byte, so 0x0000FF (red 255) comes out as "FF0000" and
    // 0xFF0000 (blue 255) as "0000FF".
    return dec2Hex(colour & 0xFF) + dec2Hex((colour >> 8) & 0xFF) + dec2Hex((colour >> 16) & 0xFF);
}

void SendToHTML::createHeader()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToHTML.CreateHeader"));
    if (!hasOutput())
        return;
    // The font name and title are clipped and escaped. meta below is clipped only, since it is
    // written as raw attributes.
    const QString font = escaped(platform::clip(listFontName));
    const QString size = QString::number(listFontSize);
    const QString title = escaped(platform::clip(header));
    QString page;
    const auto line = [&page](const QString &text) { page += text + kCrLf; };
    line(QStringLiteral("<html>"));
    line(QStringLiteral("<head>"));
    line(QStringLiteral("<title>") + title + QStringLiteral("</title>"));
    line(QStringLiteral("<meta ") + platform::clip(meta) + QStringLiteral(">"));
    line(QStringLiteral("<style type=\"text/css\">"));
    line(QStringLiteral("BODY {"));
    line(QStringLiteral("\tfont-family: ") + font + QStringLiteral(",Arial, Helvetica;"));
    line(QStringLiteral("\tfont-size: ") + size + QStringLiteral("pt;"));
    line(QStringLiteral("}"));
    line(QStringLiteral(".mytable {"));
    line(QStringLiteral("\tfont-family: ") + font + QStringLiteral(",Arial, Helvetica;"));
    line(QStringLiteral("\tfont-size: ") + size + QStringLiteral("pt;"));
    for (const char *rule : {"font-style: normal;", "color: #000000;", "background-color: #ffffff;",
                             "text-align: left;", "vertical-align: top;", "margin-top: 10pt;", "margin-right: 10pt;",
                             "margin-bottom: 10pt;", "margin-left: 10pt;",
                             "border-color: #9F9F9F #9F9F9F #9F9F9F #9F9F9F;", "border-style: solid;",
                             "border-top-width: 1px;", "border-right-width: 1px;", "border-bottom-width: 1px;",
                             "border-left-width: 1px;"})
        line(QLatin1Char('\t') + QLatin1String(rule));
    line(QStringLiteral("}"));
    line(QStringLiteral(".greenbar {background-color: #F8F8F8}"));
    line(QStringLiteral(".columnheading   {background-color: #E0DFE3 ; color: #000000; font-weight: normal}"));
    line(QStringLiteral(".titlestyle  {color: #000000; font-weight: normal; font-size: 14pt;}"));
    line(QString());
    // One class per existing style. A background is written only when shading is suppressed and
    // the style has one other than -1, so while records alternate, the greenbar class alone sets
    // their shading.
    for (int s = 1; s <= MaxStyles; ++s) {
        if (!styles[s].exists)
            continue;
        if (greenBar == 2 && styles[s].colorBg != -1)
            line(QStringLiteral(".Style%1 {color: #%2 ; background-color: #%3}")
                     .arg(s)
                     .arg(color(styles[s].colorFg), color(styles[s].colorBg)));
        else
            line(QStringLiteral(".Style%1 {color: #%2}").arg(s).arg(color(styles[s].colorFg)));
    }
    line(QStringLiteral("</style>"));
    line(QStringLiteral("</head>"));
    line(QStringLiteral("<body class=\"titlestyle\">"));
    line(QStringLiteral("<div align=\"center\">") + title);
    line(QStringLiteral("<table class=\"myTable\" cellspacing=\"0\" cellpadding=\"5\">"));
    writeToFile(page);
    if (!noColumnHeadings) {
        // The base createHeader drives writeColumn and endHeaderRow, so the buffer must already
        // hold the heading row's opening tag.
        m_detail = kHeadingRow;
        SendToBase::createHeader();
    }
}

void SendToHTML::writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                             bool header)
{
    // Built in place: this runs for every cell.
    m_detail += u"<td";
    // Blank cells get neither alignment nor style, only a colspan and a non-breaking space.
    if (!blank) {
        const QStringView align = platform::clipped(alignment);
        if (align != u"left") {
            m_detail += u" style=\"text-align: ";
            m_detail += align;
            m_detail += u";\"";
        }
        // A style class is added only for data cells with column > 0 whose cellStyle is positive.
        if (const int style = !header && column > 0 ? cellStyle(column) : 0; style > 0) {
            m_detail += u" class=\"style";
            m_detail += QString::number(style);
            m_detail += u'"';
        }
    }
    if (span > 1) {
        m_detail += u" colspan=\"";
        m_detail += QString::number(span);
        m_detail += u'"';
    }
    if (blank) {
        m_detail += u">&nbsp;</td>\r\n";
        return;
    }
    m_detail += u'>';
    platform::appendMarkupKeepingBlanks(m_detail, text);
    m_detail += u"</td>\r\n";
    if (traceProcedures())
        trace(QStringLiteral("SendToHTML.WriteColumn. pColumn: %1 text: %2 header: %3 align: %4 span: %5")
                  .arg(column)
                  .arg(text)
                  .arg(int(header))
                  .arg(alignment)
                  .arg(span));
}

void SendToHTML::endHeaderRow()
{
    m_detail += u"</tr>\r\n";
    writeToFile(m_detail);
    // Every heading row after the first opens with the same heading class.
    m_detail = kHeadingRow;
}

QStringView SendToHTML::rowOpener() const
{
    // Shaded only while greenBar is 1. With 0 or 2 the row is plain.
    return greenBar == 1 ? QStringView(u"<tr class=\"greenbar\">\r\n") : QStringView(u"<tr>\r\n");
}

void SendToHTML::setDetail()
{
    if (!hasOutput())
        return;
    // The row opener is written straight to the file before the base writes the record's cells.
    writeToFile(rowOpener());
    SendToCSV::setDetail();
    // Flips 0 to 1 and 1 to 0 after each record. 2 stays, keeping shading off.
    if (greenBar != 2)
        greenBar = greenBar == 0 ? 1 : 0;
}

void SendToHTML::endDetailRow()
{
    m_detail += u"</tr>\r\n";
    writeToFile(m_detail);
    m_detail.resize(0); // keeps its room for the next line
    // The opener follows greenBar as it stands when this row ends.
    m_detail += rowOpener();
}

void SendToHTML::createFooter()
{
    // Nothing is written when no output was opened.
    if (hasOutput())
        writeToFile(u"</table>\r\n</div>\r\n</body>\r\n</html>\r\n");
}

void SendToHTML::kill()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToHTML.Kill"));
    // The closing tags must go out before the base kill ends the output.
    createFooter();
    SendToCSV::kill();
}

} // namespace gig::system
