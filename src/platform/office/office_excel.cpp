/*
 * Writes a spreadsheet one row at a time, either through libxlsxwriter in constant-memory mode or,
 * for a workbook opened as a template, through XlsxTemplate. Cell writes and single-cell
 * formatting go into m_pending, a map of held rows by number. Once the writer moves kHeldRows past
 * a row, flushRowsBefore hands it to writeRow in ascending order, which constant-memory output
 * needs. Range formatting is kept as rules, and merges are filed by their first row; writeRow
 * resolves both into shared looks. saveAs flushes every held row, writes the file in the work
 * folder, moves it onto the target path and then always discards the workbook.
 */
#include "platform/office/office_excel.h"

#include "platform/core/file_error.h"
#include "platform/core/shown_text.h"
#include "platform/core/text.h"
#include "platform/office/put_in_place.h"
#include "platform/office/typed_text.h"
#include "platform/office/xml_scanner.h"
#include "platform/office/xlsx_template.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace gig::platform {

namespace {

// Rows held back before they are written out, so that range formatting set just after a few
// rows were written still reaches them.
constexpr int kHeldRows = 16;
// The most characters a cell's text keeps; typeInto cuts longer text to this width with
// fitToWidth.
constexpr int kMaxCellText = 32767;

// Turns a colour reference laid out as 0x00BBGGRR into the 0xRRGGBB value the library takes:
// 0x0000FF, whose red byte is 0xFF, becomes 0xFF0000.
lxw_color_t rgbFromRef(qint32 ref)
{
    const auto r = quint32(ref) & 0xff, g = (quint32(ref) >> 8) & 0xff, b = (quint32(ref) >> 16) & 0xff;
    return (r << 16) | (g << 8) | b;
}

// The number format code for a typed look; places adds that many zeros after a point, so Currency
// with 2 places gives "$#,##0.00" and Percent with 1 gives "0.0%". General gives an empty code,
// which lxwFormat leaves unset.
QString numberFormatFor(TypedText::Look look, int places)
{
    const QString decimals = places > 0 ? u'.' + QString(places, u'0') : QString();
    switch (look) {
    case TypedText::Look::General: return {};
    case TypedText::Look::Grouped: return QStringLiteral("#,##0") + decimals;
    case TypedText::Look::Currency: return QStringLiteral("$#,##0") + decimals;
    case TypedText::Look::Percent: return u'0' + decimals + u'%';
    case TypedText::Look::ShortDate: return QStringLiteral("m/d/yyyy");
    case TypedText::Look::LongDate: return QStringLiteral("mmmm d, yyyy");
    case TypedText::Look::Clock24: return QStringLiteral("h:mm");
    case TypedText::Look::Clock12: return QStringLiteral("h:mm AM/PM");
    }
    return {};
}

// A text cell as tab-separated text carries it: in double quotes (with its quotes doubled) when
// it holds a line break, a tab or a quote, or begins as a formula would, so that a spreadsheet
// pasting it takes it whole and as text. A NUL, which would end the text for a program pasting
// it, goes as its picture, as in a file of delimited text.
QString tabSeparatedField(QString text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    text.replace(QChar(0), controlPicture(QChar(0)));
    const bool quoted = (!text.isEmpty() && kFormulaStarts.contains(text.front())) || text.contains(u'\n')
                        || text.contains(u'\r') || text.contains(u'\t') || text.contains(u'"');
    if (!quoted)
        return text;
    // Quotes are doubled inside one enclosing pair: He said "hi" goes out as "He said ""hi""".
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The sheet's day number, which counts a 29 February 1900 that never was.
double sheetSerial(const QDate &date)
{
    // Two day-zero bases. Counting from 31 December 1899 gives 1 January 1900 serial 1 and 28
    // February 1900 serial 59. From 1 March on the base is a day earlier, so 1 March 1900 is 61,
    // and serial 60 is left for the counted 29 February.
    static const qint64 before1900 = QDate(1899, 12, 31).toJulianDay();
    static const qint64 from1900March = QDate(1899, 12, 30).toJulianDay();
    const qint64 jd = date.toJulianDay();
    return double(date < QDate(1900, 3, 1) ? jd - before1900 : jd - from1900March);
}

// A file is what its name says: a workbook, one with macros, or else (a template saved into
// itself) what the template is.
XlsxTemplate::FileKind fileKind(const QString &path)
{
    // Only the extension decides, in any letter case: "Book.XLSM" is a macro workbook, while
    // ".xltx" or a name with no extension keeps the template's own kind.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return XlsxTemplate::FileKind::Workbook;
    if (path.endsWith(QStringLiteral(".xlsm"), Qt::CaseInsensitive))
        return XlsxTemplate::FileKind::MacroWorkbook;
    return XlsxTemplate::FileKind::AsItIs;
}

} // namespace

OfficeExcel::OfficeExcel()
{
    // Slot 0 of both lists is the default each cell starts with; discard trims the lists back to
    // this slot rather than emptying them, so index 0 keeps meaning general format and plain look.
    m_numberFormats.emplace_back(); // 0: general
    m_looks.emplace_back();         // 0: plain
}

OfficeExcel::~OfficeExcel()
{
    // A workbook still open and never saved is dropped here and its work file removed, not written
    // out.
    discard();
}

int OfficeExcel::init()
{
    // The work folder lives as long as this object and is reused by every later workbook;
    // newWorkbook and openWorkbook call init only when it does not exist yet. On failure m_error
    // carries the reason and 0 is the answer.
    m_workDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/gig-xlsx-XXXXXX"));
    if (!m_workDir->isValid()) {
        m_error = temporaryFolderFailureText(m_workDir->errorString());
        return 0;
    }
    return 1;
}

int OfficeExcel::newWorkbook()
{
    // Any open workbook is dropped first, so its held rows, rules and formats never reach the new
    // one.
    discard();
    if (!m_workDir && init() != 1)
        return 0;
    m_workFile = m_workDir->filePath(QStringLiteral("book.xlsx"));
    const QByteArray tmpDir = QFile::encodeName(m_workDir->path());
    lxw_workbook_options options{};
    // Constant-memory mode writes each finished row to a temporary file, which is why rows must
    // reach the library in ascending order and why writeRow checks that file for write errors. The
    // temporary files go into the work folder, and zip64 lets the package grow past plain zip size
    // limits.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    options.use_zip64 = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(m_workFile).constData(), &options);
    if (!m_workbook) {
        m_error = QStringLiteral("The workbook could not be created.");
        return 0;
    }
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    // The palette is cleared for each workbook, so positions set for an earlier one do not carry
    // over.
    m_palette.fill(0);
    m_fileName.clear();
    m_templateFile.clear();
    // A workbook without its first sheet counts as not opened.
    return m_sheet ? 1 : 0;
}

int OfficeExcel::openWorkbook(const QString &path)
{
    discard();
    if (!m_workDir && init() != 1)
        return 0;
    auto book = std::make_unique<XlsxTemplate>();
    // The template is read into the work folder and only replaces the discarded state on success,
    // so a failed open leaves no workbook open and m_error set from the template.
    if (!book->open(path, m_workDir->path())) {
        m_error = book->errorText();
        return 0;
    }
    m_template = std::move(book);
    m_workFile = m_workDir->filePath(QStringLiteral("book.xlsx"));
    m_palette.fill(0);
    m_fileName.clear();
    // save() writes back to this path; newWorkbook clears it.
    m_templateFile = path;
    return 1;
}

OfficeExcel::Range OfficeExcel::range(QStringView first, QStringView last) const
{
    // Both ends are parsed separately and then put in order, so ("C5", "A2") and ("A5", "C2") both
    // become A2:C5; a blank last cell makes the range the first cell alone. An unreadable end
    // leaves the range invalid for callers to check.
    Range r{CellAddress::parse(first), CellAddress::parse(last)};
    if (last.trimmed().isEmpty())
        r.last = r.first;
    if (r.last.row < r.first.row)
        std::swap(r.first.row, r.last.row);
    if (r.last.column < r.first.column)
        std::swap(r.first.column, r.last.column);
    return r;
}

OfficeExcel::Cell &OfficeExcel::Row::at(int column)
{
    // A column past the last one held is appended, the usual case when cells come left to right.
    if (cells.empty() || cells.back().first < column)
        return cells.emplace_back(column, Cell{}).second;
    // Otherwise a binary search keeps cells sorted by column, answering the existing cell or
    // inserting an empty one in place, so a column is never held twice.
    const auto place = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const auto &entry, int c) { return entry.first < c; });
    if (place != cells.end() && place->first == column)
        return place->second;
    return cells.insert(place, {column, Cell{}})->second;
}

