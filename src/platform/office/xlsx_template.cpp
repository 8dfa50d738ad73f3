/*
 * Fills one sheet of an existing .xlsx workbook and saves the result as a new package, keeping the
 * bytes of everything it does not touch. open() reads the content types, the relationships, the
 * workbook, the sheet the workbook opens on and the style sheet, and records byte offsets of
 * template rows, cells, shared formulas, merges and style lists. The caller then calls startRow,
 * writeCell in ascending column order and endRow for each row, and calls save() last. Rows go out
 * in the order endRow is called, so a template row that comes before a later row has to be written
 * first (templateRowBefore finds it). Finished rows are spooled to rows.xml in the work folder,
 * and save() joins an edited head, those rows and an edited tail into sheet.xml. New cell formats,
 * fonts, fills and number formats are appended to the style lists through per-look caches, and the
 * workbook is set to recalculate when it opens.
 */
#include "platform/office/xlsx_template.h"

#include "platform/core/file_error.h"

#include "platform/office/cell_address.h"
#include "platform/office/moved_formula.h"
#include "platform/office/zip_package.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <limits>

namespace gig::platform {

namespace {

// Finished rows stay in memory until they reach 1 << 20 bytes (1,048,576) and are then appended to
// the rows file; save() reads that file back in chunks of the same size.
constexpr qsizetype kRowsFlushSize = 1 << 20;
constexpr QByteArrayView kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// The package's list of content types, read in open() and written again by save() only when an
// entry in it changed.
const QString kContentTypes = QStringLiteral("[Content_Types].xml");

// A style sheet for a workbook that has none: one font, the two fills every sheet keeps, one
// border and one cell format.
constexpr QByteArrayView kPlainStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "</styleSheet>";

// Elements of a sheet that come after its merged ranges.
constexpr QByteArrayView kAfterMergeCells[] = {
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};
// Elements of a workbook that come after its calculation settings.
constexpr QByteArrayView kAfterCalcPr[] = {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
                                           "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects",
                                           "extLst"};
// The lists of a style sheet in the order they stand.
constexpr QByteArrayView kStyleOrder[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"};
// The parts of a font in the order they are written.
constexpr QByteArrayView kFontOrder[] = {"b",  "i",     "strike", "condense", "extend", "outline", "shadow", "u",
                                         "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};

// The workbook's content type in a file saved as a workbook, without and with macros.
constexpr QByteArrayView kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
// These types are compared with, or written into, the content types and the workbook relationships
// when save() changes the kind of file or adds a style sheet.
constexpr QByteArrayView kMacroWorkbookType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
constexpr QByteArrayView kMacrosType = "application/vnd.ms-office.vbaProject";
constexpr QByteArrayView kStylesType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr QByteArrayView kStylesRelation = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";

// True when name equals any entry of list, which may be one of the tables above or an initializer
// list.
bool listed(QByteArrayView name, const auto &list)
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

// An attribute that is absent or not a number gives fallback, so a row without "r" can fall back
// to the previous row plus one in readSheet.
int toInt(QByteArrayView raw, int fallback = 0)
{
    bool ok = false;
    const int value = raw.toInt(&ok);
    return ok ? value : fallback;
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// A colour reference (0x00BBGGRR) as the sheet's ARGB.
QByteArray argb(qint32 colour)
{
    const quint32 c = quint32(colour);
    // Swaps the low and high bytes and drops the top byte: 0x00123456 gives rgb 0x563412 and
    // "FF563412"; rightJustified pads small values, so 0x00FF0000 gives rgb 0xFF and "FF0000FF".
    const quint32 rgb = ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
    return "FF" + QByteArray::number(rgb, 16).toUpper().rightJustified(6, '0');
}

// A column width as the sheet stores it: with the cell padding, in 256ths of a character.
QByteArray storedWidth(double width)
{
    // Widths under one character are stored as they are.
    if (width < 1)
        return QByteArray::number(width, 'g', 15);
    // The width is rounded to whole pixels at 7 per character, 5 pixels are added, and the result
    // is truncated to a 256th: width 10 gives 75 pixels, 75 / 7 * 256 = 2742.86 truncated to 2742,
    // stored as 2742 / 256 = 10.7109375.
    const int pixels = int(width * 7 + 0.5) + 5;
    return QByteArray::number(double(int(pixels / 7.0 * 256)) / 256, 'g', 15);
}

// The part a relationship of `source` points to.
QString resolvedPart(const QString &source, QByteArrayView target)
{
    // The target is XML-decoded first; a target that starts with "/" is taken from the package
    // root with the slash dropped.
    const QString t = xmlDecoded(target);
    if (t.startsWith(u'/'))
        return t.mid(1);
    // Otherwise the target is relative to the source's folder: source "xl/workbook.xml" and target
    // "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml", and cleanPath folds any "..". An
    // empty source, as for the package's own relationships, has no slash, so the target stands
    // alone.
    const qsizetype slash = source.lastIndexOf(u'/');
    return QDir::cleanPath(source.left(slash + 1) + t);
}

QString relationshipsPart(const QString &part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part with no folder gets "_rels/"
    // plus its name plus ".rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// One Relationship element; begin and end span the whole element so that dropRelatedParts can cut
// it out of the relationships part.
struct Relationship {
    QByteArrayView id, type, target;
    qsizetype begin, end;
};

// Collects the Relationship elements in document order, skipping through each one so that its
// content is not read as a sibling.
std::vector<Relationship> relationships(QByteArrayView xml)
{
    std::vector<Relationship> out;
    XmlScanner scan(xml);
    for (XmlScanner::Tag tag = scan.next(); tag.kind != XmlScanner::Kind::Done; tag = scan.next()) {
        if (tag.opens() && tag.is("Relationship"))
            out.push_back({xmlAttribute(tag.attributes, "Id"), xmlAttribute(tag.attributes, "Type"),
                           xmlAttribute(tag.attributes, "Target"), tag.begin, scan.skipElement(tag).end});
    }
    return out;
}

// A part with some of its bytes replaced; the edits do not overlap.
struct Edit {
    // When begin equals end the edit inserts text at that offset; otherwise the bytes from begin
    // up to end are replaced by text.
    qsizetype begin, end;
    QByteArray text;
};

// Returns xml from `from` up to `to` with the edits applied; the edits are taken by value and
// sorted here, so callers can push them in any order. Example: from 0 to 100 with {50,50,"y"} and
// {10,20,"x"} gives bytes 0-9, "x", bytes 20-49, "y", bytes 50-99.
QByteArray edited(QByteArrayView xml, qsizetype from, qsizetype to, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
    QByteArray out;
    qsizetype kept = from;
    for (const Edit &edit : edits) {
        // An edit that reaches outside the range is left out rather than cutting across the
        // boundary.
        if (edit.begin < from || edit.end > to)
            continue;
        out += xml.sliced(kept, edit.begin - kept);
        out += edit.text;
        kept = edit.end;
    }
    out += xml.sliced(kept, to - kept);
    return out;
}

// The content type entry of a part (an Override naming it) or of an extension (a Default);
// begin is -1 when there is none.
struct TypeEntry {
    // begin and end span the whole entry so that it can be removed; tag is its start tag, for when
    // only that tag is rewritten.
    qsizetype begin = -1, end = -1;
    XmlScanner::Tag tag;
};

// Returns the first element of that name whose attribute, XML-decoded, equals value exactly.
TypeEntry typeEntry(QByteArrayView contentTypes, QByteArrayView element, QByteArrayView attribute, const QString &value)
{
    XmlScanner scan(contentTypes);
    for (XmlScanner::Tag tag = scan.next(); tag.kind != XmlScanner::Kind::Done; tag = scan.next()) {
        if (tag.opens() && tag.is(element) && xmlDecoded(xmlAttribute(tag.attributes, attribute)) == value)
            return {tag.begin, scan.skipElement(tag).end, tag};
    }
    return {};
}

TypeEntry partType(QByteArrayView contentTypes, const QString &part)
{
    // Override part names carry a leading slash, so "xl/workbook.xml" is looked up as
    // "/xl/workbook.xml".
    return typeEntry(contentTypes, "Override", "PartName", u'/' + part);
}

void addPartType(QByteArray &contentTypes, const QString &part, QByteArrayView type)
{
    // The last "</" in the buffer is the root's closing tag, so the new Override becomes the
    // root's last child.
    contentTypes.insert(contentTypes.lastIndexOf("</"),
                        "<Override PartName=\"/" + part.toUtf8() + "\" ContentType=\"" + type.toByteArray() + "\"/>");
}

// Rebuilds a start tag with the same qualified name, prefix included, and the attributes given;
// empty makes it self-closing.
QByteArray startTag(const XmlScanner::Tag &tag, const QByteArray &attributes, bool empty = false)
{
    return '<' + tag.name.toByteArray() + attributes + (empty ? "/>" : ">");
}

QByteArray endTag(QByteArrayView name)
{
    return "</" + name.toByteArray() + '>';
}

} // namespace

// Inclusive ranges intersect when they overlap on both axes: A1:B2 and B2:C3 share B2 and overlap,
// while A1:B2 and C1:D2 do not.
bool XlsxTemplate::Merge::overlaps(const Merge &other) const
{
    return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
           && other.firstColumn <= lastColumn;
}

// Covers every cell of the range except the top-left one, which is the cell that stays visible;
// for B2:C3, (2,2) is not hidden and (3,3) is.
bool XlsxTemplate::Merge::hides(int row, int column) const
{
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn
           && (row != firstRow || column != firstColumn);
}

// Every part that cannot be read fails open() with the same opening words, followed by the reason
// the package reader gives; m_path must already be set.
bool XlsxTemplate::readPart(const QString &name, QByteArray &xml)
{
    QString reason;
    if (readPackagePart(m_path, name, xml, reason))
        return true;
    m_error = QStringLiteral("It is not an Excel workbook (.xlsx): %1").arg(reason);
    return false;
}

bool XlsxTemplate::open(const QString &path, const QString &workFolder)
{
    // m_path is set before the checks because readPart reads from it.
    m_path = path;
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("There is no file of that name.");
        return false;
    }
    QByteArray packageRels;
    if (!readPart(kContentTypes, m_contentTypes) || !readPart(QStringLiteral("_rels/.rels"), packageRels))
        return false;
    // This default is kept when the package relationships name no officeDocument; when several do,
    // the last one wins.
    m_workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship &r : relationships(packageRels)) {
        if (r.type.endsWith("/officeDocument"))
            m_workbookPart = resolvedPart(QString(), r.target);
    }
    if (!readPart(m_workbookPart, m_workbook) || !readPart(relationshipsPart(m_workbookPart), m_workbookRels))
        return false;

    // The sheet the workbook opens on.
    std::vector<QByteArrayView> sheetIds;
    // activeTab stays 0 when the attribute is missing or unreadable; each sheet's "id" is
    // collected in order so that the active one can be looked up among the workbook relationships.
    int activeTab = 0;
    XmlScanner scan(m_workbook);
    for (XmlScanner::Tag tag = scan.next(); tag.kind != XmlScanner::Kind::Done; tag = scan.next()) {
        if (tag.opens() && tag.is("workbookView"))
            activeTab = toInt(xmlAttribute(tag.attributes, "activeTab"));
        else if (tag.opens() && tag.is("sheet"))
            sheetIds.push_back(xmlAttribute(tag.attributes, "id"));
    }
    if (sheetIds.empty()) {
        m_error = QStringLiteral("The workbook has no sheet.");
        return false;
    }
    // An out-of-range activeTab is clamped: 5 with three sheets picks the third sheet, and a
    // negative value picks the first.
    const QByteArrayView sheetId = sheetIds[size_t(std::clamp(activeTab, 0, int(sheetIds.size()) - 1))];
    // Until a styles relationship turns up, the style sheet counts as missing and its path is
    // taken to sit beside the workbook, e.g. "xl/styles.xml"; save() writes one there if it needs
    // it.
    m_stylesMissing = true;
    m_stylesPart = resolvedPart(m_workbookPart, "styles.xml");
    for (const Relationship &r : relationships(m_workbookRels)) {
        if (r.id == sheetId)
            m_sheetPart = resolvedPart(m_workbookPart, r.target);
        if (r.type == kStylesRelation) {
            m_stylesPart = resolvedPart(m_workbookPart, r.target);
            m_stylesMissing = false;
        }
    }
    // open() fails when no relationship matches the chosen sheet's id, when that sheet cannot be
    // read, or when readSheet rejects it.
    if (m_sheetPart.isEmpty() || !readPart(m_sheetPart, m_sheet) || !readSheet())
        return false;
    // A workbook with no style sheet gets the plain one in memory, so the style lists always
    // exist; save() writes it out only if cell formats were added.
    if (m_stylesMissing)
        m_styles = kXmlHead.toByteArray() + kPlainStyles.toByteArray();
    else if (!readPart(m_stylesPart, m_styles))
        return false;
    readStyles();

    // rows.xml is truncated on every open, so two templates open on one work folder would write
    // the same file.
    m_rowsFile.setFileName(QDir(workFolder).filePath(QStringLiteral("rows.xml")));
    if (!m_rowsFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_rowsFile.errorString();
        return false;
    }
    return true;
}

// Walks the sheet's top-level elements once and records the byte spans of dimension, cols,
// sheetData and mergeCells, the template rows and cells keyed by number, the shared formula
// groups, the merges, and where a new mergeCells element would go.
bool XlsxTemplate::readSheet()
{
    using Kind = XmlScanner::Kind;
    XmlScanner scan(m_sheet);
    // childrenOf calls each for every direct child of parent and returns the offset just after the
    // parent's closing tag; a self-closing parent returns its own end, and a document that ends
    // first gives -1, which readSheet rejects.
    const auto childrenOf = [&scan](const XmlScanner::Tag &parent, auto &&each) {
        if (parent.kind != Kind::Start)
            return parent.end;
        for (XmlScanner::Tag tag = scan.next(); tag.kind != Kind::Done; tag = scan.next()) {
            if (tag.kind == Kind::End && tag.depth == parent.depth)
                return tag.end;
            if (tag.opens() && tag.depth == parent.depth + 1)
                each(tag);
            // A child that was not read through is passed over.
            if (tag.kind == Kind::Start && scan.depth() > tag.depth)
                scan.skipElement(tag);
        }
        return qsizetype(-1);
    };
    for (XmlScanner::Tag tag = scan.next(); tag.kind != Kind::Done; tag = scan.next()) {
        // When the root closes and no element listed in kAfterMergeCells came after sheetData, new
        // merges go just before the root's closing tag.
        if (tag.kind == Kind::End && tag.depth == 0) {
            if (m_mergeCellsPlace < 0)
                m_mergeCellsPlace = tag.begin;
            break;
        }
        // Only direct children of the root are handled here; deeper content is reached through
        // childrenOf or skipped.
        if (!tag.opens() || tag.depth != 1)
            continue;
        const qsizetype begin = tag.begin;
        if (tag.is("dimension")) {
            m_dimension = {begin, scan.skipElement(tag).end};
            const QByteArrayView ref = xmlAttribute(tag.attributes, "ref");
            // ref "B2:F9" keeps "B2" as the first cell and reads row 9, column 6 as the last; a
            // ref with no colon, such as "C3", keeps "A1" as the first cell and parses the whole
            // ref as the last. m_lastRow and m_lastColumn only grow, so the dimension written
            // later covers both template cells and written cells.
            m_dimensionFirst = ref.indexOf(':') > 0 ? ref.first(ref.indexOf(':')).toByteArray() : QByteArray("A1");
            const CellAddress last = CellAddress::parse(QString::fromLatin1(ref.sliced(ref.indexOf(':') + 1)));
            m_lastRow = std::max(m_lastRow, last.row);
            m_lastColumn = std::max(m_lastColumn, last.column);
        } else if (tag.is("cols")) {
            // Each col becomes a ColumnRange with its min, max, style and full attribute text, so
            // that sheetHead can write it again with other bounds.
            m_cols = {begin, childrenOf(tag, [this](const XmlScanner::Tag &col) {
                          if (col.is("col"))
                              m_columnRanges.push_back({toInt(xmlAttribute(col.attributes, "min")),
                                                        toInt(xmlAttribute(col.attributes, "max")),
                                                        toInt(xmlAttribute(col.attributes, "style")), col.attributes});
                      })};
        } else if (tag.is("sheetData")) {
            // The sheetData start tag is kept so that sheetHead can open it again, and its prefix
            // is used for every element written into the sheet.
            m_sheetData = tag;
            m_prefix = tag.prefix().toByteArray();
            int lastRow = 0;
            m_sheetDataElement = {begin, childrenOf(tag, [&](const XmlScanner::Tag &rowTag) {
                                      if (!rowTag.is("row"))
                                          return;
                                      TemplateRow row;
                                      row.tag = rowTag;
                                      // A row without a readable "r" follows the previous row, so
                                      // unnumbered rows count 1, 2, 3.
                                      const int number = toInt(xmlAttribute(rowTag.attributes, "r"), lastRow + 1);
                                      const QByteArrayView custom = xmlAttribute(rowTag.attributes, "customFormat");
                                      // A row's s attribute counts only when customFormat is "1"
                                      // or "true"; otherwise row.style keeps its default.
                                      if (custom == "1" || custom == "true")
                                          row.style = toInt(xmlAttribute(rowTag.attributes, "s"));
                                      int lastColumn = 0;
                                      const qsizetype end = childrenOf(rowTag, [&](const XmlScanner::Tag &cellTag) {
                                          if (!cellTag.is("c"))
                                              return;
                                          TemplateCell cell;
                                          cell.tag = cellTag;
                                          const CellAddress at = CellAddress::parse(
                                              QString::fromLatin1(xmlAttribute(cellTag.attributes, "r")));
                                          // Cells follow the same rule: a cell whose "r" does not
                                          // parse is one column past the previous cell.
                                          cell.column = at.isValid() ? at.column : lastColumn + 1;
                                          cell.style = toInt(xmlAttribute(cellTag.attributes, "s"));
                                          qsizetype cellEnd = cellTag.end;
                                          // A cell with content is scanned to its closing tag; an
                                          // f child goes to readFormula, which reads through it,
                                          // and other content such as v is passed over.
                                          if (cellTag.kind == Kind::Start) {
                                              for (XmlScanner::Tag inner = scan.next(); inner.kind != Kind::Done;
                                                   inner = scan.next()) {
                                                  if (inner.opens() && inner.depth == cellTag.depth + 1 && inner.is("f")) {
                                                      readFormula(scan, inner, number, cell);
                                                      continue;
                                                  }
                                                  if (inner.kind == Kind::End && inner.depth == cellTag.depth) {
                                                      cellEnd = inner.end;
                                                      break;
                                                  }
                                              }
                                          }
                                          // cell.element spans the whole c element so that
                                          // keepCell can copy it unchanged.
                                          cell.element = {cellTag.begin, cellEnd};
                                          lastColumn = cell.column;
                                          m_lastColumn = std::max(m_lastColumn, cell.column);
                                          row.cells.push_back(std::move(cell));
                                      });
                                      row.element = {rowTag.begin, end};
                                      lastRow = number;
                                      m_lastRow = std::max(m_lastRow, number);
                                      // A repeated row number replaces the earlier row's entry.
                                      m_rows[number] = std::move(row);
                                  })};
        } else if (tag.is("mergeCells")) {
            m_mergeCells = {begin, childrenOf(tag, [this](const XmlScanner::Tag &merge) {
                                const QByteArrayView ref = xmlAttribute(merge.attributes, "ref");
                                const qsizetype colon = ref.indexOf(':');
                                // With no colon, the first address is parsed from an empty view;
                                // only mergeCell children whose two ends both parse are kept.
                                const CellAddress first = CellAddress::parse(QString::fromLatin1(ref.first(std::max<qsizetype>(colon, 0))));
                                const CellAddress last = CellAddress::parse(QString::fromLatin1(ref.sliced(colon + 1)));
                                if (merge.is("mergeCell") && first.isValid() && last.isValid())
                                    m_merges.push_back({first.row, first.column, last.row, last.column, ref.toByteArray()});
                            })};
        } else {
            // The first element after sheetData that the sheet schema places after mergeCells
            // marks where a new mergeCells element would be inserted.
            if (m_sheetDataElement.found() && m_mergeCellsPlace < 0 && listed(tag.localName(), kAfterMergeCells))
                m_mergeCellsPlace = begin;
            scan.skipElement(tag);
        }
    }
    // readSheet fails when sheetData is absent or never closes, or when no place for merges was
    // found because the root never closed.
    if (!m_sheetDataElement.found() || m_sheetDataElement.end < 0 || m_mergeCellsPlace < 0) {
        m_error = QStringLiteral("Its sheet %1 cannot be read.").arg(m_sheetPart);
        return false;
    }
    return true;
}

// cell.formula spans the whole f element, so keepCell can swap it out and keep the rest of the
// cell.
void XlsxTemplate::readFormula(XmlScanner &scan, const XmlScanner::Tag &tag, int row, TemplateCell &cell)
{
    const XmlScanner::Tag close = scan.skipElement(tag);
    cell.formula = {tag.begin, close.end};
    if (xmlAttribute(tag.attributes, "t") != "shared")
        return;
    // A shared formula whose si does not read gets -1 and is then handled as unshared.
    cell.sharedIndex = toInt(xmlAttribute(tag.attributes, "si"), -1);
    // The group's first cell holds the formula and the range the group covers.
    const QByteArrayView ref = xmlAttribute(tag.attributes, "ref");
    const CellAddress last = CellAddress::parse(QString::fromLatin1(ref.sliced(ref.indexOf(':') + 1)));
    // Only the group's first cell has content and a valid ref; the other cells name the group by
    // si alone and are recorded only through sharedIndex.
    if (cell.sharedIndex < 0 || tag.kind != XmlScanner::Kind::Start || !last.isValid())
        return;
    m_sharedFormulas[cell.sharedIndex] = {row, cell.column, last.row, last.column, tag.attributes,
                                          xmlDecoded(QByteArrayView(m_sheet).sliced(tag.end, close.begin - tag.end))};
}

// Records the root prefix and the offset of its closing tag, where each top-level section starts,
// and, for the four lists in lists, the start tag, the offset where new entries go and views of
// the existing entries.
void XlsxTemplate::readStyles()
{
    using Kind = XmlScanner::Kind;
    XmlScanner scan(m_styles);
    StyleList *lists[] = {&m_numberFormats, &m_fonts, &m_fills, &m_cellFormats};
    for (XmlScanner::Tag tag = scan.next(); tag.kind != Kind::Done; tag = scan.next()) {
        if (tag.depth == 0 && tag.kind == Kind::Start)
            m_stylesPrefix = tag.prefix().toByteArray();
        if (tag.depth == 0 && tag.kind == Kind::End)
            m_stylesEnd = tag.begin;
        if (!tag.opens() || tag.depth != 1)
            continue;
        // emplace keeps the first offset if a section name repeats; stylesXml uses these offsets
        // to place a list the style sheet lacks.
        m_styleSections.emplace(tag.localName().toByteArray(), tag.begin);
        StyleList *list = nullptr;
        for (StyleList *l : lists) {
            if (tag.localName() == l->localName)
                list = l;
        }
        if (!list) {
            scan.skipElement(tag);
            continue;
        }
        list->tag = tag;
        list->element.begin = tag.begin;
        // For a self-closing list, new entries go right after its tag; for an open list, just
        // before its closing tag, as set below.
        list->close = tag.end;
        if (tag.kind == Kind::Start) {
            for (XmlScanner::Tag entry = scan.next(); entry.kind != Kind::Done; entry = scan.next()) {
                if (entry.kind == Kind::End && entry.depth == 1) {
                    list->close = entry.begin;
                    break;
                }
                if (!entry.opens() || entry.depth != 2)
                    continue;
                const qsizetype begin = entry.begin;
                const qsizetype end = scan.skipElement(entry).end;
                // Each entry is kept whole as a view into m_styles, so that styleFor and fontFor
                // can copy and edit an existing format or font by index.
                list->entries.push_back(QByteArrayView(m_styles).sliced(begin, end - begin));
                if (list == &m_numberFormats) {
                    const int id = toInt(xmlAttribute(entry.attributes, "numFmtId"));
                    // Maps each custom format code to its id and tracks the highest id, so
                    // numberFormatFor reuses codes already present and numbers new ones above
                    // them.
                    m_numberFormatIds.emplace(xmlDecoded(xmlAttribute(entry.attributes, "formatCode")), id);
                    m_lastNumberFormatId = std::max(m_lastNumberFormatId, id);
                }
            }
        }
    }
}

// Rows leave m_rows as endRow writes them, so repeating startRow and endRow on this result until
// it is 0 writes the template's earlier rows in order before row.
int XlsxTemplate::templateRowBefore(int row) const
{
    return !m_rows.empty() && m_rows.begin()->first < row ? m_rows.begin()->first : 0;
}

// Columns of the template cells of a row that has not been written yet, in the order they stand in
// the sheet; empty for a row without a template.
std::vector<int> XlsxTemplate::templateColumns(int row) const
{
    std::vector<int> columns;
    if (const auto found = m_rows.find(row); found != m_rows.end()) {
        for (const TemplateCell &cell : found->second.cells)
            columns.push_back(cell.column);
    }
    return columns;
}

// The first col range that covers the column gives its style; 0 is returned when no range covers
// it.
int XlsxTemplate::columnStyle(int column) const
{
    for (const ColumnRange &range : m_columnRanges) {
        if (column >= range.first && column <= range.last)
            return range.style;
    }
    return 0;
}

// Has to come before the row's cells: it points at the template row if one is still waiting and
// starts an empty buffer for the row.
void XlsxTemplate::startRow(int row)
{
    m_row = row;
    const auto found = m_rows.find(row);
    m_templateRow = found != m_rows.end() ? &found->second : nullptr;
    m_nextTemplateCell = 0;
    m_rowChanged = false;
    m_rowXml.clear();
}

// Copies a span of the template sheet unchanged into the row buffer.
void XlsxTemplate::writeRaw(const Span &span)
{
    m_rowXml += QByteArrayView(m_sheet).sliced(span.begin, span.end - span.begin);
}

// Template cells left of column are kept before this cell, so the columns of a row must come in
// ascending order; a template cell at column itself is taken over by this call.
void XlsxTemplate::writeCell(int column, const SheetCell &cell, int look, const CellLook &lookData)
{
    TemplateCell *mine = nullptr;
    if (m_templateRow) {
        std::vector<TemplateCell> &cells = m_templateRow->cells;
        while (m_nextTemplateCell < cells.size() && cells[m_nextTemplateCell].column < column)
            keepCell(cells[m_nextTemplateCell++]);
        if (m_nextTemplateCell < cells.size() && cells[m_nextTemplateCell].column == column)
            mine = &cells[m_nextTemplateCell++];
    }
    // An empty value with look 0 changes nothing: the template cell, if any, stays as it was.
    if (cell.kind == SheetCell::Kind::Empty && look == 0) {
        if (mine)
            keepCell(*mine);
        return;
    }
    m_rowChanged = true;
    // Only a value clears a merge that hides it; a change of look alone leaves the merge in place.
    if (cell.kind != SheetCell::Kind::Empty)
        showCell(column);
    if (!mine) {
        // A new cell's style starts from the template row's own style when it has one, else from
        // the style of the col range covering its column.
        const int base = m_templateRow && m_templateRow->style >= 0 ? m_templateRow->style : columnStyle(column);
        writeNewCell(column, cell, styleFor(base, look, lookData));
        return;
    }
    const int style = styleFor(mine->style, look, lookData);
    if (cell.kind != SheetCell::Kind::Empty) {
        // Overwriting a template formula is noted, so that save() drops the calculation chain.
        m_formulaReplaced = m_formulaReplaced || mine->formula.found();
        // When this cell was the first cell of a shared group, the group loses the cell that holds
        // its formula; keptFormula then moves the formula to the first remaining cell.
        if (const auto group = m_sharedFormulas.find(mine->sharedIndex);
            group != m_sharedFormulas.end() && group->second.isMaster(m_row, column))
            group->second.state = SharedFormula::State::Orphaned;
        writeNewCell(column, cell, style);
        return;
    }
    // The template's value stays, in the new formatting.
    const XmlScanner::Tag &tag = mine->tag;
    // Only s changes, to the styleFor result; the rest of the start tag and the cell's content,
    // formula included, are kept.
    keepCell(*mine, startTag(tag, withoutAttributes(tag.attributes, {"s"}) + " s=\"" + number(style) + '"',
                             tag.kind == XmlScanner::Kind::Empty));
}

// A value written under a merged range, in any cell but its first, would not be seen: the range
// goes, as a template's range does under one the writer merges over it.
void XlsxTemplate::showCell(int column)
{
    // Every merged range that hides the cell is removed, and m_mergesChanged makes sheetTail write
    // the list again.
    if (std::erase_if(m_merges, [&](const Merge &m) { return m.hides(m_row, column); }) > 0)
        m_mergesChanged = true;
}

// Writes a template cell either unchanged or with a new start tag and/or a rewritten formula; any
// such change marks the row as changed, so endRow rebuilds the row instead of copying it.
void XlsxTemplate::keepCell(const TemplateCell &cell, const QByteArray &restyledTag)
{
    const std::optional<QByteArray> formula = keptFormula(cell);
    if (!formula && restyledTag.isEmpty()) {
        writeRaw(cell.element);
        return;
    }
    m_rowChanged = true;
    const QByteArrayView sheet(m_sheet);
    const qsizetype body = cell.tag.end;
    // The pieces go in order: the start tag (the new one or the template's), the content up to the
    // f element, the replacement formula (empty to remove it), and the rest of the cell.
    m_rowXml += restyledTag.isEmpty() ? sheet.sliced(cell.element.begin, body - cell.element.begin) : QByteArrayView(restyledTag);
    if (!formula) {
        m_rowXml += sheet.sliced(body, cell.element.end - body);
        return;
    }
    m_rowXml += sheet.sliced(body, cell.formula.begin - body);
    m_rowXml += *formula;
    m_rowXml += sheet.sliced(cell.formula.end, cell.element.end - cell.formula.end);
}

// nullopt keeps the cell's f element as it is, an empty array removes it, and any other result
// replaces it.
std::optional<QByteArray> XlsxTemplate::keptFormula(const TemplateCell &cell)
{
    using State = SharedFormula::State;
    if (cell.sharedIndex < 0)
        return std::nullopt;
    const auto found = m_sharedFormulas.find(cell.sharedIndex);
    // While the group's first cell is untouched (Whole), every cell keeps its bare shared
    // reference.
    if (found == m_sharedFormulas.end() || found->second.state == State::Whole)
        return std::nullopt;
    SharedFormula &group = found->second;
    // Cells at or to the right of the new first cell's column, from its row down, lie inside the
    // new ref and keep their bare shared f.
    if (group.state == State::Remastered && m_row >= group.newRow && cell.column >= group.newColumn)
        return std::nullopt; // it follows the group's new first cell
    if (group.state == State::Dropped)
        return QByteArray();
    // The first cell's formula is shifted by this cell's offset from it: for a group that starts
    // at B2, the cell at B4 gets the formula moved by two rows and no columns.
    const std::optional<QString> text = movedFormula(group.text, m_row - group.row, cell.column - group.column);
    if (!text) {
        // A formula that cannot be read is not guessed at: the group's remaining cells keep
        // their last values without it, so that the file never names a group with no formula.
        if (group.state == State::Orphaned)
            group.state = State::Dropped;
        return QByteArray();
    }
    QByteArray xml = '<' + m_prefix + 'f';
    if (group.state == State::Orphaned) {
        // The first cell left takes the formula for the rest of the group.
        group.state = State::Remastered;
        group.newRow = m_row;
        group.newColumn = cell.column;
        // The new holder keeps the group's attributes, t and si among them, with ref redone from
        // itself to the group's old last cell: in a group B2:B10 whose first cell was overwritten,
        // a kept B3 gets ref "B3:B10".
        xml += withoutAttributes(group.attributes, {"ref"}) + " ref=\""
               + (sheetColumnLetters(cell.column) + QString::number(m_row) + u':'
                  + sheetColumnLetters(group.lastColumn) + QString::number(group.lastRow))
                     .toLatin1()
               + '"';
    }
    // else a remaining cell below the new first cell and left of it: a formula of its own.
    xml += '>';
    // The moved formula is escaped back into XML.
    appendXmlEscaped(xml, *text);
    return xml + endTag(m_prefix + 'f');
}

// Writes a cell in full with its address and stretches the used range that the dimension will
// show; style 0 is left out.
void XlsxTemplate::writeNewCell(int column, const SheetCell &cell, int style)
{
    m_lastRow = std::max(m_lastRow, m_row);
    m_lastColumn = std::max(m_lastColumn, column);
    const QByteArray &p = m_prefix;
    m_rowXml += '<' + p + "c r=\"" + CellAddress{column, m_row}.name().toLatin1() + '"';
    if (style > 0)
        m_rowXml += " s=\"" + number(style) + '"';
    switch (cell.kind) {
    case SheetCell::Kind::Empty:
        m_rowXml += "/>";
        return;
    case SheetCell::Kind::Text: {
        // Text with whitespace at either end, such as "  225", needs xml:space="preserve" to keep
        // it.
        const bool spaced = !cell.text.isEmpty() && (cell.text.front().isSpace() || cell.text.back().isSpace());
        // Text goes in as an inline string, so this writer leaves the shared strings part alone.
        m_rowXml += " t=\"inlineStr\"><" + p + "is><" + p + (spaced ? "t xml:space=\"preserve\">" : "t>");
        appendXmlEscaped(m_rowXml, cell.text);
        m_rowXml += "</" + p + "t></" + p + "is>";
        break;
    }
    case SheetCell::Kind::Number: {
        char digits[32];
        // to_chars without a format writes the shortest text that reads back as the same double,
        // e.g. 0.1 as "0.1"; 32 characters hold any double written that way.
        const auto written = std::to_chars(digits, digits + sizeof digits, cell.number);
        m_rowXml += "><" + p + "v>" + QByteArray(digits, written.ptr - digits) + "</" + p + "v>";
        break;
    }
    case SheetCell::Kind::Formula:
        // A formula is written without a cached value; workbookXml sets recalculation on load,
        // which fills it in.
        m_rowXml += "><" + p + "f>";
        appendXmlEscaped(m_rowXml, cell.text);
        m_rowXml += "</" + p + "f>";
        break;
    }
    m_rowXml += "</" + p + "c>";
}

// Template cells right of the last written column are kept; an unchanged template row is copied
// byte for byte, while a changed one gets its start tag without spans, since its cells may now
// reach past them.
void XlsxTemplate::endRow()
{
    if (m_templateRow) {
        std::vector<TemplateCell> &cells = m_templateRow->cells;
        while (m_nextTemplateCell < cells.size())
            keepCell(cells[m_nextTemplateCell++]);
        const XmlScanner::Tag &tag = m_templateRow->tag;
        if (!m_rowChanged)
            m_rowsOut += QByteArrayView(m_sheet).sliced(m_templateRow->element.begin,
                                                        m_templateRow->element.end - m_templateRow->element.begin);
        else
            m_rowsOut += startTag(tag, withoutAttributes(tag.attributes, {"spans"})) + m_rowXml + endTag(tag.name);
        // The row leaves m_rows so that save() and templateRowBefore do not write it again, and
        // the pointer into it is cleared.
        m_rows.erase(m_row);
        m_templateRow = nullptr;
    } else if (!m_rowXml.isEmpty()) {
        // A new row with nothing in it is left out; a row with cells gets only its number as an
        // attribute.
        m_rowsOut += '<' + m_prefix + "row r=\"" + number(m_row) + "\">" + m_rowXml + "</" + m_prefix + "row>";
    }
    flushRows(false);
}

// A failed write is kept as the error and later writes are skipped; the buffer is still cleared so
// it does not keep growing, and save() then returns false.
void XlsxTemplate::flushRows(bool force)
{
    if (m_rowsOut.size() < kRowsFlushSize && !force)
        return;
    if (!m_rowsFailed && m_rowsFile.write(m_rowsOut) != m_rowsOut.size()) {
        m_rowsFailed = true;
        m_error = writeFailureText(m_rowsFile);
    }
    m_rowsOut.clear();
}

void XlsxTemplate::setColumnWidth(int column, double width)
{
    // A later width for the same column replaces the earlier one; widths take effect only in
    // sheetHead.
    m_widths[column] = width;
}

void XlsxTemplate::addMerge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // For rows 2 to 4 and columns 2 to 4, ref is "B2:D4".
    const Merge merge{firstRow, firstColumn, lastRow, lastColumn,
                      (CellAddress{firstColumn, firstRow}.name() + u':' + CellAddress{lastColumn, lastRow}.name()).toLatin1()};
    // A template range the new one overlaps gives way to it, as merging over it would.
    std::erase_if(m_merges, [&merge](const Merge &m) { return m.overlaps(merge); });
    m_merges.push_back(merge);
    m_mergesChanged = true;
}

// Look 0 means the base style unchanged; otherwise each (base, look) pair is built once and
// cached, so one look number must always come with the same lookData.
int XlsxTemplate::styleFor(int base, int look, const CellLook &lookData)
{
    if (look == 0)
        return base;
    const auto [cached, added] = m_styleCache.try_emplace({base, look}, 0);
    if (!added)
        return cached->second;
    const QByteArrayView plain = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    // A base outside the template's cell formats starts from a plain default format.
    const QByteArrayView baseXml = base >= 0 && base < int(m_cellFormats.entries.size())
                                       ? m_cellFormats.entries[size_t(base)]
                                       : plain;
    XmlScanner scan(baseXml);
    const XmlScanner::Tag tag = scan.next();
    // A format with child elements, such as an alignment, keeps them: innerEnd is where its
    // closing tag starts.
    const qsizetype innerEnd = tag.kind == XmlScanner::Kind::Start ? scan.skipElement(tag).begin : tag.end;
    QByteArray attributes = withoutAttributes(tag.attributes, {});
    const auto set = [&attributes](QByteArrayView name, QByteArrayView apply, int value) {
        // set replaces an id and its apply flag together, e.g. fontId="0" becomes fontId="5"
        // applyFont="1".
        attributes = withoutAttributes(attributes, {name, apply});
        attributes += ' ' + name.toByteArray() + "=\"" + number(value) + "\" " + apply.toByteArray() + "=\"1\"";
    };
    // Any font property in the look, even only a colour, asks for a new font built from the base
    // format's font.
    if (!lookData.fontName.isEmpty() || lookData.fontSize > 0 || lookData.bold >= 0 || lookData.italic >= 0
        || lookData.fontColor >= 0)
        set("fontId", "applyFont", fontFor(toInt(xmlAttribute(tag.attributes, "fontId")), look, lookData));
    if (lookData.fillColor >= 0)
        set("fillId", "applyFill", fillFor(lookData.fillColor));
    if (!lookData.numberFormat.isEmpty())
        set("numFmtId", "applyNumberFormat", numberFormatFor(lookData.numberFormat));
    const QByteArray name = m_stylesPrefix + "xf";
    QByteArray xml = '<' + name + attributes;
    xml += tag.kind == XmlScanner::Kind::Start ? '>' + baseXml.sliced(tag.end, innerEnd - tag.end).toByteArray() + endTag(name)
                                               : QByteArray("/>");
    // The new xf goes into the added text with the style sheet's prefix; m_cellFormats.count() is
    // read before addedCount grows and becomes both the cached and the returned index.
    m_cellFormats.added += xml;
    cached->second = m_cellFormats.count();
    ++m_cellFormats.addedCount;
    return cached->second;
}

// Builds and caches one font per (base font, look): the base font's child elements are kept by
// local name, those the look sets are replaced, and the rest stay as they were.
int XlsxTemplate::fontFor(int base, int look, const CellLook &lookData)
{
    const auto [cached, added] = m_fontCache.try_emplace({base, look}, 0);
    if (!added)
        return cached->second;
    const QByteArrayView baseXml = base >= 0 && base < int(m_fonts.entries.size()) ? m_fonts.entries[size_t(base)]
                                                                                   : QByteArrayView("<font/>");
    // The font's parts by name; the look replaces some of them.
    std::vector<std::pair<QByteArray, QByteArray>> parts;
    XmlScanner scan(baseXml);
    const XmlScanner::Tag font = scan.next();
    if (font.kind == XmlScanner::Kind::Start) {
        // Only direct children of the font are collected; the loop ends at the font's closing tag,
        // which is at depth 0.
        for (XmlScanner::Tag tag = scan.next(); tag.kind != XmlScanner::Kind::Done && tag.depth > 0; tag = scan.next()) {
            if (tag.opens() && tag.depth == 1)
                parts.emplace_back(tag.localName().toByteArray(),
                                   baseXml.sliced(tag.begin, scan.skipElement(tag).end - tag.begin).toByteArray());
        }
    }
    const QByteArray &p = m_stylesPrefix;
    // replace drops every part named in names and, unless xml is empty, adds one new part; an
    // empty xml only removes, as for bold 0.
    const auto replace = [&parts](std::initializer_list<QByteArrayView> names, QByteArrayView name, const QByteArray &xml) {
        std::erase_if(parts, [&](const auto &part) { return listed(part.first, names); });
        if (!xml.isEmpty())
            parts.emplace_back(name.toByteArray(), xml);
    };
    if (!lookData.fontName.isEmpty()) {
        QByteArray name;
        appendXmlEscaped(name, lookData.fontName);
        // A theme font would stand in for the name.
        replace({"name", "family", "charset", "scheme"}, "name", '<' + p + "name val=\"" + name + "\"/>");
    }
    if (lookData.fontSize > 0)
        replace({"sz"}, "sz", '<' + p + "sz val=\"" + QByteArray::number(lookData.fontSize, 'g', 15) + "\"/>");
    // bold 1 writes b, bold 0 removes it, and a negative bold leaves the base font's setting;
    // italic works the same way.
    if (lookData.bold >= 0)
        replace({"b"}, "b", lookData.bold > 0 ? '<' + p + "b/>" : QByteArray());
    if (lookData.italic >= 0)
        replace({"i"}, "i", lookData.italic > 0 ? '<' + p + "i/>" : QByteArray());
    if (lookData.fontColor >= 0)
        replace({"color"}, "color", '<' + p + "color rgb=\"" + argb(lookData.fontColor) + "\"/>");
    // Parts not in kFontOrder rank after all listed ones; stable_sort keeps their relative order,
    // and new parts added at the end move to their listed place, so a new sz lands before an
    // existing color.
    const auto rank = [](const QByteArray &name) {
        return std::find(std::begin(kFontOrder), std::end(kFontOrder), name) - std::begin(kFontOrder);
    };
    std::stable_sort(parts.begin(), parts.end(), [&rank](const auto &a, const auto &b) { return rank(a.first) < rank(b.first); });
    QByteArray xml = '<' + p + "font>";
    for (const auto &part : parts)
        xml += part.second;
    xml += "</" + p + "font>";
    m_fonts.added += xml;
    cached->second = m_fonts.count();
    ++m_fonts.addedCount;
    return cached->second;
}

// One solid fill per colour, cached; the colour goes into fgColor as ARGB and bgColor is indexed
// 64.
int XlsxTemplate::fillFor(qint32 colour)
{
    const auto [cached, added] = m_fillCache.try_emplace(colour, 0);
    if (!added)
        return cached->second;
    const QByteArray &p = m_stylesPrefix;
    m_fills.added += '<' + p + "fill><" + p + "patternFill patternType=\"solid\"><" + p + "fgColor rgb=\"" + argb(colour)
                     + "\"/><" + p + "bgColor indexed=\"64\"/></" + p + "patternFill></" + p + "fill>";
    cached->second = m_fills.count();
    ++m_fills.addedCount;
    return cached->second;
}

// A code already in numFmts, or added earlier, keeps its id; a new code gets the highest id plus
// one, e.g. 166 when the template's highest is 165.
int XlsxTemplate::numberFormatFor(const QString &code)
{
    const auto [known, added] = m_numberFormatIds.try_emplace(code, 0);
    if (!added)
        return known->second;
    known->second = ++m_lastNumberFormatId;
    QByteArray escaped;
    appendXmlEscaped(escaped, code);
    m_numberFormats.added += '<' + m_stylesPrefix + "numFmt numFmtId=\"" + number(known->second) + "\" formatCode=\""
                             + escaped + "\"/>";
    ++m_numberFormats.addedCount;
    return known->second;
}

// Everything before sheetData, with dimension and cols brought up to date, followed by the start
// tag of sheetData.
QByteArray XlsxTemplate::sheetHead() const
{
    std::vector<Edit> edits;
    // The dimension runs from the template's first cell to the furthest row and column seen or
    // written, e.g. "A1:F120".
    if (m_dimension.found() && m_lastRow > 0 && m_lastColumn > 0) {
        XmlScanner scan(m_sheet, m_dimension.begin);
        const XmlScanner::Tag tag = scan.next();
        const QByteArray ref = m_dimensionFirst + ':' + CellAddress{m_lastColumn, m_lastRow}.name().toLatin1();
        edits.push_back({m_dimension.begin, m_dimension.end,
                         startTag(tag, withoutAttributes(tag.attributes, {"ref"}) + " ref=\"" + ref + '"', true)});
    }
    if (!m_widths.empty()) {
        // Each template range, split round the columns given a width; then the new columns.
        std::vector<std::pair<int, QByteArray>> columns;
        const QByteArray name = m_prefix + "col";
        // col writes one element for columns first to last; with a width it replaces width and
        // customWidth, and without one it keeps every template attribute except min and max.
        const auto col = [&](int first, int last, QByteArrayView attributes, const double *width) {
            QByteArray kept = withoutAttributes(attributes, width ? std::initializer_list<QByteArrayView>{"min", "max", "width", "customWidth"}
                                                                  : std::initializer_list<QByteArrayView>{"min", "max"});
            QByteArray xml = '<' + name + " min=\"" + number(first) + "\" max=\"" + number(last) + '"' + kept;
            if (width)
                xml += " width=\"" + storedWidth(*width) + "\" customWidth=\"1\"";
            columns.emplace_back(first, xml + "/>");
        };
        std::map<int, double> unplaced = m_widths;
        for (const ColumnRange &range : m_columnRanges) {
            int next = range.first;
            // A template range min=2 max=6 with a width for column 4 becomes 2-3 and 5-6 with the
            // range's attributes, and 4 with them plus the width.
            for (auto w = m_widths.lower_bound(range.first); w != m_widths.end() && w->first <= range.last; ++w) {
                if (w->first > next)
                    col(next, w->first - 1, range.attributes, nullptr);
                col(w->first, w->first, range.attributes, &w->second);
                unplaced.erase(w->first);
                next = w->first + 1;
            }
            if (next <= range.last)
                col(next, range.last, range.attributes, nullptr);
        }
        // Widths for columns that no template range covers get col elements of their own, with no
        // other attributes.
        for (const auto &[column, width] : unplaced)
            col(column, column, {}, &width);
        // col elements have to ascend by column; the sort is stable.
        std::stable_sort(columns.begin(), columns.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QByteArray xml = '<' + m_prefix + "cols>";
        for (const auto &c : columns)
            xml += c.second;
        xml += "</" + m_prefix + "cols>";
        // Without a template cols element, the new one goes just before sheetData.
        if (m_cols.found())
            edits.push_back({m_cols.begin, m_cols.end, xml});
        else
            edits.push_back({m_sheetDataElement.begin, m_sheetDataElement.begin, xml});
    }
    // The start tag of sheetData is always written as an open tag, so a self-closing sheetData in
    // the template can take rows; sheetTail closes it.
    QByteArray head = edited(m_sheet, 0, m_sheetDataElement.begin, edits);
    head += startTag(m_sheetData, m_sheetData.attributes.toByteArray());
    return head;
}

// Closes sheetData and returns the rest of the template after it; if merges changed, mergeCells is
// rewritten in place, or inserted at m_mergeCellsPlace, with its count.
QByteArray XlsxTemplate::sheetTail() const
{
    std::vector<Edit> edits;
    if (m_mergesChanged) {
        QByteArray xml = '<' + m_prefix + "mergeCells count=\"" + number(int(m_merges.size())) + "\">";
        for (const Merge &merge : m_merges)
            xml += '<' + m_prefix + "mergeCell ref=\"" + merge.ref + "\"/>";
        xml += "</" + m_prefix + "mergeCells>";
        if (m_mergeCells.found())
            edits.push_back({m_mergeCells.begin, m_mergeCells.end, xml});
        else
            edits.push_back({m_mergeCellsPlace, m_mergeCellsPlace, xml});
    }
    return endTag(m_sheetData.name) + edited(m_sheet, m_sheetDataElement.end, m_sheet.size(), edits);
}

// Each list with additions gets a new count and its new entries; a self-closing list is reopened
// and closed around them.
QByteArray XlsxTemplate::stylesXml() const
{
    std::vector<Edit> edits;
    for (const StyleList *list : {&m_numberFormats, &m_fonts, &m_fills, &m_cellFormats}) {
        if (list->addedCount == 0)
            continue;
        const QByteArray count = " count=\"" + number(list->count()) + '"';
        if (list->element.found()) {
            // The list's start tag takes the new count; the new entries go after the old.
            const XmlScanner::Tag &tag = list->tag;
            edits.push_back({tag.begin, tag.end, startTag(tag, withoutAttributes(tag.attributes, {"count"}) + count)});
            edits.push_back({list->close, list->close,
                             list->added + (tag.kind == XmlScanner::Kind::Empty ? endTag(tag.name) : QByteArray())});
            continue;
        }
        // A list the sheet lacks stands before the lists that follow it.
        qsizetype place = m_stylesEnd;
        // The place is the first later list in kStyleOrder that is present, else the root's
        // closing tag: a missing numFmts goes before fonts.
        const auto self = std::find(std::begin(kStyleOrder), std::end(kStyleOrder), list->localName);
        for (auto later = self + 1; later != std::end(kStyleOrder); ++later) {
            if (const auto found = m_styleSections.find(later->toByteArray()); found != m_styleSections.end()) {
                place = found->second;
                break;
            }
        }
        const QByteArray name = m_stylesPrefix + list->localName;
        edits.push_back({place, place, '<' + name + count + '>' + list->added + endTag(name)});
    }
    return edited(m_styles, 0, m_styles.size(), edits);
}

QByteArray XlsxTemplate::workbookXml() const
{
    // Formulas anywhere may read the cells written: the workbook recalculates when it opens.
    XmlScanner scan(m_workbook);
    qsizetype place = -1;
    QByteArray prefix;
    for (XmlScanner::Tag tag = scan.next(); tag.kind != XmlScanner::Kind::Done; tag = scan.next()) {
        if (tag.depth == 0 && tag.kind == XmlScanner::Kind::Start)
            prefix = tag.prefix().toByteArray();
        // The root's closing tag is where a new calcPr goes if no element from kAfterCalcPr
        // appears.
        if (tag.depth == 0 && tag.kind == XmlScanner::Kind::End && place < 0)
            place = tag.begin;
        if (tag.depth != 1 || !tag.opens())
            continue;
        // An existing calcPr keeps its other attributes and gets fullCalcOnLoad="1"; only its
        // start tag is rewritten.
        if (tag.is("calcPr"))
            return edited(m_workbook, 0, m_workbook.size(),
                          {{tag.begin, tag.end,
                            startTag(tag, withoutAttributes(tag.attributes, {"fullCalcOnLoad"}) + " fullCalcOnLoad=\"1\"",
                                     tag.kind == XmlScanner::Kind::Empty)}});
        if (place < 0 && listed(tag.localName(), kAfterCalcPr))
            place = tag.begin;
        scan.skipElement(tag);
    }
    return edited(m_workbook, 0, m_workbook.size(), {{place, place, '<' + prefix + "calcPr fullCalcOnLoad=\"1\"/>"}});
}

// AsItIs leaves types and parts untouched; otherwise the workbook's Override gets the plain or
// macro workbook type, or a new Override is added.
void XlsxTemplate::setWorkbookType(FileKind kind, QByteArray &contentTypes, QByteArray &workbookRels,
                                   std::vector<PackageChange> &changes) const
{
    if (kind == FileKind::AsItIs)
        return;
    const QByteArrayView type = kind == FileKind::MacroWorkbook ? kMacroWorkbookType : kWorkbookType;
    if (const TypeEntry own = partType(contentTypes, m_workbookPart); own.begin >= 0) {
        const XmlScanner::Tag &tag = own.tag;
        // own.begin equals tag.begin, so only the start tag is replaced and anything inside the
        // Override stays.
        contentTypes.replace(own.begin, tag.end - tag.begin,
                             startTag(tag, withoutAttributes(tag.attributes, {"ContentType"}) + " ContentType=\"" + type.toByteArray() + '"',
                                      tag.kind == XmlScanner::Kind::Empty));
    } else {
        addPartType(contentTypes, m_workbookPart, type);
    }
    if (kind == FileKind::MacroWorkbook)
        return;
    // A workbook file may not carry macros: the macro project goes, with its signatures.
    dropRelatedParts("/vbaProject", contentTypes, workbookRels, changes);
    // The bin Default is removed only when its type is the macro project type, so other .bin parts
    // keep theirs.
    if (const TypeEntry binaries = typeEntry(contentTypes, "Default", "Extension", QStringLiteral("bin"));
        binaries.begin >= 0 && xmlAttribute(binaries.tag.attributes, "ContentType") == kMacrosType)
        contentTypes.remove(binaries.begin, binaries.end - binaries.begin);
}

// For each workbook relationship whose type ends with relation, removes its part, that part's
// content type, the parts its own relationships name and that relationships part, and then the
// relationship from workbookRels.
void XlsxTemplate::dropRelatedParts(QByteArrayView relation, QByteArray &contentTypes, QByteArray &workbookRels,
                                    std::vector<PackageChange> &changes) const
{
    const auto drop = [&](const QString &part) {
        changes.push_back(PackageChange::removed(part));
        if (const TypeEntry entry = partType(contentTypes, part); entry.begin >= 0)
            contentTypes.remove(entry.begin, entry.end - entry.begin);
    };
    // Each removal shifts the offsets in workbookRels, so the list is read again from the start
    // until no match is left.
    for (bool found = true; found;) {
        found = false;
        for (const Relationship &r : relationships(workbookRels)) {
            if (!r.type.endsWith(relation))
                continue;
            const QString part = resolvedPart(m_workbookPart, r.target);
            drop(part);
            // The parts it relates to go with it (a macro project's signatures).
            const QString partRels = relationshipsPart(part);
            QByteArray rels;
            QString missing;
            // The part's own relationships are read from the original file at m_path; a part
            // without them is removed alone.
            if (readPackagePart(m_path, partRels, rels, missing)) {
                for (const Relationship &own : relationships(rels))
                    drop(resolvedPart(part, own.target));
                drop(partRels);
            }
            workbookRels.remove(r.begin, r.end - r.begin);
            found = true;
            break;
        }
    }
}

// Finishes the template's remaining rows and the rows file, builds sheet.xml, and gathers the part
// changes for the new package.
bool XlsxTemplate::save(const QString &file, FileKind kind)
{
    // Rows of the template not written yet stay as they are.
    while (!m_rows.empty()) {
        startRow(m_rows.begin()->first);
        endRow();
    }
    flushRows(true);
    m_rowsFile.close();
    if (m_rowsFailed)
        return false;

    // sheet.xml sits beside rows.xml in the work folder and is given to the package as a file
    // rather than held in memory.
    QFile sheet(QFileInfo(m_rowsFile).dir().filePath(QStringLiteral("sheet.xml")));
    QFile rows(m_rowsFile.fileName());
    if (!sheet.open(QIODevice::WriteOnly | QIODevice::Truncate) || !rows.open(QIODevice::ReadOnly)) {
        m_error = sheet.isOpen() ? rows.errorString() : sheet.errorString();
        return false;
    }
    bool written = sheet.write(sheetHead()) >= 0;
    // Rows are copied in chunks of kRowsFlushSize, so the whole sheet never has to be in memory at
    // once.
    for (QByteArray chunk; written && !(chunk = rows.read(kRowsFlushSize)).isEmpty();)
        written = sheet.write(chunk) == chunk.size();
    written = written && sheet.write(sheetTail()) >= 0 && sheet.flush();
    if (!written) {
        m_error = writeFailureText(sheet);
        return false;
    }
    sheet.close();

    // The workbook part is always replaced, since workbookXml always sets recalculation on load.
    std::vector<PackageChange> changes{PackageChange::fromFile(m_sheetPart, sheet.fileName()),
                                       PackageChange::replaced(m_workbookPart, workbookXml())};
    QByteArray contentTypes = m_contentTypes;
    QByteArray workbookRels = m_workbookRels;
    // The style sheet is written only when cell formats were added.
    if (m_cellFormats.addedCount > 0) {
        changes.push_back(PackageChange::replaced(m_stylesPart, stylesXml()));
        if (m_stylesMissing) {
            addPartType(contentTypes, m_stylesPart, kStylesType);
            // A new style sheet needs a content type and a relationship; the target "styles.xml"
            // is relative to the workbook, the same place open() gave m_stylesPart.
            workbookRels.insert(workbookRels.lastIndexOf("</"), "<Relationship Id=\"rIdGigStyles\" Type=\""
                                                                    + kStylesRelation.toByteArray()
                                                                    + "\" Target=\"styles.xml\"/>");
        }
    }
    setWorkbookType(kind, contentTypes, workbookRels, changes);
    // The list of formulas to calculate would name a cell that holds none now; it is made anew.
    if (m_formulaReplaced)
        dropRelatedParts("/calcChain", contentTypes, workbookRels, changes);
    // Content types and workbook relationships are written only when an edit changed them.
    if (contentTypes != m_contentTypes)
        changes.push_back(PackageChange::replaced(kContentTypes, contentTypes));
    if (workbookRels != m_workbookRels)
        changes.push_back(PackageChange::replaced(relationshipsPart(m_workbookPart), workbookRels));
    return rewritePackage(m_path, file, changes, m_error);
}

} // namespace gig::platform
