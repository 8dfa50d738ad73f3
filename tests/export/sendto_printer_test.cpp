#include "export_fixture.h"

#include "export/sendto_printer.h"

#include "platform/report/default_printer.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_renderer.h"
#include "platform/threads/handover.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/column_width.h"
#include "platform/ui/response_code.h"
#include "scoped_home.h"
#include "yield_until.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QFileDialog>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QScreen>

#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace gig::system::test {
namespace {

// The text of each page of a PDF file.
QStringList pdfPages(const QString &file)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    tool.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class PrintedListTest : public ExportTest {
protected:
    // Prints to a PDF file in the current folder on the printing thread, as the dialog does.
    static QString printToPdf(SendToRows &rows, const ListBoxProperties &list, int pagesWide, const QPageSize &paper,
                              int *response = nullptr)
    {
        const QString file = QDir::current().filePath(QStringLiteral("list.pdf"));
        QPrinter &printer = platform::defaultPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(paper);
        platform::ThreadManager::instance().runMainThread([&] {
            SendTo_Printer(rows, list, 0, false, pagesWide, QStringLiteral("The Songlist File"));
            if (response)
                *response = platform::lastResponse();
        });
        return file;
    }
};

TEST_F(PrintedListTest, EveryRowIsPrintedWithItsHeadingsAndPageNumbers)
{
    std::vector<std::vector<platform::Value>> songs;
    for (int i = 1; i <= 100; ++i)
        songs.push_back({QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Artist %1").arg(i)});
    const platform::ListQueue queue = queueOf(songs);
    QueueRows rows(queue);
    int response = 0;
    const QString file = printToPdf(rows, listBox("100L(2)~Title~@s40@100L(2)~Artist~@s40@"), 0,
                                    QPageSize(QPageSize::Letter), &response);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 3); // 36 records a page on letter paper
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1/3").arg(p + 1))) << pages[p].toStdString();
        EXPECT_TRUE(pages[p].contains(QStringLiteral("The Songlist File")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Title")));
    }
    const QString all = pages.join(QString());
    for (int i = 1; i <= 100; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Song 036")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Song 037")));
    EXPECT_EQ(response, platform::RequestCompleted);
}

TEST_F(PrintedListTest, AWideListPrintsInStripsReadInRowOrderOnA4WhenThePaperHasNoCode)
{
    std::vector<std::vector<platform::Value>> songs;
    for (int i = 1; i <= 40; ++i)
        songs.push_back({QStringLiteral("T%1").arg(i), QStringLiteral("A%1").arg(i), QStringLiteral("G%1").arg(i),
                         QStringLiteral("N%1").arg(i)});
    const platform::ListQueue queue = queueOf(songs);
    QueueRows rows(queue);
    const QString file = printToPdf(rows, listBox("200L~Title~@s9@200L~Artist~@s9@200L~Genre~@s9@200L~Notes~@s9@"), 2,
                                    QPageSize(QSizeF(100, 120), QPageSize::Millimeter));
    EXPECT_EQ(platform::defaultPrinter().pageLayout().pageSize().id(), QPageSize::A4);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 4); // two rows of pages, two strips each
    // Reading order: the first rows in strip 1, then the same rows in strip 2.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Title")) && pages[0].contains(QStringLiteral("T1 ")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Genre")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Genre")) && pages[1].contains(QStringLiteral("G1 ")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("T40")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("N40")));
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1/4").arg(p + 1))) << p;
}