OfficeExcel::Cell *OfficeExcel::cellAt(const CellAddress &address)
{
    // Rows up to m_writtenThrough are already in the file and cannot change, so writes and
    // single-cell formatting aimed at them are dropped.
    if (!isOpen() || !address.isValid() || address.row <= m_writtenThrough)
        return nullptr;
    // Only a new lowest row releases rows: touching row 40 after row 39 flushes every held row
    // before 24, keeping at most kHeldRows rows open behind the newest.
    if (address.row > m_lastRowTouched) {
        m_lastRowTouched = address.row;
        flushRowsBefore(address.row - kHeldRows);
    }
    auto [place, added] = m_pending.try_emplace(address.row);
    // A newly held row takes a cleared cell vector left by a flushed row, reusing its capacity
    // instead of allocating.
    if (added && !m_spareCells.empty()) {
        place->second.cells = std::move(m_spareCells.back());
        m_spareCells.pop_back();
    }
    return &place->second.at(address.column);
}

void OfficeExcel::typeInto(Cell &cell, const QString &text)
{
    // Kind, value and number format all come from reading the text as typed. look indexes the
    // number format and drops to 0 for text and formulas, so they keep the general format.
    const TypedText typed = readTyped(text);
    int look = int(typed.look);
    switch (typed.kind) {
    case TypedText::Kind::Blank:
        cell.kind = Cell::Kind::Empty;
        cell.text.clear();
        return;
    case TypedText::Kind::Text:
        cell.kind = Cell::Kind::Text;
        // The text as typed is shared, not copied, when nothing was taken off it.
        cell.text = typed.text.size() == text.size() && typed.text.size() <= kMaxCellText
                        ? text
                        : fitToWidth(typed.text, kMaxCellText).toString();
        look = 0;
        break;
    case TypedText::Kind::Formula:
        cell.kind = Cell::Kind::Formula;
        cell.text = typed.text.toString();
        look = 0;
        break;
    case TypedText::Kind::Number:
        cell.kind = Cell::Kind::Number;
        cell.number = typed.number;
        break;
    case TypedText::Kind::Date:
        cell.kind = Cell::Kind::Number;
        cell.number = sheetSerial(typed.date);
        break;
    case TypedText::Kind::Time:
        cell.kind = Cell::Kind::Number;
        // A time becomes a fraction of a day: 18:00 is 64800 / 86400 = 0.75.
        cell.number = typed.secondOfDay / 86400.0;
        break;
    }
    // A general number, and any text or formula, keeps format 0.
    if (look == 0) {
        cell.numberFormat = 0;
        return;
    }
    // Each look is spelt out once per workbook.
    qint16 &known = m_lookFormats[size_t(look) * kPlacesKept + size_t(std::min(typed.places, int(kPlacesKept) - 1))];
    // A slot of 0 means not yet resolved, since numberFormatIndex never answers 0. Places above 15
    // share the last slot of their look. For example, Grouped with 2 places resolves "#,##0.00"
    // once, and later such cells reuse its index.
    if (known == 0)
        known = qint16(numberFormatIndex(numberFormatFor(typed.look, typed.places)));
    cell.numberFormat = known;
}

