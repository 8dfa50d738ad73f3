/*
 * Builds a word-processing document in memory and writes it out as a .docx package, or puts it on
 * the clipboard as HTML and plain text. Text goes into a list of paragraphs. A table lives in
 * m_tables and is placed by a paragraph whose table field holds its 1-based number, 0 marking a
 * text paragraph. Table cells are named by 1-based table, column and row. Merging works on a
 * selection set by setSelection2 and widened by moveRight, and it shortens the merged row.
 * documentXml and stylesXml turn the held state into the package parts that saveAs writes and
 * moves into place.
 */
#include "platform/office/office_word.h"

#include "platform/core/file_error.h"
#include "platform/core/shown_text.h"

#include "platform/office/put_in_place.h"
#include "platform/office/zip_package.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>

namespace gig::platform {

namespace {

// A US Letter page of 612 by 792 points with one-inch margins; page and table sizes are written in
// twentieths of a point, so 612 points is 12240 twips.
constexpr double kPageWidth = 612;  // Letter, in points
constexpr double kPageHeight = 792;
constexpr double kMargin = 72;
constexpr int kTwipsPerPoint = 20;

// Writes a colour reference laid out as 0x00BBGGRR as six hex digits in RRGGBB order: 0x0000FF
// gives "FF0000".
void appendHex(QByteArray &out, qint32 colourRef)
{
    static const char digits[] = "0123456789ABCDEF";
    const quint32 v = quint32(colourRef);
    for (const quint32 byte : {v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff}) {
        out += digits[byte >> 4];
        out += digits[byte & 0xf];
    }
}

// Text as XML character data. The line ends a text held are its paragraphs already; a control
// XML cannot carry shows as its picture.
void appendEscaped(QByteArray &out, QStringView text)
{
    // CR and LF characters are dropped and the pieces between them escaped and joined: "a\r\nb"
    // goes out as "ab".
    QString kept;
    kept.reserve(text.size());
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        appendMarkupEscaped(kept, text.sliced(plain, i - plain));
        plain = i + 1;
    }
    appendMarkupEscaped(kept, text.sliced(plain));
    out += kept.toUtf8();
}

void appendRunProperties(QByteArray &xml, const QString &name, double size, qint32 colour)
{
    // Only the parts given are written; an empty name, a negative colour or a size of 0 or less is
    // left out, so the run takes the document's defaults.
    xml += "<w:rPr>";
    if (!name.isEmpty()) {
        xml += "<w:rFonts w:ascii=\"";
        appendEscaped(xml, name);
        xml += "\" w:hAnsi=\"";
        appendEscaped(xml, name);
        xml += "\" w:cs=\"";
        appendEscaped(xml, name);
        xml += "\"/>";
    }
    if (colour >= 0) {
        xml += "<w:color w:val=\"";
        appendHex(xml, colour);
        xml += "\"/>";
    }
    if (size > 0) {
        // The size goes in half-points, rounded: 10.5 points writes 21, for both the plain and the
        // complex-script size.
        const QByteArray halfPoints = QByteArray::number(qRound(size * 2));
        xml += "<w:sz w:val=\"" + halfPoints + "\"/><w:szCs w:val=\"" + halfPoints + "\"/>";
    }
    xml += "</w:rPr>";
}

// The lines of a text: a CR LF, a LF or a CR alone ends one, in a cell as in the document's
// paragraphs, so that every form of the document breaks a text where the others do.
std::vector<QStringView> textLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    // A CR followed by LF counts as one break. A trailing break adds an empty last line, and an
    // empty text still gives one empty line: "a\r\nb\rc\n" gives "a", "b", "c" and "".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.push_back(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.sliced(start));
    return lines;
}

// A text's lines, each as `write` writes it, `between` where one ends.
void appendLines(QString &out, QStringView text, QStringView between, void (*write)(QString &, QStringView))
{
    const std::vector<QStringView> lines = textLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += between;
        write(out, lines[i]);
    }
}

// A line of the plain text: unshown controls as their pictures, and a tab as a blank, as on the
// web page, so that only the tabs between cells part columns.
void appendPlainLine(QString &out, QStringView line)
{
    // Tabs are replaced only in what this call appended, from the old end of out onward, so tabs
    // already placed between cells stay.
    const qsizetype from = out.size();
    appendShown(out, line);
    std::replace(out.begin() + from, out.end(), QChar(u'\t'), QChar(u' '));
}