TEST_F(PrintedListTest, WithNothingToPrintOnTheListGoesToAPdfFileNamedAtEachPrint)
{
    std::vector<std::vector<platform::Value>> songs;
    for (int i = 1; i <= 100; ++i)
        songs.push_back({QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0'))});
    const platform::ListQueue queue = queueOf(songs);
    QueueRows rows(queue);
    const ListBoxProperties list = listBox("100L(2)~Title~@s40@");
    // A PDF printer that has no file, as on a machine with no printer installed.
    QPrinter &printer = platform::defaultPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName({});
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // The dialog opens in the home folder of an account without a documents folder.
    const gig::test::ScopedHome home(QDir::currentPath());
    const QString file = QDir::current().filePath(QStringLiteral("chosen.pdf"));
    const QString unwritable = QDir::current().filePath(QStringLiteral("missing/list.pdf"));
    // The first print goes to the file named, the second is cancelled in the dialog, the third
    // names a file in a folder that does not exist.
    const QString chosen[] = {file, {}, unwritable};
    int responses[3] = {-1, -1, -1};
    platform::ThreadManager &threads = platform::ThreadManager::instance();
    threads.runMainThread([&] {
        for (int run = 0; run < 3; ++run) {
            threads.start(
                [&, run] {
                    SendTo_Printer(rows, list, 0, false, 0, QStringLiteral("The Songlist File"));
                    responses[run] = platform::lastResponse();
                },
                QStringLiteral("printing"), 25000);
            QFileDialog *dialog = nullptr;
            ASSERT_TRUE(gig::test::yieldUntil([&] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window->isVisible() && (dialog = qobject_cast<QFileDialog *>(window)))
                        return true;
                }
                return false;
            }));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save PDF As"));
            dialog->selectFile(chosen[run]);
            QMetaObject::invokeMethod(dialog, chosen[run].isEmpty() ? "reject" : "accept");
            ASSERT_TRUE(gig::test::yieldUntil([&] { return responses[run] >= 0; }));
        }
    });
    EXPECT_EQ(responses[0], platform::RequestCompleted);
    EXPECT_EQ(responses[1], platform::RequestCancelled);
    ASSERT_EQ(m_messages->shown().size(), 1u);
    EXPECT_EQ(m_messages->shown()[0].title, QStringLiteral("Send To"));
    EXPECT_EQ(m_messages->shown()[0].text, QStringLiteral("The file %1 could not be created.").arg(unwritable));
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1/3").arg(p + 1))) << p;
    const QString all = pages.join(QString());
    for (int i = 1; i <= 100; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')))) << i;
}