int OfficeExcel::numberFormatIndex(const QString &format)
{
    // A linear search from 1 answers an existing code's index, so a code is listed once; a new
    // code is appended. Slot 0, the general format, is never matched.
    for (size_t i = 1; i < m_numberFormats.size(); ++i)
        if (m_numberFormats[i] == format)
            return int(i);
    m_numberFormats.push_back(format);
    return int(m_numberFormats.size() - 1);
}

void OfficeExcel::writeToCell(const CellAddress &address, const QString &text)
{
    Cell *target = cellAt(address);
    if (!target)
        return;
    typeInto(*target, text);
    // For copy(), text cells are kept in their tab-separated form, and every other cell, blanks
    // included, as the given text trimmed.
    if (m_keepForCopy)
        m_kept[{address.row, address.column}] = target->kind == Cell::Kind::Text
                                                    ? tabSeparatedField(target->text)
                                                    : text.trimmed();
}

void OfficeExcel::setColumnWidth(QStringView letters, double width)
{
    // Letters name a 1-based column ("A" is 1); letters giving 0 or less are ignored. The library
    // counts from 0, hence column - 1. A width takes effect at once, not through the held rows.
    const int column = columnNumber(letters);
    if (column <= 0)
        return;
    if (m_template)
        m_template->setColumnWidth(column, width);
    else if (m_sheet)
        worksheet_set_column(m_sheet, column - 1, column - 1, width, nullptr);
}

