#include "platform/office/moved_formula.h"

#include "platform/office/cell_address.h"

namespace gig::platform {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\' || c == u'?'
           || c.unicode() > 0x7f;
}

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// One part of a reference: a column (letters) or a row (digits), anchored or not.
struct Part {
    bool anchored = false;
    int number = 0;
};

// A column part ("$AB", "c"); no answer when it is none.
std::optional<Part> columnPart(QStringView text)
{
    const bool anchored = text.startsWith(u'$');
    const int number = sheetColumnNumber(text.sliced(anchored ? 1 : 0));
    return number > 0 ? std::optional<Part>({anchored, number}) : std::nullopt;
}

// A row part ("$12", "7"); no answer when it is none.
std::optional<Part> rowPart(QStringView text)
{
    const bool anchored = text.startsWith(u'$');
    const QStringView digits = text.sliced(anchored ? 1 : 0);
    if (!isDigits(digits) || digits.size() > 7)
        return std::nullopt;
    const int number = digits.toInt();
    return number >= 1 && number <= kSheetRows ? std::optional<Part>({anchored, number}) : std::nullopt;
}

// A cell reference ("B$7"), split into its column and row parts.
std::optional<std::pair<Part, Part>> cellParts(QStringView word)
{
    qsizetype split = word.startsWith(u'$') ? 1 : 0;
    while (split < word.size() && word[split].isLetter() && word[split].unicode() < 0x80)
        ++split;
    const auto column = columnPart(word.first(split));
    const auto row = rowPart(word.sliced(split));
    if (!column || !row)
        return std::nullopt;
    return std::pair{*column, *row};
}

// Moves a part; false when it leaves the sheet.
bool move(Part &part, int by, int last)
{
    if (part.anchored)
        return true;
    part.number += by;
    return part.number >= 1 && part.number <= last;
}

QString columnText(const Part &part)
{
    return (part.anchored ? QStringLiteral("$") : QString()) + sheetColumnLetters(part.number);
}

QString rowText(const Part &part)
{
    return (part.anchored ? QStringLiteral("$") : QString()) + QString::number(part.number);
}

// Reads a formula from left to right, copying what stays and moving the references.
class Mover {
public:
    Mover(QStringView formula, int rows, int columns) : m_in(formula), m_rows(rows), m_columns(columns) {}

    std::optional<QString> run()
    {
        while (m_at < m_in.size()) {
            const QChar c = m_in[m_at];
            const bool read = c == u'"'    ? quoted(u'"')
                              : c == u'\'' ? quoted(u'\'')
                              : c == u'['  ? bracketed()
                              : c == u'#'  ? errorValue()
                              : isWordChar(c) ? word()
                                              : (copy(m_at + 1), true);
            if (!read)
                return std::nullopt;
        }
        return m_out;
    }

private:
    // A string, or a quoted sheet name; a doubled quote stands for one.
    bool quoted(QChar quote)
    {
        qsizetype end = m_at + 1;
        for (;; ++end) {
            if (end >= m_in.size())
                return false;
            if (m_in[end] != quote)
                continue;
            if (end + 1 < m_in.size() && m_in[end + 1] == quote) {
                ++end;
                continue;
            }
            break;
        }
        copy(end + 1);
        return true;
    }

    // A table reference or the number of another workbook: kept whole, brackets nested, "'"
    // taking the next character as it is.
    bool bracketed()
    {
        int depth = 0;
        for (qsizetype at = m_at; at < m_in.size(); ++at) {
            if (m_in[at] == u'\'')
                ++at;
            else if (m_in[at] == u'[')
                ++depth;
            else if (m_in[at] == u']' && --depth == 0) {
                copy(at + 1);
                return true;
            }
        }
        return false;
    }

    // "#REF!", "#N/A", "#NAME?"; or the "#" after a reference to what it spills.
    bool errorValue()
    {
        qsizetype end = m_at + 1;
        while (end < m_in.size() && (m_in[end].isLetterOrNumber() || m_in[end] == u'/' || m_in[end] == u'_'))
            ++end;
        if (end > m_at + 1 && end < m_in.size() && (m_in[end] == u'!' || m_in[end] == u'?'))
            ++end;
        copy(end);
        return true;
    }

    bool word()
    {
        const qsizetype end = wordEnd(m_at);
        const QStringView text = m_in.sliced(m_at, end - m_at);
        const QChar after = end < m_in.size() ? m_in[end] : QChar();
        // A function's name, a sheet's name, a table's name.
        if (after == u'(' || after == u'!' || after == u'[') {
            copy(end);
            return true;
        }
        if (after == u':') {
            // Two sheets of a reference across sheets ("Q1:Q4!A1"): names, whatever they look like.
            if (const qsizetype second = wordEnd(end + 1); second < m_in.size() && m_in[second] == u'!') {
                copy(second);
                return true;
            }
            if (const auto moved = span(text, end))
                return *moved;
        }
        if (const auto cell = cellParts(text)) {
            auto [column, row] = *cell;
            if (!move(column, m_columns, kSheetColumns) || !move(row, m_rows, kSheetRows))
                return false;
            m_out += columnText(column) + rowText(row);
            m_at = end;
            return true;
        }
        // A number, a defined name, TRUE or FALSE.
        copy(end);
        return true;
    }

    // Whole columns ("A:C") or whole rows ("3:$5"): whether they stay on the sheet; no answer
    // when the words are no such span.
    std::optional<bool> span(QStringView first, qsizetype colon)
    {
        const qsizetype end = wordEnd(colon + 1);
        const QStringView second = m_in.sliced(colon + 1, end - colon - 1);
        const bool rows = isDigits(QStringView(first).sliced(first.startsWith(u'$') ? 1 : 0));
        auto from = rows ? rowPart(first) : columnPart(first);
        auto to = rows ? rowPart(second) : columnPart(second);
        if (!from || !to)
            return std::nullopt;
        const int by = rows ? m_rows : m_columns;
        const int last = rows ? kSheetRows : kSheetColumns;
        if (!move(*from, by, last) || !move(*to, by, last))
            return false;
        const auto text = rows ? rowText : columnText;
        m_out += text(*from) + u':' + text(*to);
        m_at = end;
        return true;
    }

    qsizetype wordEnd(qsizetype from) const
    {
        while (from < m_in.size() && isWordChar(m_in[from]))
            ++from;
        return from;
    }

    void copy(qsizetype end)
    {
        m_out += m_in.sliced(m_at, end - m_at);
        m_at = end;
    }

    QStringView m_in;
    int m_rows, m_columns;
    qsizetype m_at = 0;
    QString m_out;
};

} // namespace

std::optional<QString> movedFormula(QStringView formula, int rows, int columns)
{
    return Mover(formula, rows, columns).run();
}

} // namespace gig::platform