const char *alignWord(OfficeWord::Align align)
{
    switch (align) {
    case OfficeWord::Align::Left: return "left";
    case OfficeWord::Align::Center: return "center";
    case OfficeWord::Align::Right: return "right";
    }
    // Any other value falls back to left.
    return "left";
}

// Declares the three parts under word/ that saveAs writes; any other .xml part falls back to the
// plain XML type.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "</Types>";

const char kPackageRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";

const char kDocumentRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" Target=\"settings.xml\"/>"
    "</Relationships>";

// displayBackgroundShape makes the page colour written as w:background show when the document is
// opened.
const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:displayBackgroundShape/></w:settings>";

const char kWordNamespace[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

} // namespace

int OfficeWord::newDoc()
{
    // Any open document is closed first, and the new one starts with one empty paragraph for text
    // to go into.
    closeDoc();
    m_open = true;
    m_paragraphs.emplace_back();
    return 1;
}

OfficeWord::Paragraph &OfficeWord::lastParagraph()
{
    // A paragraph standing for a table takes no text, so writing after a table starts a new
    // paragraph.
    if (m_paragraphs.empty() || m_paragraphs.back().table != 0)
        m_paragraphs.emplace_back();
    return m_paragraphs.back();
}

void OfficeWord::alignCenter()
{
    if (m_open)
        lastParagraph().centred = true;
}

void OfficeWord::insertText(const QString &text)
{
    if (!m_open)
        return;
    // Each line break starts a new paragraph with the centring of the one before, and runs take
    // the font current now. An empty line adds no run, so "a\n\nb" gives paragraphs "a", an empty
    // one and "b".
    const std::vector<QStringView> lines = textLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            const bool centred = lastParagraph().centred;
            m_paragraphs.emplace_back();
            m_paragraphs.back().centred = centred;
        }
        if (!lines[i].isEmpty())
            lastParagraph().runs.push_back({lines[i].toString(), m_font});
    }
}

int OfficeWord::insertTable(int columns, int rows)
{
    if (!m_open || columns < 1 || rows < 1)
        return 0;
    // The table keeps the font current when it is made; widths of 0 mean unset, to be shared out
    // in writeTable.
    Table table;
    table.columns = columns;
    table.font = m_font;
    table.rows.assign(size_t(rows), std::vector<Cell>(size_t(columns)));
    table.widths.assign(size_t(columns), 0);
    m_tables.push_back(std::move(table));
    // The table takes the place of an empty last paragraph, as it does where it is typed.
    Paragraph &last = lastParagraph();
    // An empty last paragraph, including one lastParagraph has just added after a table, becomes
    // the table's place; otherwise a new paragraph after the text holds it.
    if (last.runs.empty())
        last.table = int(m_tables.size());
    else
        m_paragraphs.push_back({false, {}, int(m_tables.size())});
    // The answer is the table's 1-based number, which every table call takes.
    return int(m_tables.size());
}

double OfficeWord::getInfo(int what) const
{
    switch (what) {
    // In landscape the page's width is its portrait height; the margins stay at 72 points.
    case PageWidth: return m_landscape ? kPageHeight : kPageWidth;
    case LeftMargin:
    case RightMargin: return kMargin;
    }
    return 0;
}

void OfficeWord::update(int what, int value)
{
    // Only the orientation can change: 1 is landscape and any other value portrait; other settings
    // are ignored.
    if (what == Orientation)
        m_landscape = value == 1;
}

OfficeWord::Cell *OfficeWord::cell(int table, int column, int row)
{
    // Numbers are 1-based, and the column is checked against the row's own length, since merging
    // shortens rows. Out-of-range numbers give null, so every setter ignores them.
    if (table < 1 || table > int(m_tables.size()))
        return nullptr;
    auto &rows = m_tables[size_t(table - 1)].rows;
    if (row < 1 || row > int(rows.size()) || column < 1 || column > int(rows[size_t(row - 1)].size()))
        return nullptr;
    return &rows[size_t(row - 1)][size_t(column - 1)];
}

void OfficeWord::tableWriteToCell(const QString &text, int table, int column, int row)
{
    if (Cell *c = cell(table, column, row))
        c->text = text;
}

