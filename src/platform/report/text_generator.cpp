#include "platform/report/text_generator.h"

#include "platform/core/display_width.h"
#include "platform/core/file_error.h"
#include "platform/core/shown_text.h"
#include "platform/report/report_measure.h"
#include "platform/ui/colour_ref.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace gig::platform {

namespace {

// Rows of a page: each distinct y of the items gets the row below the one before, and one row
// further for each whole LineHeight between them; the first stands at `first` or, when none is
// given, as near its place at LineHeight per row as rounding puts it.
class RowMap {
public:
    explicit RowMap(std::vector<int> ys, std::optional<int> first = {})
    {
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        for (std::size_t i = 0; i < ys.size(); ++i)
            m_rows.emplace(ys[i], i == 0 ? first.value_or(nearest(ys[0])) : rowBelow(ys[i]));
    }
    int row(int y) const { return m_rows.at(y); }
    int count() const { return m_rows.empty() ? 0 : m_rows.rbegin()->second + 1; }
    // The row `y` would get, below every y held.
    int rowBelow(int y) const
    {
        if (m_rows.empty())
            return nearest(y);
        const auto &[lastY, lastRow] = *m_rows.rbegin();
        return lastRow + std::max(1, (y - lastY) / TextGenerator::LineHeight);
    }

private:
    static int nearest(int y) { return std::max(0, (y + TextGenerator::LineHeight / 2) / TextGenerator::LineHeight); }

    std::map<int, int> m_rows;
};

// The top of the line each text of `page` stands on, by item (other items keep their own). A
// band's texts stand on one line while each stands beside the ones before it: its middle above
// the lowest bottom among them. So a box placed a little lower than its neighbours shares their
// line, and a band's second line of boxes stays a line of its own.
std::vector<int> textLineTops(const Page &page)
{
    std::vector<int> tops(page.items.size());
    std::vector<std::size_t> texts;
    std::size_t start = 0;
    for (std::size_t band = 0; band <= page.bandStarts.size(); ++band) {
        const std::size_t end = band < page.bandStarts.size() ? std::min(page.bandStarts[band], page.items.size())
                                                              : page.items.size();
        texts.clear();
        for (std::size_t i = start; i < end; ++i) {
            if (const auto *text = std::get_if<PageText>(&page.items[i])) {
                tops[i] = text->rect.top();
                texts.push_back(i);
            }
        }
        std::stable_sort(texts.begin(), texts.end(), [&tops](std::size_t a, std::size_t b) { return tops[a] < tops[b]; });
        int lineTop = 0;
        int lineBottom = 0;
        for (std::size_t n = 0; n < texts.size(); ++n) {
            const QRect &rect = std::get<PageText>(page.items[texts[n]]).rect;
            if (n == 0 || rect.top() + rect.height() / 2 >= lineBottom) {
                lineTop = rect.top();
                lineBottom = rect.top() + rect.height();
            } else {
                lineBottom = std::max(lineBottom, rect.top() + rect.height());
            }
            tops[texts[n]] = lineTop;
        }
        start = std::max(start, end);
    }
    return tops;
}

// Rows of character cells, widened as they are written. A wide character takes two cells, the
// second of them held by nothing else; what is written over either half of it leaves a blank in
// the other, so a row never shows half a character or one standing a cell over. A character of
// no width is drawn with the one before it.
class Grid {
public:
    explicit Grid(int rows) : m_rows(std::size_t(std::max(0, rows))) {}

    // `text`, which takes `width` cells, from `col` on.
    void put(int row, int col, QStringView text, int width)
    {
        if (row < 0 || row >= int(m_rows.size()) || col < 0 || width == 0)
            return;
        Row &line = m_rows[std::size_t(row)];
        const int end = col + width;
        if (int(line.cells.size()) < end)
            line.cells.resize(std::size_t(end), U' ');
        if (line.cells[std::size_t(col)] == kSecondHalf)
            line.blank(col - 1);
        if (end < int(line.cells.size()) && line.cells[std::size_t(end)] == kSecondHalf)
            line.blank(end);
        line.after.erase(line.after.lower_bound(col), line.after.lower_bound(end));
        int at = col;
        eachCharacter(text, [&](char32_t c, int cells) {
            if (cells == 0) {
                line.after[at - 1] += QStringView(QChar::fromUcs4(c));
                return;
            }
            line.cells[std::size_t(at)] = c;
            if (cells == 2)
                line.cells[std::size_t(at) + 1] = kSecondHalf;
            at += cells;
        });
    }
    void put(int row, int col, const QString &text) { put(row, col, text, displayWidth(text)); }
    // The first character of `text` at `col`, and again after it, `count` cells on (as many as
    // fit of a wide one).
    void repeat(int row, int col, const QString &text, int count)
    {
        int first = 0;
        int cells = 0;
        eachCharacter(text, [&](char32_t c, int width) {
            if (cells == 0 && width > 0) {
                first = c > 0xFFFF ? 2 : 1;
                cells = width;
            }
        });
        for (int i = 0; cells > 0 && (i == 0 || i + cells <= count); i += cells)
            put(row, col + i, QStringView(text).first(first), cells);
    }

