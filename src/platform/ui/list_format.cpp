/*
 * Reads and writes a list's format string: a run of columns, each a width, a justification letter
 * and an optional "(indent)", then modifier letters, a "~header~" with an optional justification
 * of its own, an "@picture@", more modifiers and an optional "#n#" field number. "[" and "]" wrap
 * columns into groups, whose closing bracket takes its own modifiers and header. Reader walks the
 * text once; parse stops at the first malformed part and keeps what it read. Each column takes the
 * next free field unless "#n#" sets it, and toString writes the same form back, naming a field
 * number only where it breaks that run.
 */
#include "platform/ui/list_format.h"

#include <QChar>

#include <optional>

namespace gig::platform {

namespace {

class Reader {
public:
    explicit Reader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // At the end peek gives a null QChar, which none of the tests below match, so every reading
    // loop stops there.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    std::optional<int> number()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isDigit())
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start).toInt();
    }
    // "(n)", or the fallback when there is none.
    std::optional<int> bracketed(int fallback)
    {
        // Once "(" is taken the brackets are required: a missing number or ")" fails instead of
        // falling back.
        if (!take(u'('))
            return fallback;
        const std::optional<int> value = number();
        if (!value || !take(u')'))
            return std::nullopt;
        return value;
    }
    // The text up to the closing character, which is consumed.
    std::optional<QString> until(QChar close)
    {
        // With no closing character the position stays where it was and the read fails.
        const qsizetype end = m_text.indexOf(close, m_pos);
        if (end < 0)
            return std::nullopt;
        const QString result = m_text.mid(m_pos, end - m_pos).toString();
        m_pos = end + 1;
        return result;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

std::optional<Justify> justifyOf(QChar c)
{
    switch (c.toUpper().unicode()) {
    case u'L': return Justify::Left;
    case u'R': return Justify::Right;
    case u'C': return Justify::Centre;
    case u'D': return Justify::Decimal;
    default: return std::nullopt;
    }
}

QChar letterOf(Justify justify)
{
    switch (justify) {
    case Justify::Left: return u'L';
    case Justify::Right: return u'R';
    case Justify::Centre: return u'C';
    case Justify::Decimal: return u'D';
    }
    return u'L';
}

// The modifiers of a column or a group, in any order; answers false on a malformed one.
// `fieldNo` takes a "#n#" when given.
bool readModifiers(Reader &in, ListColumn &column, int *fieldNo)
{
    // Flag letters are consumed at the loop's end; "Z" and "#" consume their own text and
    // continue. The first character that is no modifier ends the run with success and is left for
    // the caller.
    for (;;) {
        const QChar c = in.peek();
        if (c == u'|') {
            column.rightBorder = true;
        } else if (c == u'M') {
            column.resizable = true;
        } else if (c == u'_') {
            column.underline = true;
        } else if (c == u'/') {
            column.lastOnLine = true;
        } else if (c == u'*') {
            column.coloured = true;
        } else if (c == u'Y') {
            column.cellStyle = true;
        } else if (c == u'I') {
            column.icon = true;
        } else if (c == u'J') {
            column.transparentIcon = true;
        } else if (c == u'T') {
            column.tree = true;
        } else if (c == u'Z') {
            in.take(c);
            // The fallback of -1 fails the check below, so "Z" needs a bracketed number: "Z(3)"
            // sets style 3.
            const std::optional<int> style = in.bracketed(-1);
            if (!style || *style < 0)
                return false;
            column.columnStyle = *style;
            continue;
        } else if (c == u'#' && fieldNo) {
            in.take(c);
            const std::optional<int> number = in.number();
            if (!number || !in.take(u'#'))
                return false;
            *fieldNo = *number;
            continue;
        } else {
            return true;
        }
        in.take(c);
    }
}

// "~header~" with its optional justification; the data's justification stands in.
bool readHeader(Reader &in, QString &header, Justify &justify, int &indent)
{
    // No "~" means no header, which is not an error.
    if (!in.take(u'~'))
        return true;
    const std::optional<QString> text = in.until(u'~');
    if (!text)
        return false;
    header = *text;
    // A justification letter after the header is optional; without one the header keeps the
    // justification and indent that readColumn copied from the data.
    if (const std::optional<Justify> own = justifyOf(in.peek())) {
        in.take(in.peek());
        const std::optional<int> ownIndent = in.bracketed(0);
        if (!ownIndent)
            return false;
        justify = *own;
        indent = *ownIndent;
    }
    return true;
}

std::optional<ListColumn> readColumn(Reader &in, int &fieldNo)
{
    ListColumn column;
    // A column must start with its width digits and a justification letter, upper or lower case;
    // anything else is no column.
    const std::optional<int> width = in.number();
    if (!width)
        return std::nullopt;
    column.width = *width;
    const std::optional<Justify> justify = justifyOf(in.peek());
    if (!justify)
        return std::nullopt;
    in.take(in.peek());
    const std::optional<int> indent = in.bracketed(0);
    if (!indent)
        return std::nullopt;
    column.justify = *justify;
    column.indent = *indent;
    column.headerJustify = column.justify;
    column.headerIndent = column.indent;

    int ownField = 0;
    // Modifiers may stand before the header and again after the picture; a "#n#" in either sets
    // the field.
    if (!readModifiers(in, column, &ownField)
        || !readHeader(in, column.header, column.headerJustify, column.headerIndent))
        return std::nullopt;
    if (in.take(u'@')) {
        const std::optional<QString> picture = in.until(u'@');
        if (!picture)
            return std::nullopt;
        // The picture keeps its opening "@" but not the closing one, which toString puts back.
        column.picture = u'@' + *picture;
    }
    if (!readModifiers(in, column, &ownField))
        return std::nullopt;
    // Example: from field 1, a column "20L*" takes field 1 and, with colours, five fields, so the
    // next column takes field 6; "#10#" would put it at 10 and the one after at 15. "#0#" counts
    // as no number.
    column.fieldNo = ownField > 0 ? ownField : fieldNo;
    fieldNo = column.fieldNo + column.fieldCount();
    return column;
}

QString modifiersText(const ListColumn &column)
{
    QString text;
    if (column.rightBorder)
        text += u'|';
    if (column.resizable)
        text += u'M';
    if (column.underline)
        text += u'_';
    if (column.lastOnLine)
        text += u'/';
    if (column.coloured)
        text += u'*';
    if (column.cellStyle)
        text += u'Y';
    if (column.columnStyle > 0)
        text += QStringLiteral("Z(%1)").arg(column.columnStyle);
    if (column.icon)
        text += u'I';
    if (column.transparentIcon)
        text += u'J';
    if (column.tree)
        text += u'T';
    return text;
}

QString headerText(const QString &header, Justify justify, int indent)
{
    return QStringLiteral("~%1~%2(%3)").arg(header).arg(letterOf(justify)).arg(indent);
}

} // namespace

int ListColumn::fieldCount() const
{
    // One field for the data, four for the colours and one each for the icon, the tree and the
    // cell style.
    return 1 + (coloured ? 4 : 0) + (icon ? 1 : 0) + (tree ? 1 : 0) + (cellStyle ? 1 : 0);
}

ListFormat ListFormat::parse(QStringView text)
{
    ListFormat format;
    Reader in(text);
    int fieldNo = 1;
    int group = 0;
    while (!in.atEnd()) {
        // Groups are numbered from 1 as positions in groups; 0 means outside any group, and "["
        // opens one only when none is open.
        if (group == 0 && in.take(u'[')) {
            format.groups.emplace_back();
            group = int(format.groups.size());
            continue;
        }
        // Of the closing modifiers only the right border and resizing pass to the group; other
        // flag letters are read and dropped.
        if (group != 0 && in.take(u']')) {
            ListColumn modifiers;
            ListGroup &current = format.groups[std::size_t(group - 1)];
            if (!readModifiers(in, modifiers, nullptr)
                || !readHeader(in, current.header, current.headerJustify, current.headerIndent))
                break;
            current.rightBorder = modifiers.rightBorder;
            current.resizable = modifiers.resizable;
            group = 0;
            continue;
        }
        // Anything else must be a column, so text that is none ends the parse there, with the
        // columns read so far kept.
        std::optional<ListColumn> column = readColumn(in, fieldNo);
        if (!column)
            break;
        column->group = group;
        format.columns.push_back(*column);
    }
    return format;
}

int ListFormat::fieldCount() const
{
    // The highest field any column uses, not the number of columns; 0 with no columns.
    int highest = 0;
    for (const ListColumn &column : columns)
        highest = std::max(highest, column.fieldNo + column.fieldCount() - 1);
    return highest;
}

QString ListFormat::toString() const
{
    QString text;
    int fieldNo = 1;
    int group = 0;
    // Only called while a group is open.
    const auto closeGroup = [&] {
        const ListGroup &current = groups[std::size_t(group - 1)];
        ListColumn modifiers;
        modifiers.rightBorder = current.rightBorder;
        modifiers.resizable = current.resizable;
        text += u']' + modifiersText(modifiers);
        if (!current.header.isEmpty())
            text += headerText(current.header, current.headerJustify, current.headerIndent);
        group = 0;
    };
    for (const ListColumn &column : columns) {
        // A column outside the open group closes it first; one in a different group then opens
        // that group, so two adjacent groups come out as "][".
        if (group != 0 && column.group != group)
            closeGroup();
        if (column.group != 0 && column.group != group) {
            text += u'[';
            group = column.group;
        }
        text += QStringLiteral("%1%2(%3)").arg(column.width).arg(letterOf(column.justify)).arg(column.indent);
        text += modifiersText(column);
        // Every column's header is written with its justification and indent, even when empty or
        // the same as the data's.
        text += headerText(column.header, column.headerJustify, column.headerIndent);
        if (!column.picture.isEmpty())
            text += column.picture + u'@';
        // A field number is written only where it differs from the one the run of earlier columns
        // would give.
        if (column.fieldNo != fieldNo)
            text += QStringLiteral("#%1#").arg(column.fieldNo);
        fieldNo = column.fieldNo + column.fieldCount();
    }
    // A group still open after the last column is closed here.
    if (group != 0)
        closeGroup();
    return text;
}

} // namespace gig::platform