void OfficeWord::tableSetColumnWidth(int table, int column, double points)
{
    if (table < 1 || table > int(m_tables.size()))
        return;
    auto &widths = m_tables[size_t(table - 1)].widths;
    if (column >= 1 && column <= int(widths.size()))
        widths[size_t(column - 1)] = std::max(0.0, points);
}

void OfficeWord::tableSetCellBackgroundColor(int table, int column, int row, qint32 colour)
{
    if (Cell *c = cell(table, column, row))
        c->fill = colour;
}

void OfficeWord::tableSetCellFontColor(int table, int column, int row, qint32 colour)
{
    if (Cell *c = cell(table, column, row))
        c->colour = colour;
}

void OfficeWord::tableSetCellAlign(int table, int column, int row, Align align)
{
    if (Cell *c = cell(table, column, row))
        c->align = align;
}

int OfficeWord::setSelection2(int table, int column, int row)
{
    if (!cell(table, column, row))
        return 0;
    // A selection starts as one cell; it is kept as table, row, first column and count.
    m_selectionCell = {table, column, row, 1};
    return 1;
}

void OfficeWord::moveRight(int count)
{
    if (m_selectionCell.table == 0 || count < 1)
        return;
    const auto &cells = m_tables[size_t(m_selectionCell.table - 1)].rows[size_t(m_selectionCell.row - 1)];
    // The selection grows by count cells but never past the row's end: from column 3 of a 5-cell
    // row, moveRight(10) gives 3 cells.
    m_selectionCell.count = std::min(m_selectionCell.count + count,
                                     int(cells.size()) - m_selectionCell.column + 1);
}

void OfficeWord::tableMergeSelectedCells()
{
    if (m_selectionCell.table == 0 || m_selectionCell.count < 2)
        return;
    auto &cells = m_tables[size_t(m_selectionCell.table - 1)].rows[size_t(m_selectionCell.row - 1)];
    const auto first = cells.begin() + (m_selectionCell.column - 1);
    // Texts of the other cells are joined onto the first, with a line break before each that has
    // text. Spans add up, so the merged cell covers all their grid columns.
    for (auto other = first + 1; other != first + m_selectionCell.count; ++other) {
        if (!other->text.isEmpty())
            first->text += (first->text.isEmpty() ? QString() : QStringLiteral("\n")) + other->text;
        first->span += other->span;
    }
    // The merged cells leave the row, so later columns shift left: merging columns 2 and 3 of a
    // 4-cell row makes old column 4 column 3. The selection shrinks back to one cell.
    cells.erase(first + 1, first + m_selectionCell.count);
    m_selectionCell.count = 1;
}