void OfficeExcel::mergeCells(QStringView first, QStringView last)
{
    const Range r = range(first, last);
    // Only ranges of more than one cell that start below the written rows are kept. Each is filed
    // under its first row, so writeRow adds the merge when that row goes out.
    if (isOpen() && r.isValid() && !r.isSingle() && r.first.row > m_writtenThrough)
        m_merges.emplace(r.first.row, std::pair{r.first, r.last});
}

template <typename Change>
void OfficeExcel::format(QStringView first, QStringView last, Change change)
{
    const Range r = range(first, last);
    if (!isOpen() || !r.isValid())
        return;
    // A single cell gets a style of its own, made on first use and then changed in place, so later
    // calls on the same cell add to it.
    if (r.isSingle()) {
        Cell *cell = cellAt(r.first);
        if (!cell)
            return;
        if (cell->styleIndex < 0) {
            cell->styleIndex = int(m_cellStyles.size());
            m_cellStyles.emplace_back();
        }
        change(m_cellStyles[cell->styleIndex]);
        return;
    }
    // A range becomes a rule, removed only by discard, that reaches each cell of the range written
    // out after this point.
    Rule rule{r.first.row, r.first.column, r.last.row, r.last.column, {}};
    change(rule.look);
    m_rules.push_back(rule);
}

void OfficeExcel::setCellFontName(QStringView first, QStringView last, const QString &name)
{
    format(first, last, [&](CellLook &s) { s.fontName = name; });
}

void OfficeExcel::setCellFontSize(QStringView first, QStringView last, double size)
{
    format(first, last, [&](CellLook &s) { s.fontSize = size; });
}

void OfficeExcel::setCellFontStyle(QStringView first, QStringView last, QStringView style)
{
    // A style containing "Bold" or "Italic", in any case, sets that attribute; each call sets
    // both, so "Regular" clears both.
    const bool bold = style.contains(u"Bold", Qt::CaseInsensitive);
    const bool italic = style.contains(u"Italic", Qt::CaseInsensitive);
    format(first, last, [&](CellLook &s) {
        s.bold = bold;
        s.italic = italic;
    });
}

void OfficeExcel::setCellFontColor(QStringView first, QStringView last, int palettePosition)
{
    // Positions 1 to 56 read the palette; any other position, 0 included, sets colour reference 0.
    const qint32 colour = palettePosition > 0 && palettePosition < int(m_palette.size())
                              ? m_palette[palettePosition]
                              : 0;
    format(first, last, [&](CellLook &s) { s.fontColor = colour; });
}

void OfficeExcel::setCellFontColorValue(QStringView first, QStringView last, qint32 colour)
{
    format(first, last, [&](CellLook &s) { s.fontColor = colour; });
}

void OfficeExcel::setCellBackgroundColor(QStringView first, QStringView last, int palettePosition)
{
    // Unlike the font colour, a position outside 1 to 56 leaves the fill unchanged.
    if (palettePosition <= 0 || palettePosition >= int(m_palette.size()))
        return;
    const qint32 colour = m_palette[palettePosition];
    format(first, last, [&](CellLook &s) { s.fillColor = colour; });
}

void OfficeExcel::setPaletteColor(int position, qint32 colour)
{
    // Position 0 and anything past 56 are ignored, so 56 positions can be set.
    if (position > 0 && position < int(m_palette.size()))
        m_palette[position] = colour;
}

