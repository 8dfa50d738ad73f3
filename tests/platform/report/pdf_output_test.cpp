/*
 * Checks what the PDF generator and the print path write, by reading the files back through the
 * pdftotext and pdfinfo tools that runTool starts. pdfLines turns a PDF into its non-blank text
 * lines, and expectEveryRecordInOrderWithPageNumbers checks those lines against the numbered songs
 * and page footers that numberedPages lays out. The tests also check that a write which fails or
 * is stopped leaves any older file of that name untouched and adds no other file. The print test
 * sets the process umask for its two writes and restores it afterwards.
 */
#include "report_test_support.h"

#include "platform/core/file_error.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/report_print.h"
#include "platform/report/report_renderer.h"
#include "platform/report/row_record_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace gig::platform;
using namespace gig::platform::test;

namespace {

// The lines pdftotext reads, without the blank ones.
QStringList pdfLines(const QString &file)
{
    // The "-layout" option keeps each record's text on one line, and "-" as the output file sends
    // the text to standard output, which runTool returns.
    QStringList lines = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                            .split(QLatin1Char('\n'));
    // Blank lines are dropped first, so the checker below sees only text; simplified then
    // collapses the runs of spaces that -layout puts in, so lines can be compared exactly.
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    for (QString &line : lines)
        line = line.simplified();
    return lines;
}

// Each line must be the next expected song, the next expected footer or the heading, in that
// order. A song out of order matches neither counter and fails the heading comparison.
void expectEveryRecordInOrderWithPageNumbers(const QStringList &lines, int records, int pageCount)
{
    int next = 1;
    int page = 1;
    for (const QString &line : lines) {
        // The song number is padded to three digits, so next == 7 looks for "Song 007".
        if (line == QStringLiteral("Song %1").arg(next, 3, 10, QLatin1Char('0')))
            ++next;
        else if (line == QStringLiteral("Page %1 of %2").arg(page).arg(pageCount))
            ++page;
        else
            EXPECT_EQ(line, QStringLiteral("All the songs"));
    }
    // Both counters end one past the last match: 90 songs over 3 pages leave next at 91 and page
    // at 4.
    EXPECT_EQ(next, records + 1);
    EXPECT_EQ(page, pageCount + 1);
}

} // namespace

TEST(PdfOutput, HoldsEveryRecordInOrderWithPageNumbersAndTheDocumentInformation)
{
    // Ninety records must fill exactly three pages for the page count checks below to mean
    // anything.
    const PageDocument pages = numberedPages(90);
    ASSERT_EQ(pages.pages.size(), 3u);
    PdfGenerator pdf;
    pdf.setUp();
    pdf.title = QStringLiteral("VL Report");
    pdf.appName = QStringLiteral("Gigdates");
    pdf.subject = QStringLiteral("SongListRpt");
    // The name has no extension, and convert adds ".pdf", as the next check shows.
    pdf.outputFileName = QStringLiteral("songs");
    QString error;
    ASSERT_TRUE(pdf.convert(pages, &error)) << error.toStdString();
    EXPECT_EQ(pdf.outputFileName, QStringLiteral("songs.pdf"));
    expectEveryRecordInOrderWithPageNumbers(pdfLines(QStringLiteral("songs.pdf")), 90, 3);
    // pdfinfo prints the document information, and the title and creator come from title and
    // appName.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("songs.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +VL Report")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator: +Gigdates")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +3")))) << info.toStdString();
    // The subject is looked for in the XMP metadata that "-meta" prints.
    const QString xmp = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), QStringLiteral("songs.pdf")});
    EXPECT_TRUE(xmp.contains(QLatin1String("SongListRpt"))) << xmp.toStdString();
}

TEST(PdfOutput, FailedWriteLeavesTheOlderFileAndNoPartialOne)
{
    QFile old(QStringLiteral("kept.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    PdfGenerator pdf;
    pdf.setUp();
    // The folder does not exist, so the write must fail with a message and leave no file.
    pdf.outputFileName = QStringLiteral("missing-folder/out.pdf");
    QString error;
    EXPECT_FALSE(pdf.convert(numberedPages(3), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("missing-folder/out.pdf")));
    // Stopped half way: the older file of the same name stays as it was.
    pdf.outputFileName = QStringLiteral("kept.pdf");
    // The progress callback returns false once done reaches 2, which stops a 90-record conversion
    // before it ends.
    pdf.progress = [](int done, int) { return done < 2; };
    EXPECT_FALSE(pdf.convert(numberedPages(90), &error));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
}

TEST(PrintPath, PrintsChosenPageRangesOnAPrinterWithoutAnyInstalled)
{
    const PageDocument pages = numberedPages(90);
    // PDF output lets the print path run where no printer is installed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("printed.pdf"));
    QString error;
    // Both files are written under the same umask of 022, so their permissions can be compared;
    // ::umask returns the old mask, which is restored afterwards.
    const mode_t umask = ::umask(022);
    // The ranges print in the order given: page 3 first, then page 1.
    ASSERT_TRUE(printPages(pages, printer, {PageRange{3, 3}, PageRange{1, 1}}, &error));
    ASSERT_TRUE(saveWhole(QStringLiteral("saved.txt"), "saved").isEmpty());
    ::umask(umask);
    // The file may be read by others as every other output may.
    EXPECT_EQ(QFileInfo(QStringLiteral("printed.pdf")).permissions(), QFileInfo(QStringLiteral("saved.txt")).permissions());
    // The text file is removed so that the folder listing at the end can show only printed.pdf.
    ASSERT_TRUE(QFile::remove(QStringLiteral("saved.txt")));
    const QStringList lines = pdfLines(QStringLiteral("printed.pdf"));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("Page 3 of 3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Page 1 of 3")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Page 2 of 3")));
    EXPECT_LT(lines.indexOf(QStringLiteral("Page 3 of 3")), lines.indexOf(QStringLiteral("Page 1 of 3")));

    // Stopped after its first page, a print leaves the file it was to replace as it was, and
    // nothing beside it.
    QFile printed(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray before = printed.readAll();
    printed.close();
    // With no ranges and a callback that stops once done reaches 1, the call must fail with the
    // stop message.
    EXPECT_FALSE(printPages(pages, printer, {}, &error, [](int done, int) { return done < 1; }));
    EXPECT_EQ(error, QStringLiteral("The printing was stopped."));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), before);
    // Hidden files are listed too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList({"printed.pdf"}));
}