void OfficeWord::writeTable(QByteArray &xml, const Table &table) const
{
    // Set widths are kept, and the rest of the usable width is shared among unset columns, at
    // least 36 points each. In portrait 468 points are usable, so widths {100, 0, 0} give each
    // unset column 184 points, and grid widths of 2000, 3680 and 3680 twips.
    const double usable = getInfo(PageWidth) - getInfo(LeftMargin) - getInfo(RightMargin);
    double given = 0;
    int unset = 0;
    for (double w : table.widths) {
        given += w;
        unset += w <= 0;
    }
    const double share = unset > 0 ? std::max(36.0, (usable - given) / unset) : 0;
    std::vector<int> twips;
    for (double w : table.widths)
        twips.push_back(qRound((w > 0 ? w : share) * kTwipsPerPoint));

    xml += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += QByteArray("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
    // A fixed layout makes the grid widths govern the columns rather than their content.
    xml += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (int w : twips)
        xml += "<w:gridCol w:w=\"" + QByteArray::number(w) + "\"/>";
    xml += "</w:tblGrid>";
    for (const auto &row : table.rows) {
        xml += "<w:tr>";
        size_t grid = 0;
        for (const Cell &c : row) {
            // A cell's width is the sum of the grid columns it spans; a span running past the grid
            // stops at its end.
            int width = 0;
            for (int s = 0; s < c.span && grid < twips.size(); ++s)
                width += twips[grid++];
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(width) + "\" w:type=\"dxa\"/>";
            if (c.span > 1)
                xml += "<w:gridSpan w:val=\"" + QByteArray::number(c.span) + "\"/>";
            if (c.fill >= 0) {
                xml += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"";
                appendHex(xml, c.fill);
                xml += "\"/>";
            }
            xml += "</w:tcPr>";
            // Each line is a paragraph: a merged cell keeps each merged text as one of its own.
            for (const QStringView text : textLines(c.text)) {
                // Any alignment other than left is written for each paragraph; an empty text still
                // gives one empty paragraph, as a cell needs one.
                xml += "<w:p>";
                if (c.align != Align::Left)
                    xml += QByteArray("<w:pPr><w:jc w:val=\"") + alignWord(c.align) + "\"/></w:pPr>";
                if (!text.isEmpty()) {
                    xml += "<w:r>";
                    if (c.colour >= 0)
                        appendRunProperties(xml, {}, 0, c.colour);
                    xml += "<w:t xml:space=\"preserve\">";
                    appendEscaped(xml, text);
                    xml += "</w:t></w:r>";
                }
                xml += "</w:p>";
            }
            xml += "</w:tc>";
        }
        xml += "</w:tr>";
    }
    xml += "</w:tbl>";
}

QByteArray OfficeWord::documentXml() const
{
    QByteArray xml;
    // The buffer is reserved ahead from the cell count, about 160 bytes per cell over a 4 KB base.
    qsizetype cells = 0;
    for (const Table &t : m_tables)
        cells += qsizetype(t.rows.size()) * t.columns;
    xml.reserve(4096 + cells * 160);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"";
    xml += kWordNamespace;
    xml += "\">";
    // A background is written only when set; closeDoc leaves it at -1.
    if (m_background >= 0) {
        xml += "<w:background w:color=\"";
        appendHex(xml, m_background);
        xml += "\"/>";
    }
    xml += "<w:body>";
    for (const Paragraph &p : m_paragraphs) {
        // A table's place paragraph writes the whole table instead of a paragraph.
        if (p.table != 0) {
            writeTable(xml, m_tables[size_t(p.table - 1)]);
            continue;
        }
        xml += "<w:p>";
        if (p.centred)
            xml += "<w:pPr><w:jc w:val=\"center\"/></w:pPr>";
        for (const Run &run : p.runs) {
            xml += "<w:r>";
            appendRunProperties(xml, run.font.name, run.font.size, run.font.colour);
            xml += "<w:t xml:space=\"preserve\">";
            appendEscaped(xml, run.text);
            xml += "</w:t></w:r>";
        }
        xml += "</w:p>";
    }
    // A document ends with a paragraph, also after a table.
    if (!m_paragraphs.empty() && m_paragraphs.back().table != 0)
        xml += "<w:p/>";
    // Section sizes in twips: portrait gives 12240 by 15840 with 1440 margins; landscape swaps
    // width and height and marks the orientation. Header and footer sit 720 twips from the edge.
    const int width = int((m_landscape ? kPageHeight : kPageWidth) * kTwipsPerPoint);
    const int height = int((m_landscape ? kPageWidth : kPageHeight) * kTwipsPerPoint);
    const QByteArray margin = QByteArray::number(int(kMargin * kTwipsPerPoint));
    xml += "<w:sectPr><w:pgSz w:w=\"" + QByteArray::number(width) + "\" w:h=\""
           + QByteArray::number(height) + "\"" + (m_landscape ? " w:orient=\"landscape\"" : "")
           + "/><w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" + margin
           + "\" w:left=\"" + margin + "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
           + "</w:sectPr></w:body></w:document>";
    return xml;
}

// The table's font is the document's default, so that its many cells carry no font of their own.
QByteArray OfficeWord::stylesXml() const
{
    // With no table, the font current at save time is the default.
    const Font &font = m_tables.empty() ? m_font : m_tables.front().font;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles xmlns:w=\"";
    xml += kWordNamespace;
    xml += "\"><w:docDefaults><w:rPrDefault>";
    appendRunProperties(xml, font.name, font.size, font.colour);
    // Paragraphs get no space after them and single line spacing, 240 in 240ths of a line.
    xml += "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
           "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults></w:styles>";
    return xml;
}

int OfficeWord::saveAs(const QString &path)
{
    if (!m_open) {
        m_error = QStringLiteral("No document is open.");
        return 0;
    }
    // The package is built in a temporary folder that is removed, with everything in it, when this
    // method returns.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/gig-docx-XXXXXX"));
    if (!folder.isValid()) {
        m_error = temporaryFolderFailureText(folder.errorString());
        return 0;
    }
    const QString written = folder.filePath(QStringLiteral("document.docx"));
    // All parts are fixed except document.xml and styles.xml, built from the current state; the
    // document stays open after saving.
    const std::vector<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(kPackageRels)},
        {QStringLiteral("word/_rels/document.xml.rels"), QByteArray(kDocumentRels)},
        {QStringLiteral("word/document.xml"), documentXml()},
        {QStringLiteral("word/styles.xml"), stylesXml()},
        {QStringLiteral("word/settings.xml"), QByteArray(kSettings)},
    };
    if (!writePackage(written, parts, m_error)) {
        // A failed package write is reported as a temporary-folder failure, wrapping the reason
        // writePackage gave.
        m_error = temporaryFolderFailureText(m_error);
        return 0;
    }
    const QString name = putInPlace(written, path, m_error);
    if (name.isEmpty())
        return 0;
    m_fileName = name;
    return 1;
}