int OfficeExcel::lookFor(int row, int column, const Cell &cell)
{
    // Each of the first 48 covering rules sets its bit in mask; a covering rule past those marks
    // the cell as beyond the mask.
    quint64 mask = 0;
    bool beyondMask = false;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const Rule &rule = m_rules[i];
        if (row >= rule.firstRow && row <= rule.lastRow && column >= rule.firstColumn
            && column <= rule.lastColumn) {
            if (i < 48)
                mask |= quint64(1) << i;
            else
                beyondMask = true;
        }
    }
    // The mask sits above the 16 bits of the number format index, so cells under the same rules
    // with the same format share a key: cells under rules 0 and 2 with format 3 get key 0x50003.
    const quint64 quickKey = (mask << 16) | quint64(cell.numberFormat);
    // Cells with a style of their own, or under a rule past the 48th, take the slow path every
    // time, since the key cannot tell them apart.
    const bool quick = cell.styleIndex < 0 && !beyondMask;
    if (quick) {
        if (const auto found = m_ruleLooks.constFind(quickKey); found != m_ruleLooks.cend())
            return found.value();
    }

    // Covering rules are applied in the order they were set, and the cell's own style last.
    CellLook look;
    for (const Rule &rule : m_rules)
        if (row >= rule.firstRow && row <= rule.lastRow && column >= rule.firstColumn
            && column <= rule.lastColumn)
            look.apply(rule.look);
    if (cell.styleIndex >= 0)
        look.apply(m_cellStyles[cell.styleIndex]);
    look.numberFormat = m_numberFormats[cell.numberFormat];
    // A look with nothing set, number format included, is index 0 and gets no library format.
    if (look.isPlain()) {
        if (quick)
            m_ruleLooks.insert(quickKey, 0);
        return 0;
    }

    // Looks are shared through a key of all their fields, so cells with equal looks get one index
    // and, through lxwFormat, one library format.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(look.fontName)
                            .arg(look.fontSize)
                            .arg(look.bold)
                            .arg(look.italic)
                            .arg(look.fontColor)
                            .arg(look.fillColor)
                            .arg(look.numberFormat);
    int index = m_lookIndex.value(key, -1);
    if (index < 0) {
        index = int(m_looks.size());
        m_lookIndex.insert(key, index);
        m_looks.push_back(look);
    }
    if (quick)
        m_ruleLooks.insert(quickKey, index);
    return index;
}

lxw_format *OfficeExcel::lxwFormat(int look)
{
    if (look <= 0)
        return nullptr;
    // Looks can be added after earlier formats were made, so the cache grows to the current number
    // of looks; lookFor only answers indexes into m_looks.
    if (size_t(look) >= m_lxwFormats.size())
        m_lxwFormats.resize(m_looks.size(), nullptr);
    lxw_format *&fmt = m_lxwFormats[size_t(look)];
    if (fmt)
        return fmt;
    const CellLook &style = m_looks[size_t(look)];
    // Each look's library format is made once, on first use, and only fields that are set apply:
    // an empty font name, a size of 0, a negative colour or a non-positive bold or italic leave
    // the library default.
    fmt = workbook_add_format(m_workbook);
    if (!style.fontName.isEmpty())
        format_set_font_name(fmt, style.fontName.toUtf8().constData());
    if (style.fontSize > 0)
        format_set_font_size(fmt, style.fontSize);
    if (style.bold > 0)
        format_set_bold(fmt);
    if (style.italic > 0)
        format_set_italic(fmt);
    if (style.fontColor >= 0)
        format_set_font_color(fmt, rgbFromRef(style.fontColor));
    if (style.fillColor >= 0) {
        format_set_pattern(fmt, LXW_PATTERN_SOLID);
        format_set_bg_color(fmt, rgbFromRef(style.fillColor));
    }
    if (!style.numberFormat.isEmpty())
        format_set_num_format(fmt, style.numberFormat.toUtf8().constData());
    return fmt;
}

void OfficeExcel::writeTemplateRowsBefore(int row)
{
    if (!m_template)
        return;
    // Writes each row the template reports before row, with no new cells, so rows held only by the
    // template keep ascending order with the held ones; the loop ends when the template answers 0.
    for (int next; (next = m_template->templateRowBefore(row)) != 0;) {
        Row cells;
        writeRow(next, cells);
    }
}