    // Each row as text, without the blanks that end it.
    QString line(int row) const
    {
        const Row &line = m_rows[std::size_t(row)];
        QString text;
        text.reserve(qsizetype(line.cells.size()));
        auto after = line.after.begin();
        const auto drawnAfter = [&](int col) {
            for (; after != line.after.end() && after->first <= col; ++after)
                text += after->second;
        };
        drawnAfter(-1);
        for (int col = 0; col < int(line.cells.size()); ++col) {
            const char32_t c = line.cells[std::size_t(col)];
            if (c > 0xFFFF)
                text += QStringView(QChar::fromUcs4(c));
            else if (c != kSecondHalf)
                text += QChar(char16_t(c));
            drawnAfter(col);
        }
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    }
    int rows() const { return int(m_rows.size()); }

private:
    static constexpr char32_t kSecondHalf = 0;
    struct Row {
        std::vector<char32_t> cells;
        std::map<int, QString> after; // characters of no width, by the cell they follow; -1 before the first
        void blank(int col)
        {
            cells[std::size_t(col)] = U' ';
            after.erase(col);
        }
    };
    std::vector<Row> m_rows;
};

int lightness(qint32 ref)
{
    const QColor colour = colourFromRef(ref);
    return colour.isValid() ? qGray(colour.rgb()) : 255;
}

} // namespace

// Where each x of the pages stands on the character grid. An x first takes the column nearest
// it at the generator's column width; then every text is given at least as many columns as it
// has characters, and what stands right of a text moves right as far as it needed. A layout made
// with narrower fonts than these (a report designed where its face is installed, printed where
// another stands in) thus keeps every character, and the columns stay as far apart as on paper.
// A box that starts at or right of where a text's box ends starts at least a column after it, so
// that boxes side by side on paper keep a blank between them however close they stand.
class TextGenerator::Columns {
public:
    enum Edge { Right, Left }; // at one x, a box's right edge comes before a left one

    // A text from `left` to `right` of `length` characters.
    void hold(int left, int right, int length)
    {
        int &longest = m_texts[{std::max(right, left + 1), left}];
        longest = std::max(longest, length);
    }
    // Works out the shifts, from the left, once every text is held.
    void settle(int width)
    {
        m_width = width;
        std::set<std::pair<int, Edge>> edges;
        for (const auto &[span, length] : m_texts) {
            edges.emplace(span.first, Right);
            edges.emplace(span.second, Left);
        }
        int shift = 0;
        int firstFree = 0; // the first column a box may start at
        auto text = m_texts.begin();
        for (const auto &[x, edge] : edges) {
            int needed = edge == Left ? firstFree : 0;
            for (; edge == Right && text != m_texts.end() && text->first.first == x; ++text)
                needed = std::max(needed, column(text->first.second, Left) + text->second);
            shift += std::max(0, needed - (near(x) + shift));
            m_shifts[{x, edge}] = shift;
            if (edge == Right)
                firstFree = near(x) + shift + 1;
        }
    }
    int column(int x, Edge edge) const { return near(x) + shiftAt(x, edge); }

private:
    int near(int x) const { return std::max(0, (x + m_width / 2) / m_width); }
    int shiftAt(int x, Edge edge) const
    {
        const auto after = m_shifts.upper_bound({x, edge});
        return after == m_shifts.begin() ? 0 : std::prev(after)->second;
    }

    int m_width = 1;
    std::map<std::pair<int, int>, int> m_texts;   // the most characters by right and left edge
    std::map<std::pair<int, Edge>, int> m_shifts; // from each edge on, columns moved right
};

void TextGenerator::setDefaults()
{
    outputFileName.clear();
    pagesAsDifferentFile = false;
    columnWidth = 0;
    initialMargin = topMargin = bottomMargin = leftMargin = 0;
    checkBoxString = QStringLiteral("[X]");
    uncheckBoxString = QStringLiteral("[_]");
    radioButtonString = QStringLiteral("(*)");
    unradioButtonString = QStringLiteral("(_)");
    lvLine = rvLine = QStringLiteral("|");
    thLine = bhLine = QStringLiteral("-");
    ltCorner = rbCorner = QStringLiteral("/");
    rtCorner = lbCorner = QStringLiteral("\\");
    textFill = QStringList{QStringLiteral(" "), QStringLiteral("\u2591"), QStringLiteral("\u2592"),
                           QStringLiteral("\u2593"), QStringLiteral("\u2588")};
    omitGraph = false;
}