QString OfficeWord::plainText() const
{
    QString text;
    // Each text paragraph is one line of its runs joined, and an empty paragraph gives an empty
    // line.
    for (const Paragraph &p : m_paragraphs) {
        if (p.table == 0) {
            for (const Run &run : p.runs)
                appendPlainLine(text, run.text);
            text += u'\n';
            continue;
        }
        // A row is a line: a cell's lines run on in it, a blank between them.
        for (const auto &row : m_tables[size_t(p.table - 1)].rows) {
            for (std::size_t column = 0; column < row.size(); ++column) {
                if (column > 0)
                    text += u'\t';
                appendLines(text, row[column].text, u" ", appendPlainLine);
            }
            text += u'\n';
        }
    }
    return text;
}

QString OfficeWord::html() const
{
    QString out = QStringLiteral("<html><body>");
    for (const Paragraph &p : m_paragraphs) {
        // Text paragraphs keep their centring but no font; run text is escaped and joined.
        if (p.table == 0) {
            out += p.centred ? QStringLiteral("<p align=\"center\">") : QStringLiteral("<p>");
            for (const Run &run : p.runs)
                appendMarkupEscaped(out, run.text);
            out += QStringLiteral("</p>");
            continue;
        }
        out += QStringLiteral("<table border=\"1\" cellspacing=\"0\">");
        for (const auto &row : m_tables[size_t(p.table - 1)].rows) {
            out += QStringLiteral("<tr>");
            for (const Cell &c : row) {
                // Each cell carries its span and alignment; a fill becomes a bgcolor in RRGGBB
                // hex, and a cell's lines are parted by <br> with blanks kept.
                out += QStringLiteral("<td colspan=\"%1\" align=\"%2\"").arg(c.span).arg(QLatin1String(alignWord(c.align)));
                if (c.fill >= 0)
                    out += QStringLiteral(" bgcolor=\"#%1\"").arg(QString::fromLatin1([&] {
                        QByteArray hex;
                        appendHex(hex, c.fill);
                        return hex;
                    }()));
                out += u'>';
                appendLines(out, c.text, u"<br>", appendMarkupKeepingBlanks);
                out += QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>");
        }
        out += QStringLiteral("</table>");
    }
    return out + QStringLiteral("</body></html>");
}

int OfficeWord::copy() const
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Nothing is copied without an open document or outside a GUI application; the answer is then
    // 0.
    if (!m_open || !app)
        return 0;
    // The clipboard takes ownership of the mime data, so it is not deleted here; a program pasting
    // it picks the HTML or the plain form.
    auto *data = new QMimeData;
    data->setHtml(html());
    data->setText(plainText());
    app->clipboard()->setMimeData(data);
    return 1;
}

void OfficeWord::closeDoc()
{
    m_open = false;
    // Closing resets font, background, orientation, content and selection, so the next document
    // starts from defaults.
    m_font = {};
    m_background = -1;
    m_landscape = false;
    m_paragraphs.clear();
    m_tables.clear();
    m_selectionCell = {};
}

} // namespace gig::platform
