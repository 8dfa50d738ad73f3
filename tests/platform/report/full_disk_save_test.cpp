#include "report_test_support.h"

#include "full_disk.h"

#include "platform/report/html_generator.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/report_file.h"
#include "platform/report/report_print.h"
#include "platform/report/text_generator.h"
#include "platform/settings/settings_manager.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace gig::platform;
using namespace gig::platform::test;
using gig::test::FullDisk;

namespace {

// One page with a shaded box and no text: every output of it is a few kilobytes at most, small
// enough to wait in the file's write buffer until the file is saved.
PageDocument boxPage()
{
    PageDocument pages;
    pages.pageSize = QSize(1000, 1000);
    pages.fonts.push_back(ReportFont());
    Page page;
    page.items.push_back(PageBox{QRect(0, 0, 800, 500), 10, 0, 0xA0A0A0});
    pages.pages.push_back(page);
    return pages;
}

ReportStructure songsReport(const QString &name)
{
    ReportStructure report;
    report.type = QStringLiteral("SongListRpt");
    report.name = name;
    return report;
}

bool convertTo(OutputGenerator &output, const QString &path, QString *error, const PageDocument &pages = boxPage())
{
    output.setUp();
    output.outputFileName = path;
    return output.convert(pages, error);
}

struct Saver {
    const char *name;
    const char *file;
    // Saves a file of more than a few bytes at `file`; false, with the reason where the saver
    // gives one, when it could not.
    std::function<bool(const QString &file, QString *error)> save;
    // What the file held before: what the saver accepts to save over.
    QByteArray older = "[older]\n";
    bool givesReason = true;
};

} // namespace

// A disk that fills up as the last bytes of a small file are saved: the save is refused, with
// the system's reason where the saver gives one, and the older file stays whole beside no other.
TEST(SavingOnAFullDisk, IsRefusedAndLeavesTheOlderFileWhole)
{
    const PageDocument manyPages = numberedPages(3000);
    const Saver savers[] = {
        {"report file", "songs.json",
         [](const QString &file, QString *error) {
             return ReportFile::save(file, songsReport(QStringLiteral("Songs by genre")), error);
         },
         ReportFile::toJson(songsReport(QStringLiteral("Songs")))},
        {"settings file", "Gigdates.INI",
         [](const QString &file, QString *) {
             return SettingsManager(file, AppSettingsMaxBytes)
                 .put(QStringLiteral("Report"), QStringLiteral("Last"), QStringLiteral("Songs by genre"));
         },
         "[older]\n", false},
        {"text output", "songs.txt",
         [](const QString &file, QString *error) {
             TextGenerator text;
             return convertTo(text, file, error);
         }},
        // Written a page at a time, its first pages reach the disk before it is full.
        {"text output of many pages", "songs.txt",
         [&manyPages](const QString &file, QString *error) {
             TextGenerator text;
             return convertTo(text, file, error, manyPages);
         }},
        {"HTML output", "songs.html",
         [](const QString &file, QString *error) {
             HtmlGenerator html;
             return convertTo(html, file, error);
         }},
        {"PDF output", "songs.pdf",
         [](const QString &file, QString *error) {
             PdfGenerator pdf;
             return convertTo(pdf, file, error);
         }},
        {"PDF file printed", "print.pdf",
         [](const QString &file, QString *error) {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(file);
             return printPages(boxPage(), printer, {}, error);
         }},
    };
    for (const Saver &saver : savers) {
        SCOPED_TRACE(saver.name);
        const QDir folder(QDir::current().filePath(QString::fromLatin1(saver.name)));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        const QString file = folder.filePath(QString::fromLatin1(saver.file));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            ASSERT_EQ(old.write(saver.older), saver.older.size());
        }
        QString error;
        bool saved = false;
        {
            const FullDisk full(16);
            saved = saver.save(file, &error);
        }
        EXPECT_FALSE(saved);
        if (saver.givesReason) {
            EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
        }
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), saver.older);
        // A settings file keeps the file its writers take turns on beside it.
        QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(QString::fromLatin1(saver.file) + QStringLiteral(".lock"));
        EXPECT_EQ(left, QStringList{QString::fromLatin1(saver.file)});
    }
}