// What each page's text needs from all of them: the columns, and the line the page footers
// start on.
struct TextGenerator::Layout {
    Columns columns;
    int footRow = 0;
};

std::vector<int> TextGenerator::rowYs(const Page &page, const std::vector<int> &lineTops, std::size_t from,
                                      std::size_t to) const
{
    std::vector<int> ys;
    for (std::size_t i = from; i < to; ++i) {
        const PageItem &item = page.items[i];
        if (std::holds_alternative<PageText>(item)) {
            ys.push_back(lineTops[i]);
        } else if (omitGraph) {
            continue;
        } else if (const auto *line = std::get_if<PageLine>(&item)) {
            ys.push_back(line->from.y());
            ys.push_back(line->to.y());
        } else if (const auto *box = std::get_if<PageBox>(&item)) {
            ys.push_back(box->rect.top());
            ys.push_back(box->rect.top() + box->rect.height());
        }
    }
    return ys;
}

bool TextGenerator::layoutFor(const PageDocument &pages, Layout *layout)
{
    std::vector<qint64> uses(pages.fonts.size());
    // The page footers start on the line they take below the page that needs the most rows
    // above them, so that every page has room for its rows above its footer, as on paper. Left
    // to itself, a page would set its footer the lower the less it holds: blank room counts a
    // row for each LineHeight, whereas a band a little taller than that takes one row.
    std::pair<int, int> fullest{-1, 0}; // rows above the footer; the footer's row
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        // No page is written yet; the other windows get their turns all the same.
        if (!pageDone(0, int(pages.pages.size())))
            return false;
        const Page &page = pages.page(i);
        for (const PageItem &item : page.items) {
            const auto *text = std::get_if<PageText>(&item);
            if (!text || text->text.isEmpty())
                continue;
            // A line break or control takes a cell, as the blank or symbol it is shown as does.
            layout->columns.hold(text->rect.left(), text->rect.left() + text->rect.width(), displayWidth(text->text));
            if (text->font >= 0 && text->font < int(uses.size()))
                ++uses[std::size_t(text->font)];
        }
        if (page.footStart >= page.items.size())
            continue;
        const std::vector<int> lineTops = textLineTops(page);
        const std::vector<int> foot = rowYs(page, lineTops, page.footStart, page.items.size());
        if (foot.empty())
            continue;
        const RowMap body(rowYs(page, lineTops, 0, page.footStart));
        fullest = std::max(fullest, {body.count(), body.rowBelow(*std::min_element(foot.begin(), foot.end()))});
    }
    layout->footRow = fullest.second;
    int width = columnWidth;
    if (width <= 0) {
        const auto most = std::max_element(uses.begin(), uses.end());
        const ReportFont font = most == uses.end() ? ReportFont() : pages.fonts[std::size_t(most - uses.begin())];
        width = std::max(1, reportCharacterWidth(font));
    }
    layout->columns.settle(width);
    return true;
}

