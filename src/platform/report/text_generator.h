#pragma once

#include "platform/report/output_generator.h"

#include <QStringList>

#include <functional>

namespace gig::platform {

// Writes the pages as plain UTF-8 text on a character grid. A column is one character of the
// font most of the texts use (reportCharacterWidth), so that a box that holds its text on paper
// holds it here too; a text is never cut: where its box has fewer columns than it has
// characters, what stands right of it moves right (see Columns). Each distinct top of a page's
// items starts a line below the one before, one line further for every whole line height (a
// sixth of an inch) between them; the texts of a band that stand beside each other, one a little
// lower than the other, take the top of the highest. So a band is one line, and blank space on
// the page stays blank lines. The page footer stands on the same line of every page, as on
// paper: the line it takes below the page with the most lines above it. Lines and boxes are
// drawn with the characters below, a box's fill with the shade of its colour. Pages are
// separated by a form feed.
class TextGenerator : public OutputGenerator {
public:
    static constexpr int LineHeight = 1000 / 6;

    QString buttonText() const override { return QStringLiteral("TEXT"); }
    QString iconName() const override { return QStringLiteral("~EXP_TXT.ICO"); }
    QString fileFilter() const override { return QStringLiteral("Text files (*.txt)"); }
    QString extension() const override { return QStringLiteral("txt"); }

    // The text of the pages as it is written.
    QString render(const PageDocument &pages);

    // Page n goes to "<name>_n.<ext>", each file saved as its page is made: a stop or a failure
    // keeps the pages saved before it.
    bool pagesAsDifferentFile = false;
    int columnWidth = 0; // report units per column; 0: a character of the font most texts use
    int initialMargin = 0; // blank lines before the first page
    int topMargin = 0;     // blank lines before each page
    int bottomMargin = 0;  // blank lines after each page
    int leftMargin = 0;    // blanks before each line
    // Reports have no check boxes or radio buttons; the marks are kept for the owner's set-up.
    QString checkBoxString, uncheckBoxString, radioButtonString, unradioButtonString;
    QString lvLine, rvLine, thLine, bhLine;
    QString ltCorner, rtCorner, lbCorner, rbCorner;
    QStringList textFill; // five fills, lightest to darkest
    bool omitGraph = false; // leave lines and boxes out

protected:
    void setDefaults() override;
    bool write(const PageDocument &pages, const QString &fileName, QString *errorText) override;

private:
    class Columns;
    struct Layout;
    // Works out *layout from every page, reporting progress (none done) as it reads each, for a
    // long report's pages take a while to read; false when told to stop.
    bool layoutFor(const PageDocument &pages, Layout *layout);
    // The ys of the items from `from` to `to` that have rows: a text's line top (`lineTops`, by
    // item), a line's ends, a box's top and bottom.
    std::vector<int> rowYs(const Page &page, const std::vector<int> &lineTops, std::size_t from, std::size_t to) const;
    QString renderPage(const Page &page, const Layout &layout) const;
    // What a file holds before the page at `page` (from 0) of those it holds.
    QString before(std::size_t page) const;
    // Hands `take` each page's text in turn, reporting progress after each; false once `take`
    // answers false, or when told to stop (then *stopped is set).
    bool eachPage(const PageDocument &pages,
                  const std::function<bool(std::size_t page, const QString &text)> &take, bool *stopped);
};

} // namespace gig::platform
