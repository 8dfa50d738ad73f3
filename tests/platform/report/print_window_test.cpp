/*
 * Drives PrintWindow on the main thread while printDialog or PrintWindow::run blocks on a worker
 * thread. shown waits for a visible top-level window of a given type, and touch creates an empty
 * file so that choosing its name brings up the question about replacing it. The first test names a
 * PDF file through the save dialog, picks page 2 alone and prints it, then checks the text of the
 * file. The second test types the name of an existing file, answers No and then cancels, and
 * checks that the printer keeps its file name and orientation.
 */
#include "report_test_support.h"

#include "platform/report/print_window.h"
#include "platform/report/report_print.h"
#include "window_test_helpers.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace gig::platform;
using namespace gig::test;

namespace {

// Polls until a visible top-level window casts to T; found is set only for a visible window, so it
// stays null if none ever shows.
template <typename T>
T *shown()
{
    T *found = nullptr;
    yieldUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && (found = qobject_cast<T *>(window)))
                return true;
        }
        return false;
    });
    return found;
}

// Opening for writing creates an empty file, which QFile closes when it goes out of scope; the
// ASSERT returns only from this helper.
void touch(const QString &name)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PrintWindow, APdfFileNamedThroughTheSaveDialogGetsThePagesChosen)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("songs.pdf"));
    // The file already exists, so the save dialog asks whether to replace it, and the test answers
    // that question below.
    touch(file);
    const PageDocument pages = gig::platform::test::numberedPages(75);
    QPrinter printer(QPrinter::HighResolution);
    std::vector<PageRange> ranges;
    std::optional<bool> accepted;
    threads().runMainThread([&] {
        // printDialog gets the page count and fills ranges with what the user picks; its result
        // lands in accepted.
        threads().start([&] { accepted = printDialog(printer, int(pages.pages.size()), &ranges, nullptr); },
                        QStringLiteral("Report"), 25000);
        PrintWindow *window = shown<PrintWindow>();
        ASSERT_TRUE(window);
        // A screen reader hears each control by its prompt or use, never by what it holds.
        forEachHoldingControl(window, [](QWidget *control, const QString &value) {
            expectNamedForItsUse(control, value);
            EXPECT_FALSE(heardName(control).endsWith(u':')) << describe(control);
        });
        expectNamedButtons(window);
        auto *printers = child<QComboBox>(window, "?PRINTER");
        // Picking the PDF entry is what lets Browse open a save dialog.
        printers->setCurrentIndex(printers->findText(PrintWindow::pdfEntry()));
        child<QPushButton>(window, "?BROWSE")->click();
        QFileDialog *save = shown<QFileDialog>();
        ASSERT_TRUE(save);
        EXPECT_EQ(save->windowTitle(), QStringLiteral("Save PDF As"));
        save->selectFile(file);
        // accept is called through the meta-object system, as a slot named by string.
        QMetaObject::invokeMethod(save, "accept");
        // This is the question about replacing the existing file; Yes returns to the print window.
        QMessageBox *question = shown<QMessageBox>();
        ASSERT_TRUE(question);
        question->button(QMessageBox::Yes)->click();
        ASSERT_TRUE(yieldUntil([&] { return window->isVisible(); }));
        EXPECT_EQ(child<QLineEdit>(window, "?FILE")->text(), file);
        child<QSpinBox>(window, "?TO")->setValue(2);
        child<QSpinBox>(window, "?FROM")->setValue(2);
        // The file was confirmed in the save dialog: OK asks nothing more.
        child<QPushButton>(window, "?OK")->click();
        // The dialog has returned once accepted is set.
        ASSERT_TRUE(yieldUntil([&] { return accepted.has_value(); }));
    });
    ASSERT_TRUE(*accepted);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), file);
    // From 2 to 2 gives a single range.
    ASSERT_EQ(ranges.size(), 1u);
    QString error;
    ASSERT_TRUE(printPages(pages, printer, ranges, &error)) << error.toStdString();
    const QString text = gig::platform::test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // pdftotext puts a form feed after each page, so one form feed means the file holds a single
    // page.
    EXPECT_EQ(text.count(u'\f'), 1);
    // Page 2 alone: its songs, and none of page 1's or page 3's.
    for (const std::size_t page : {0u, 1u, 2u}) {
        for (const QString &song : gig::platform::test::pageTexts(pages, page).filter(QStringLiteral("Song ")))
            EXPECT_EQ(text.contains(song), page == 1) << song.toStdString();
    }
}

TEST(PrintWindow, ATypedExistingFileIsConfirmedAndCancelLeavesThePrinterAsItWas)
{
    QTemporaryDir folder;
    // kept is only named and never created, while existing is made on disk so that OK asks about
    // replacing it.
    const QString kept = folder.filePath(QStringLiteral("kept.pdf"));
    const QString existing = folder.filePath(QStringLiteral("existing.pdf"));
    touch(existing);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(kept);
    printer.setPageOrientation(QPageLayout::Portrait);
    std::optional<bool> accepted;
    threads().runMainThread([&] {
        threads().start(
            [&] {
                PrintWindow::Options options;
                // Asking for orientation shows the Portrait and Landscape choices.
                options.orientation = true;
                accepted = PrintWindow::run(printer, options, nullptr, nullptr);
            },
            QStringLiteral("Setup"), 25000);
        PrintWindow *window = shown<PrintWindow>();
        ASSERT_TRUE(window);
        EXPECT_EQ(child<QComboBox>(window, "?PRINTER")->currentText(), PrintWindow::pdfEntry());
        EXPECT_EQ(child<QLineEdit>(window, "?FILE")->text(), kept);
        // No range was asked for, so the window has no From box.
        EXPECT_FALSE(child<QSpinBox>(window, "?FROM")); // no page range where none was asked for
        child<QLineEdit>(window, "?FILE")->setText(existing);
        child<QRadioButton>(window, "?LANDSCAPE")->setChecked(true);
        child<QPushButton>(window, "?OK")->click();
        QMessageBox *question = shown<QMessageBox>();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text(), QStringLiteral("existing.pdf already exists.\nDo you want to replace it?"));
        // No keeps the window open with the typed name, and run has not returned yet.
        question->button(QMessageBox::No)->click();
        // No goes back to the window, which still holds what was typed.
        ASSERT_TRUE(yieldUntil([&] { return window->isVisible(); }));
        EXPECT_FALSE(accepted.has_value());
        EXPECT_EQ(child<QLineEdit>(window, "?FILE")->text(), existing);
        child<QPushButton>(window, "?CANCEL")->click();
        ASSERT_TRUE(yieldUntil([&] { return accepted.has_value(); }));
    });
    // Cancel returns false and leaves the printer's file name and orientation as they were,
    // Landscape having been checked in the window.
    EXPECT_FALSE(*accepted);
    EXPECT_EQ(printer.outputFileName(), kept);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}