QString TextGenerator::renderPage(const Page &page, const Layout &layout) const
{
    const Columns &columns = layout.columns;
    // Where a box, line or text starts, and where it ends.
    const auto start = [&columns](int x) { return columns.column(x, Columns::Left); };
    const auto end = [&columns](int x) { return columns.column(x, Columns::Right); };
    const std::vector<int> lineTops = textLineTops(page);
    const std::size_t footStart = std::min(page.footStart, page.items.size());
    const RowMap body(rowYs(page, lineTops, 0, footStart));
    const RowMap foot(rowYs(page, lineTops, footStart, page.items.size()), layout.footRow);
    const auto rowOf = [&](std::size_t item, int y) { return item < footStart ? body.row(y) : foot.row(y); };
    Grid grid(std::max(body.count(), foot.count()));
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const PageItem &item = page.items[i];
        if (const auto *text = std::get_if<PageText>(&item)) {
            const int width = std::max(1, end(text->rect.left() + text->rect.width()) - start(text->rect.left()));
            const QString shown = onOneLine(text->text);
            const int cells = displayWidth(shown);
            int col = start(text->rect.left());
            if (text->align == ReportAlign::Right)
                col += width - cells;
            else if (text->align == ReportAlign::Center)
                col += (width - cells) / 2;
            grid.put(rowOf(i, lineTops[i]), col, shown, cells);
        } else if (omitGraph) {
            continue;
        } else if (const auto *line = std::get_if<PageLine>(&item)) {
            const int top = rowOf(i, std::min(line->from.y(), line->to.y()));
            const int bottom = rowOf(i, std::max(line->from.y(), line->to.y()));
            const int left = start(std::min(line->from.x(), line->to.x()));
            const int right = end(std::max(line->from.x(), line->to.x()));
            if (top == bottom) {
                grid.repeat(top, left, thLine, std::max(1, right - left));
            } else {
                for (int row = top; row <= bottom; ++row)
                    grid.put(row, left, lvLine);
            }
        } else if (const auto *box = std::get_if<PageBox>(&item)) {
            const int top = rowOf(i, box->rect.top());
            const int bottom = rowOf(i, box->rect.top() + box->rect.height());
            const int left = start(box->rect.left());
            const int right = std::max(left, end(box->rect.left() + box->rect.width()) - 1);
            if (box->fillColour != -1 && textFill.size() == 5) {
                const int light = lightness(box->fillColour);
                const int shade = light >= 230 ? 0 : light >= 170 ? 1 : light >= 100 ? 2
                                                  : light >= 40   ? 3 : 4;
                // A box no taller than one line still shades the line it stands on.
                for (int row = top; row <= std::max(top, bottom - 1); ++row)
                    grid.repeat(row, left, textFill.at(shade), right - left + 1);
            }
            if (box->lineWidth > 0 && top < bottom) {
                grid.repeat(top, left, thLine, right - left + 1);
                grid.repeat(bottom, left, bhLine, right - left + 1);
                for (int row = top; row <= bottom; ++row) {
                    grid.put(row, left, lvLine);
                    grid.put(row, right, rvLine);
                }
                grid.put(top, left, ltCorner);
                grid.put(top, right, rtCorner);
                grid.put(bottom, left, lbCorner);
                grid.put(bottom, right, rbCorner);
            } else if (box->lineWidth > 0 && box->fillColour == -1) {
                grid.repeat(top, left, thLine, right - left + 1);
            }
        }
    }
    QString result;
    const QString indent(leftMargin, QLatin1Char(' '));
    for (int i = 0; i < topMargin; ++i)
        result += QLatin1Char('\n');
    for (int row = 0; row < grid.rows(); ++row) {
        const QString line = grid.line(row);
        result += (line.isEmpty() ? QString() : indent + line) + QLatin1Char('\n');
    }
    for (int i = 0; i < bottomMargin; ++i)
        result += QLatin1Char('\n');
    return result;
}

QString TextGenerator::before(std::size_t page) const
{
    return page == 0 ? QString(initialMargin, QLatin1Char('\n')) : QStringLiteral("\f");
}

bool TextGenerator::eachPage(const PageDocument &pages,
                             const std::function<bool(std::size_t, const QString &)> &take, bool *stopped)
{
    Layout layout;
    if (!layoutFor(pages, &layout)) {
        *stopped = true;
        return false;
    }
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        if (!take(i, renderPage(pages.page(i), layout)))
            return false;
        if (!pageDone(int(i) + 1, int(pages.pages.size()))) {
            *stopped = true;
            return false;
        }
    }
    return true;
}

QString TextGenerator::render(const PageDocument &pages)
{
    QString result;
    bool stopped = false;
    eachPage(pages, [this, &result](std::size_t i, const QString &page) {
        result += before(i) + page;
        return true;
    }, &stopped);
    return result;
}

bool TextGenerator::write(const PageDocument &pages, const QString &fileName, QString *errorText)
{
    // Each page is written as it is made, so that the output holds one page at a time however
    // long the report.
    bool stopped = false;
    QString name = fileName;
    QString reason;
    if (pagesAsDifferentFile) {
        const QFileInfo info(fileName);
        eachPage(pages, [&](std::size_t i, const QString &page) {
            name = info.dir().filePath(
                QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(info.suffix()));
            reason = saveWhole(name, (before(0) + page).toUtf8());
            return reason.isEmpty();
        }, &stopped);
    } else {
        reason = saveWhole(fileName, [&](QIODevice &file) {
            return eachPage(pages, [&](std::size_t i, const QString &page) {
                const QByteArray bytes = (before(i) + page).toUtf8();
                return file.write(bytes) == bytes.size();
            }, &stopped);
        });
    }
    if (stopped) {
        *errorText = QStringLiteral("The output was stopped.");
        return false;
    }
    if (!reason.isEmpty()) {
        *errorText = QStringLiteral("%1 could not be written: %2").arg(name, reason);
        return false;
    }
    return true;
}

} // namespace gig::platform