TEST(PrintedListStrips, EachStripTakesTheColumnsTheListsRuleGivesIt)
{
    struct Case {
        const char *format;
        int pagesWide;
        std::vector<std::pair<int, int>> strips; // first and last grid column of each
    };
    const Case cases[] = {
        // Even columns: a strip ends once it is wider than an even share of what is left.
        {"100L~A~@s5@100L~B~@s5@100L~C~@s5@100L~D~@s5@", 2, {{1, 2}, {3, 4}}},
        // A column reaching past its strip's share of the width ends the strip at once.
        {"300L~A~@s5@50L~B~@s5@50L~C~@s5@50L~D~@s5@50L~E~@s5@", 2, {{1, 1}, {2, 5}}},
        // Inside a group the strip runs on to the group's last column.
        {"100L~A~@s5@[100L~B~@s5@100L~C~@s5@100L~D~@s5@]~G~100L~E~@s5@", 2, {{1, 4}, {5, 5}}},
        // Each strip still to come keeps a grid column of its own.
        {"10L~A~@s5@10L~B~@s5@500L~C~@s5@", 3, {{1, 1}, {2, 2}, {3, 3}}},
        // More pages wide than grid columns: as many strips as columns.
        {"100L~A~@s5@100L~B~@s5@100L~C~@s5@", 5, {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const Case &c : cases) {
        const platform::ListQueue queue = queueOf({{QStringLiteral("x")}});
        QueueRows rows(queue);
        SendToPrinter printer;
        printer.pagesWide = c.pagesWide;
        printer.init(rows, listBox(c.format));
        printer.openReport(1);
        std::vector<std::pair<int, int>> strips{{printer.firstRunningColumn, printer.lastRunningColumn}};
        while (printer.pagesWideCount < printer.pagesWide) {
            printer.createHeader(false);
            strips.emplace_back(printer.firstRunningColumn, printer.lastRunningColumn);
        }
        EXPECT_EQ(strips, c.strips) << c.format;
    }
}

// The title stands whole above the heading box, and each heading over its values, from the same
// x to the same right edge, in portrait and in landscape.
TEST_F(PrintedListTest, TheTitleStandsAboveTheHeadingBoxAndEachHeadingOverItsValues)
{
    const struct {
        const char *format;
        bool landscape;
    } cases[] = {{"100L(2)~Title~@s40@100L(2)~Artist~@s40@", false},
                 {"300L~Title~@s9@300L~Artist~@s9@300L~Genre~@s9@300L~Notes~@s9@", true}};
    for (const auto &c : cases) {
        const platform::ListQueue queue = queueOf({{QStringLiteral("Blue Moon"), QStringLiteral("Ann"),
                                                    QStringLiteral("Jazz"), QStringLiteral("Slow")}});
        QueueRows rows(queue);
        SendToPrinter printer;
        printer.init(rows, listBox(c.format));
        printer.header = QStringLiteral("The Songlist File");
        printer.openReport(1);
        printer.createDetail();
        EXPECT_EQ(printer.report.page.landscape, c.landscape) << c.format;
        const platform::PageDocument pages = printedPages(printer);
        ASSERT_EQ(pages.pages.size(), 1u);

        std::map<QString, platform::PageText> texts;
        std::vector<QRect> boxes;
        for (const platform::PageItem &item : pages.pages[0].items) {
            if (const auto *text = std::get_if<platform::PageText>(&item))
                texts.emplace(text->text, *text);
            else if (const auto *box = std::get_if<platform::PageBox>(&item))
                boxes.push_back(box->rect);
        }
        ASSERT_TRUE(texts.count(QStringLiteral("The Songlist File")) && texts.count(QStringLiteral("Title")));
        const platform::PageText &title = texts.at(QStringLiteral("The Songlist File"));
        const QRect heading = texts.at(QStringLiteral("Title")).rect;
        const auto headingBox = std::find_if(boxes.begin(), boxes.end(), [&](const QRect &box) { return box.contains(heading.center()); });
        ASSERT_NE(headingBox, boxes.end()) << c.format;
        // The title's whole line lies above the box, so the box hides none of it.
        EXPECT_GE(title.rect.height(), QFontMetricsF(platform::reportQFont(pages.fonts[std::size_t(title.font)])).height())
            << c.format;
        EXPECT_GT(headingBox->top(), title.rect.bottom()) << c.format;
        for (const auto &[heading, value] : {std::pair{"Title", "Blue Moon"}, std::pair{"Artist", "Ann"}}) {
            ASSERT_TRUE(texts.count(QLatin1String(heading)) && texts.count(QLatin1String(value))) << heading;
            const QRect over = texts.at(QLatin1String(heading)).rect;
            const QRect under = texts.at(QLatin1String(value)).rect;
            EXPECT_EQ(over.left(), under.left()) << c.format << " " << heading;
            EXPECT_EQ(over.right(), under.right()) << c.format << " " << heading;
        }
    }
}

// Values cut at their cells' ends stay apart from the next column's: the printed page keeps at
// least the blank the list on screen keeps between two cells' texts.
TEST_F(PrintedListTest, AValueCutAtItsCellsEndKeepsTheScreensGapBeforeTheNextColumn)
{
    const QString status(60, QChar(0x0416)); // Ж
    const QString recording(60, u'x');
    const platform::ListQueue queue = queueOf({{status, recording, QStringLiteral("Album")}});
    QueueRows rows(queue);
    SendToPrinter printer;
    printer.init(rows, listBox("57L(2)~Status~@s60@57L(2)~Recording Status~@s60@54L(2)~Album Name~@s20@"));
    printer.lineSpacing = 20;
    printer.openReport(1);
    printer.createDetail();
    const platform::PageDocument pages = printedPages(printer);
    ASSERT_EQ(pages.pages.size(), 1u);
    QRect band;
    for (const platform::PageItem &item : pages.pages[0].items) {
        if (const auto *text = std::get_if<platform::PageText>(&item); text && text->text == status)
            band = text->rect;
    }
    ASSERT_FALSE(band.isEmpty());

    // The page at 200 pixels an inch.
    constexpr double kScale = 0.2;
    QImage page((QSizeF(pages.pageSize) * kScale).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    platform::paintPage(painter, pages, pages.pages[0], QRectF(page.rect()));
    painter.end();
    const int top = int(band.top() * kScale) + 1;
    const int bottom = int(band.bottom() * kScale) - 1;
    const auto blank = [&](int x) {
        for (int y = top; y <= bottom; ++y) {
            if (qGray(page.pixel(x, y)) < 160)
                return false;
        }
        return true;
    };
    // The blank run of pixel columns across a point of the record's line.
    const auto blankAcross = [&](int x) {
        if (!blank(x))
            return 0;
        int left = x;
        int right = x;
        while (left > 0 && blank(left - 1))
            --left;
        while (right + 1 < page.width() && blank(right + 1))
            ++right;
        return right - left + 1;
    };
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double screenGapInches = 2.0 * platform::listCellTextMargin(nullptr) / screen->logicalDotsPerInchX();
    const int wanted = int(screenGapInches * 1000 * kScale) - 2; // a pixel of smoothing at either side
    for (int column : {2, 3}) {
        const double edge = printer.report.page.marginLeft + printer.lineSpacing
                            + printer.clm[column].runningWidth * printer.widthFactor;
        EXPECT_GE(blankAcross(int(edge * kScale)), wanted) << "before column " << column;
    }
}

TEST_F(PrintedListTest, AnIconIsDrawnAtTheLeftOfItsCellOnTheRowsShade)
{
    // A red square in a clear border, so that the shade shows around it.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x)
            red.setPixelColor(x, y, Qt::red);
    }
    const QString iconFile = QDir::current().filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(iconFile));
    ListBoxProperties list = listBox("100L(2)I~Title~@s20@");
    list.icons = {iconFile, QStringLiteral("missing.png")};
    // The icon number follows the title: icon 1 on a shaded and on a plain row, none, one that
    // cannot be loaded.
    const platform::ListQueue queue = queueOf({{QStringLiteral("Alpha"), platform::Value(1)},
                                               {QStringLiteral("Bravo"), platform::Value(1)},
                                               {QStringLiteral("Charlie"), platform::Value(0)},
                                               {QStringLiteral("Delta"), platform::Value(2)}});
    QueueRows rows(queue);
    SendToPrinter printer;
    printer.init(rows, list);
    printer.lineSpacing = 20;
    printer.openReport(1);
    printer.createDetail();
    const platform::PageDocument pages = printedPages(printer);

    ASSERT_EQ(pages.pages.size(), 1u);
    std::vector<platform::PageImage> images;
    std::map<QString, QRect> texts;
    for (const platform::PageItem &item : pages.pages[0].items) {
        if (const auto *image = std::get_if<platform::PageImage>(&item))
            images.push_back(*image);
        else if (const auto *text = std::get_if<platform::PageText>(&item))
            texts[text->text] = text->rect;
    }
    ASSERT_EQ(images.size(), 2u);
    for (const char *title : {"Alpha", "Bravo", "Charlie", "Delta"})
        EXPECT_TRUE(texts.count(QString::fromLatin1(title))) << title;
    EXPECT_EQ(images[0].rect.size(), QSize(240, 240));
    EXPECT_EQ(images[0].rect.top(), texts[QStringLiteral("Alpha")].top() - printer.cellSpacing);
    EXPECT_GE(texts[QStringLiteral("Alpha")].left(), images[0].rect.right());
    EXPECT_EQ(texts[QStringLiteral("Alpha")].left(), texts[QStringLiteral("Charlie")].left());
    // 32 pixels square, the picture over the shade of its row: grey on the first, white on the next.
    const QImage &shaded = pages.images[std::size_t(images[0].image)];
    const QImage &plain = pages.images[std::size_t(images[1].image)];
    EXPECT_EQ(shaded.size(), QSize(32, 32));
    EXPECT_EQ(shaded.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(shaded.pixelColor(0, 0), QColor(0xF8, 0xF8, 0xF8));
    EXPECT_EQ(plain.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::white));
}

} // namespace
} // namespace gig::system::test