void OfficeExcel::flushRowsBefore(int row)
{
    // Held rows leave from the front of the map, lowest first, each after the template rows before
    // it.
    while (!m_pending.empty() && m_pending.begin()->first < row) {
        // The node is extracted so the row can be written and its cell vector moved out without
        // copying.
        auto node = m_pending.extract(m_pending.begin());
        writeTemplateRowsBefore(node.key());
        writeRow(node.key(), node.mapped());
        // The row's storage serves a later row.
        node.mapped().cells.clear();
        m_spareCells.push_back(std::move(node.mapped().cells));
    }
}

const char *OfficeExcel::utf8(const QString &text)
{
    // Fast path for ASCII: each character is stored as one byte in the reused buffer. The first
    // character at or above 0x80 switches to converting the whole text to UTF-8. The pointer holds
    // only until the next call.
    m_utf8.resize(size_t(text.size()));
    char *out = m_utf8.data();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            m_utf8 = text.toStdString();
            break;
        }
        *out++ = char(c.unicode());
    }
    return m_utf8.c_str();
}

void OfficeExcel::writeRow(int row, Row &cells)
{
    const lxw_row_t r = lxw_row_t(row - 1);
    // The template's cells take the formatting of the ranges over them.
    if (m_template) {
        for (const int column : m_template->templateColumns(row))
            cells.at(column);
    }
    // A filled range shows its fill in its empty cells too.
    for (const Rule &rule : m_rules)
        if (rule.look.fillColor >= 0 && row >= rule.firstRow && row <= rule.lastRow)
            for (int column = rule.firstColumn; column <= rule.lastColumn; ++column)
                cells.at(column);
    // Merges filed under this row are added now and then dropped from the map. A template only
    // records the merge; otherwise the library writes the range with the look of its head cell.
    const auto [mergesFrom, mergesTo] = m_merges.equal_range(row);
    for (auto merge = mergesFrom; merge != mergesTo; ++merge) {
        const auto &[first, last] = merge->second;
        if (m_template) {
            m_template->addMerge(first.row, first.column, last.row, last.column);
            continue;
        }
        const Cell &head = cells.at(first.column);
        worksheet_merge_range(m_sheet, r, lxw_col_t(first.column - 1), lxw_row_t(last.row - 1),
                              lxw_col_t(last.column - 1), "", lxwFormat(lookFor(row, first.column, head)));
    }
    m_merges.erase(mergesFrom, mergesTo);
    // From here on cellAt refuses this row and every row above it.
    m_writtenThrough = std::max(m_writtenThrough, row);
    if (m_template) {
        // The template takes the row between startRow and endRow, each cell with its look index
        // and that look.
        m_template->startRow(row);
        for (const auto &[column, cell] : cells.cells) {
            const int look = lookFor(row, column, cell);
            m_template->writeCell(column, cell, look, m_looks[size_t(look)]);
        }
        m_template->endRow();
        return;
    }
    for (const auto &[column, cell] : cells.cells) {
        const lxw_col_t c = lxw_col_t(column - 1);
        lxw_format *fmt = lxwFormat(lookFor(row, column, cell));
        switch (cell.kind) {
        // An empty cell is written only when it carries a format, such as a range's fill;
        // otherwise it stays absent from the sheet.
        case Cell::Kind::Empty:
            if (fmt)
                worksheet_write_blank(m_sheet, r, c, fmt);
            break;
        case Cell::Kind::Number:
            worksheet_write_number(m_sheet, r, c, cell.number, fmt);
            break;
        case Cell::Kind::Text:
            // The library escapes controls but stops at a NUL and takes "_x0041_" for "A".
            worksheet_write_string(m_sheet, r, c, utf8(sheetEscaped(cell.text)), fmt);
            break;
        case Cell::Kind::Formula:
            worksheet_write_formula(m_sheet, r, c, utf8(cell.text), fmt);
            break;
        }
    }
    // The rows go to a work file as they come: a write that failed (a full disk) is caught here,
    // while the reason is still known.
    if (m_writeError.isEmpty() && m_sheet->optimize_tmpfile && std::ferror(m_sheet->optimize_tmpfile))
        m_writeError = QString::fromLocal8Bit(std::strerror(errno));
}

int OfficeExcel::copy(QStringView first, QStringView last)
{
    const Range r = range(first, last);
    // Without setKeepForCopy nothing was kept, so the answer is 0.
    if (!m_keepForCopy || !r.isValid())
        return 0;
    QString text;
    // Each row of the range becomes a line, cells parted by tabs, and a cell never written leaves
    // its field empty: A1:C1 with only B1 holding "x" gives "\tx\t\n".
    for (int row = r.first.row; row <= r.last.row; ++row) {
        for (int column = r.first.column; column <= r.last.column; ++column) {
            if (column > r.first.column)
                text += u'\t';
            if (const auto found = m_kept.find({row, column}); found != m_kept.end())
                text += found->second;
        }
        text += u'\n';
    }
    // The clipboard is set only in a GUI application; elsewhere the text is built and dropped, but
    // the answer is still 1.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->clipboard()->setText(text);
    return 1;
}

int OfficeExcel::save()
{
    // A new workbook has no template path, so save() there fails with the no-workbook message.
    return saveAs(m_templateFile);
}

int OfficeExcel::saveAs(const QString &path)
{
    if (!isOpen() || path.isEmpty()) {
        m_error = QStringLiteral("No workbook is open.");
        return 0;
    }
    // Every held row and then every remaining template row is written before the file is made.
    flushRowsBefore(std::numeric_limits<int>::max());
    writeTemplateRowsBefore(std::numeric_limits<int>::max());
    if (m_template) {
        // The template is written to the work file in the kind the target's extension asks for,
        // then moved into place; the workbook is discarded either way.
        const bool saved = m_template->save(m_workFile, fileKind(path));
        if (!saved)
            m_error = temporaryFolderFailureText(m_template->errorText());
        const int answer = saved ? finish(path) : 0;
        discard();
        return answer;
    }
    // The row file is flushed first, so a write failure still waiting in its buffer is caught with
    // its reason.
    if (m_writeError.isEmpty() && m_sheet->optimize_tmpfile && std::fflush(m_sheet->optimize_tmpfile) != 0)
        m_writeError = QString::fromLocal8Bit(std::strerror(errno));
    if (m_writeError.isEmpty()) {
        // errno is cleared so that after a failed close a system reason can be told from the
        // library's own error code.
        errno = 0;
        const lxw_error written = workbook_close(m_workbook);
        // workbook_close also frees the workbook, so the pointers are cleared here and discard
        // does not free it again.
        m_workbook = nullptr;
        m_sheet = nullptr;
        if (written != LXW_NO_ERROR)
            m_writeError = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                      : QString::fromUtf8(lxw_strerror(written));
    }
    if (!m_writeError.isEmpty()) {
        m_error = temporaryFolderFailureText(m_writeError);
        discard();
        return 0;
    }
    const int answer = finish(path);
    discard();
    return answer;
}

int OfficeExcel::finish(const QString &path)
{
    // putInPlace gets the finished work file and m_error for its reason; an empty name means it
    // failed and the answer is 0.
    const QString name = putInPlace(m_workFile, path, m_error);
    if (name.isEmpty())
        return 0;
    m_fileName = name;
    return 1;
}

void OfficeExcel::closeWorkbook()
{
    discard();
}

void OfficeExcel::discard()
{
    // Freeing without closing drops the workbook unwritten.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
    m_template.reset();
    // The work folder stays for the next workbook; only its file is removed.
    if (!m_workFile.isEmpty())
        QFile::remove(m_workFile);
    m_pending.clear();
    m_kept.clear();
    m_merges.clear();
    m_rules.clear();
    m_cellStyles.clear();
    // The format and look lists keep slot 0, so index 0 still means general and plain; the palette
    // is left for newWorkbook and openWorkbook to clear.
    m_numberFormats.resize(1);
    m_lookFormats.fill(0);
    m_looks.assign(1, CellLook{});
    m_lookIndex.clear();
    m_ruleLooks.clear();
    m_lxwFormats.clear();
    // With both row marks back at 0, the next workbook starts writing from its first row.
    m_writtenThrough = 0;
    m_lastRowTouched = 0;
    m_writeError.clear();
}

} // namespace gig::platform
