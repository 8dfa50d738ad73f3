/*
 * Opens ReportDesigner::edit on a worker thread against a small field dictionary and a name scope
 * that binds two fields, while the main thread drives the designer through helpers that wait for
 * windows, type into entries and answer the save dialog. The tests cover placing and moving a
 * field with undo and redo, checking a filter or order as it is typed, and saving and loading
 * through ReportFile. They also cover cutting an over-long title, Save As naming and its folder
 * rule, the question asked at Save when a filter or order does not compile, and text still being
 * typed being saved and asked about at closing. Each test makes the REPORTS folder, and edit
 * writes its answer to a flag that the test polls for.
 */
#include "platform/expr/name_scope.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_file.h"
#include "window_test_helpers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace gig::platform;
using namespace gig::test;

namespace {

// The tests expect the "Song Title" entry of this field list to place Son:Title with picture @s40,
// and its headings to place nothing.
const QString Dictionary = QStringLiteral(
    "@ProcessedFiles|1|0|SongListRpt||Available Songs|2|-1|Songlist||"
    "Song Title|5|2|Son:Title|@s40|Genre|5|2|Son:Genre|@s20||");

// Only Son:Title and Son:Genre are bound, so expressions that use them compile and Son:Nope comes
// out unknown.
NameScope songNames()
{
    NameScope names;
    names.bindField(QStringLiteral("Son:Title"), [] { return Value(QStringLiteral("t")); });
    names.bindField(QStringLiteral("Son:Genre"), [] { return Value(QStringLiteral("g")); });
    return names;
}

// Waits for a window of type W to show.
template <typename W>
W *awaitShown()
{
    W *shown = nullptr;
    // Polls the top-level windows until one casts to W and is visible.
    yieldUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if ((shown = qobject_cast<W *>(window)) && shown->isVisible())
                return true;
        }
        return false;
    });
    return shown;
}

// Opens `report` in the designer on a thread of its own, as a report procedure does; `saved`
// takes the designer's answer once it closes.
ReportDesigner *design(ReportStructure &report, QString &fileName, const NameScope &names, std::optional<bool> &saved)
{
    // edit blocks until the designer closes and writes its result to saved. The lambda holds
    // references, so report, fileName, names and saved must outlive the designer, which the
    // callers keep in scope.
    threads().start([&] { saved = ReportDesigner::edit(&report, &fileName, QStringLiteral("REPORTS"), Dictionary, &names); },
                    QStringLiteral("SongListRpt"), 50000);
    // settle runs before the designer is handed back, so its controls are ready when the test
    // reads them.
    ReportDesigner *designer = awaitShown<ReportDesigner>();
    settle();
    return designer;
}

// A songs report, with the report folder made to save it in.
ReportStructure songsReport()
{
    // mkdir fails harmlessly when the folder is already there.
    QDir().mkdir(QStringLiteral("REPORTS"));
    ReportStructure report;
    report.type = QStringLiteral("SongListRpt");
    report.name = QStringLiteral("Songs");
    return report;
}

// selectAll makes the typed text replace what the entry held, and Return commits it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
}

// Answers the designer's save dialog with `path`, relative to the test's folder.
bool answerSaveDialog(const QString &path)
{
    auto *dialog = awaitShown<QFileDialog>();
    // fileNameEdit is the name entry of Qt's own file dialog; without it the helper reports false.
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return false;
    // An absolute path makes the answer independent of the folder the dialog opened in.
    name->setText(QDir::current().absoluteFilePath(path));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
}

} // namespace

TEST(ReportDesigner, FieldsPlacedAndMovedAreUndoneRedoneAndSaved)
{
    threads().runMainThread([] {
        QDir().mkdir(QStringLiteral("REPORTS"));
        const NameScope names = songNames();
        ReportStructure report;
        report.type = QStringLiteral("SongListRpt");
        report.name = QStringLiteral("New report");
        QString fileName = QStringLiteral("REPORTS/songs.json");
        std::optional<bool> saved;
        ReportDesigner *designer = design(report, fileName, names, saved);
        ASSERT_TRUE(designer);
        EXPECT_TRUE(designer->isMaximized());
        expectNamedLists(designer, {{QStringLiteral("?FIELDS"), QStringLiteral("Fields")}});
        expectNamedControls(designer);
        expectNamedButtons(designer);
        // A screen reader lists every button of the tool bar, the one that shows the tools a
        // narrow window has no room for too, hidden as it is.
        QAccessibleInterface *tools = QAccessible::queryAccessibleInterface(designer->findChild<QToolBar *>());
        ASSERT_TRUE(tools);
        ASSERT_GT(tools->childCount(), 0);
        for (int i = 0; i < tools->childCount(); ++i)
            EXPECT_FALSE(tools->child(i)->text(QAccessible::Name).trimmed().isEmpty()) << "tool bar button " << i;

        auto *fields = child<QTreeWidget>(designer, "?FIELDS");
        const QList<QTreeWidgetItem *> found = fields->findItems(QStringLiteral("Song Title"), Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        // Activating an item places its field, as a double click would.
        emit fields->itemActivated(found.first(), 0);
        settle();
        ASSERT_EQ(designer->report().detail.controls.size(), 1u);
        expectNamedControls(designer); // with the placed field's sheet
        // This is a copy, so the later moves do not change it.
        const ReportControl placed = designer->report().detail.controls[0];
        EXPECT_EQ(placed.kind, ReportControlKind::Field);
        EXPECT_EQ(placed.text, QStringLiteral("Son:Title"));
        EXPECT_EQ(placed.picture, QStringLiteral("@s40"));

        // The property sheet shows the placed field; its X moves it.
        auto *x = child<QSpinBox>(designer, "?X");
        ASSERT_TRUE(x);
        // Changing X in the property sheet edits the placed control, as the next check shows.
        x->setValue(1200);
        settle();
        EXPECT_EQ(designer->report().detail.controls[0].rect.x(), 1200);
        designer->moveControl(designer->currentBand(), 0, QRect(300, 20, 2500, 200));
        settle();
        EXPECT_EQ(designer->report().detail.controls[0].rect, QRect(300, 20, 2500, 200));
        // Three steps were recorded: the placing, the X change and the move. One undo brings x
        // back to 1200, two more empty the band and leave nothing to undo, and three redos restore
        // the moved rectangle.
        designer->undo();
        EXPECT_EQ(designer->report().detail.controls[0].rect.x(), 1200);
        designer->undo();
        designer->undo();
        EXPECT_TRUE(designer->report().detail.controls.empty());
        EXPECT_FALSE(designer->canUndo());
        designer->redo();
        designer->redo();
        designer->redo();
        EXPECT_EQ(designer->report().detail.controls[0].rect, QRect(300, 20, 2500, 200));
        settle();

        // The filter and order are checked as they are typed.
        auto *filter = child<QLineEdit>(designer, "?FILTER");
        auto *filterStatus = child<QLabel>(designer, "?FILTER:STATUS");
        // Without Return the status is already set as the keys go in: Son:Nope is unbound, so the
        // status is not "OK".
        QTest::keyClicks(filter, QStringLiteral("Son:Nope = 1"));
        EXPECT_NE(filterStatus->text(), QStringLiteral("OK"));
        filter->clear();
        typeInto(filter, QStringLiteral("Son:Genre = 'Rock'"));
        EXPECT_EQ(filterStatus->text(), QStringLiteral("OK"));
        auto *order = child<QLineEdit>(designer, "?ORDER");
        // The status names the unknown field Son:Nope.
        typeInto(order, QStringLiteral("+UPPER(Son:Title), -Son:Nope"));
        EXPECT_TRUE(child<QLabel>(designer, "?ORDER:STATUS")->text().contains(QLatin1String("Son:Nope")));
        typeInto(order, QStringLiteral("+UPPER(Son:Title),-Son:Genre"));
        EXPECT_EQ(child<QLabel>(designer, "?ORDER:STATUS")->text(), QStringLiteral("OK"));

        child<QAction>(designer, "?SAVE")->trigger();
        // The save has finished once the designer no longer counts as modified.
        ASSERT_TRUE(yieldUntil([&] { return !designer->isModified(); }));
        ReportStructure loaded;
        ASSERT_TRUE(ReportFile::load(QStringLiteral("REPORTS/songs.json"), &loaded, nullptr));
        EXPECT_EQ(loaded, designer->report());
        EXPECT_EQ(loaded.filter, QStringLiteral("Son:Genre = 'Rock'"));
        EXPECT_EQ(loaded.order, QStringLiteral("+UPPER(Son:Title),-Son:Genre"));

        child<QAction>(designer, "?CLOSE")->trigger();
        ASSERT_TRUE(yieldUntil([&] { return saved.has_value(); }));
        EXPECT_TRUE(*saved);
        // After closing, the structure passed to edit holds what was saved.
        EXPECT_EQ(report, loaded);
    });
}

// A title longer than a report may keep opens cut, marked changed, and saves. Save As gives the
// copy its file's name as title, unless the title was just changed, so that two reports never
// read alike, and keeps reports in the report folder, where the report manager lists them.
// Headings of the field list place nothing.
TEST(ReportDesigner, TitlesStaySavableAndSaveAsKeepsReportsApartInTheReportFolder)
{
    threads().runMainThread([] {
        QDir().mkdir(QStringLiteral("REPORTS"));
        QDir().mkdir(QStringLiteral("elsewhere"));
        const NameScope names = songNames();
        ReportStructure report;
        report.type = QStringLiteral("SongListRpt");
        // Written with toJson and not through the designer, so the file keeps all 70 characters
        // and the designer meets the long title on opening.
        report.name = QString(70, u'x');
        QFile written(QStringLiteral("REPORTS/songs.json"));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(ReportFile::toJson(report));
        written.close();
        QString fileName = QStringLiteral("REPORTS/songs.json");
        std::optional<bool> saved;
        ReportDesigner *designer = design(report, fileName, names, saved);
        ASSERT_TRUE(designer);
        // Opening cuts the title to MaxNameLength and marks the report changed, which the " *" in
        // the window title shows.
        EXPECT_EQ(designer->report().name, QString(ReportFile::MaxNameLength, u'x'));
        EXPECT_TRUE(designer->isModified());
        EXPECT_TRUE(designer->windowTitle().endsWith(QLatin1String(" *")));

        auto *fields = child<QTreeWidget>(designer, "?FIELDS");
        for (const char *heading : {"@ProcessedFiles", "Available Songs"}) {
            const QList<QTreeWidgetItem *> found = fields->findItems(QLatin1String(heading), Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1) << heading;
            emit fields->itemActivated(found.first(), 0);
        }
        settle();
        // Activating the two headings placed no control.
        EXPECT_TRUE(designer->report().detail.controls.empty());

        child<QAction>(designer, "?SAVE")->trigger();
        ASSERT_TRUE(yieldUntil([&] { return !designer->isModified(); }));
        ReportStructure loaded;
        ASSERT_TRUE(ReportFile::load(QStringLiteral("REPORTS/songs.json"), &loaded, nullptr));
        EXPECT_EQ(loaded.name, QString(ReportFile::MaxNameLength, u'x'));

        child<QAction>(designer, "?SAVEAS")->trigger();
        // A folder outside REPORTS is refused with a message that names REPORTS, and nothing is
        // written there.
        ASSERT_TRUE(answerSaveDialog(QStringLiteral("elsewhere/copy.json")));
        QMessageBox *refused = awaitShown<QMessageBox>();
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->text().contains(QLatin1String("REPORTS"))) << refused->text().toStdString();
        refused->button(QMessageBox::Ok)->click();
        // Answering Ok brings the save dialog back, and this time it is given a file inside
        // REPORTS.
        ASSERT_TRUE(answerSaveDialog(QStringLiteral("REPORTS/Slow songs.json")));
        ASSERT_TRUE(yieldUntil([] { return QFile::exists(QStringLiteral("REPORTS/Slow songs.json")); }));
        EXPECT_FALSE(QFile::exists(QStringLiteral("elsewhere/copy.json")));
        ASSERT_TRUE(ReportFile::load(QStringLiteral("REPORTS/Slow songs.json"), &loaded, nullptr));
        // The title was not changed, so the copy takes the base name of its file.
        EXPECT_EQ(loaded.name, QStringLiteral("Slow songs"));

        // A title the user gives is kept.
        typeInto(child<QLineEdit>(designer, "?REPORTNAME"), QStringLiteral("Ballads"));
        child<QAction>(designer, "?SAVEAS")->trigger();
        ASSERT_TRUE(answerSaveDialog(QStringLiteral("REPORTS/ballads.json")));
        ASSERT_TRUE(yieldUntil([] { return QFile::exists(QStringLiteral("REPORTS/ballads.json")); }));
        ASSERT_TRUE(ReportFile::load(QStringLiteral("REPORTS/ballads.json"), &loaded, nullptr));
        EXPECT_EQ(loaded.name, QStringLiteral("Ballads"));

        child<QAction>(designer, "?CLOSE")->trigger();
        ASSERT_TRUE(yieldUntil([&] { return saved.has_value(); }));
        EXPECT_TRUE(*saved);
    });
}

// A filter or an order that does not compile is named at Save, with the fault the designer shows
// beside it; the user chooses: No keeps the file as it was, Yes saves the report as it stands.
TEST(ReportDesigner, SavingAFilterOrOrderThatDoesNotCompileNamesItAndAsks)
{
    // Each case names an entry, the text typed into it and the start of the message expected at
    // Save; the filter ends in a dangling "+", and the order uses the unbound Son:Nope.
    const struct {
        const char *entry;
        const char *text;
        const char *named;
    } cases[] = {
        {"?FILTER", "Son:Genre = 1 +", "The filter \"Son:Genre = 1 +\" does not compile: "},
        {"?ORDER", "+Son:Nope", "The order \"+Son:Nope\" does not compile: Unknown field \"Son:Nope\"."},
    };
    threads().runMainThread([&cases] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.entry);
            const NameScope names = songNames();
            ReportStructure report = songsReport();
            QString fileName = QStringLiteral("REPORTS/songs.json");
            // The report is saved first, so that a No answer can be checked against the bytes
            // already on disk.
            ASSERT_TRUE(ReportFile::save(fileName, report, nullptr));
            const QByteArray before = [] {
                QFile file(QStringLiteral("REPORTS/songs.json"));
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }();
            std::optional<bool> saved;
            ReportDesigner *designer = design(report, fileName, names, saved);
            ASSERT_TRUE(designer);
            auto *entry = child<QLineEdit>(designer, c.entry);
            typeInto(entry, QLatin1String(c.text));
            // The status label is named after its entry with ":STATUS" added; its text must appear
            // in the question.
            const QString fault = child<QLabel>(designer, (QLatin1String(c.entry) + QStringLiteral(":STATUS")).toLatin1().constData())->text();

            // No comes first: the file must stay byte for byte as it was and the report must stay
            // modified. Yes then saves the report as it stands.
            for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
                child<QAction>(designer, "?SAVE")->trigger();
                QMessageBox *asked = awaitShown<QMessageBox>();
                ASSERT_TRUE(asked);
                EXPECT_TRUE(asked->text().startsWith(QLatin1String(c.named))) << asked->text().toStdString();
                EXPECT_TRUE(asked->text().contains(fault)) << asked->text().toStdString();
                // No is the default button, so pressing Enter does not save a report that fails to
                // compile.
                EXPECT_EQ(asked->defaultButton(), asked->button(QMessageBox::No));
                asked->button(answer)->click();
                if (answer == QMessageBox::No) {
                    settle();
                    EXPECT_TRUE(designer->isModified());
                    QFile file(QStringLiteral("REPORTS/songs.json"));
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    EXPECT_EQ(file.readAll(), before);
                }
            }
            ASSERT_TRUE(yieldUntil([&] { return !designer->isModified(); }));
            ReportStructure loaded;
            ASSERT_TRUE(ReportFile::load(QStringLiteral("REPORTS/songs.json"), &loaded, nullptr));
            EXPECT_EQ(loaded, designer->report());

            child<QAction>(designer, "?CLOSE")->trigger();
            ASSERT_TRUE(yieldUntil([&] { return saved.has_value(); }));
            // The file is removed so that the next case starts from a fresh save.
            QFile::remove(QStringLiteral("REPORTS/songs.json"));
        }
    });
}

// What stands in the entry still being typed in is the report's at a save and before the
// question about unsaved changes: Ctrl+S writes it, and Esc or the close box ask about it first.
TEST(ReportDesigner, TextStillBeingTypedIsSavedAndAskedAboutAtClosing)
{
    const struct {
        const char *entry;
        const char *text;
        // A pointer to the ReportStructure member that the typed text must end up in, read from
        // the loaded report.
        QString ReportStructure::*part;
        const char *how;
        std::function<void(ReportDesigner *, QLineEdit *)> act;
        // asked is false only for Ctrl+S, which saves without a question; Esc and the close box
        // ask first.
        bool asked; // whether closing asks to save the changes (answered Yes)
    } cases[] = {
        {"?FILTER", "Son:Genre = 'Rock'", &ReportStructure::filter, "Ctrl+S",
         [](ReportDesigner *, QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier); }, false},
        {"?REPORTNAME", "Ballads", &ReportStructure::name, "Esc",
         [](ReportDesigner *, QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Escape); }, true},
        {"?ORDER", "-Son:Genre", &ReportStructure::order, "the close box",
         [](ReportDesigner *designer, QLineEdit *) { designer->close(); }, true},
    };
    threads().runMainThread([&cases] {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.entry) + " and " + c.how);
            const NameScope names = songNames();
            ReportStructure report = songsReport();
            QString fileName = QStringLiteral("REPORTS/songs.json");
            ASSERT_TRUE(ReportFile::save(fileName, report, nullptr));
            std::optional<bool> saved;
            ReportDesigner *designer = design(report, fileName, names, saved);
            ASSERT_TRUE(designer);
            // The key clicks and the shortcut reach the designer only once it is the active
            // window.
            ASSERT_TRUE(yieldUntil([&] { return designer->isActiveWindow(); }));
            auto *edit = child<QLineEdit>(designer, c.entry);
            edit->setFocus();
            edit->selectAll();
            // The text is typed with no Return, so it is still being typed and not committed when
            // the action comes.
            QTest::keyClicks(edit, QLatin1String(c.text));
            settle();

            c.act(designer, edit);
            if (c.asked) {
                QMessageBox *asked = awaitShown<QMessageBox>();
                ASSERT_TRUE(asked) << "closed without asking";
                EXPECT_TRUE(asked->text().startsWith(QLatin1String("Save the changes"))) << asked->text().toStdString();
                asked->button(QMessageBox::Yes)->click();
            } else {
                // After Ctrl+S the title loses its " *" and the focus stays in the entry.
                ASSERT_TRUE(yieldUntil([&] { return designer->wasSaved(); }));
                EXPECT_FALSE(designer->windowTitle().endsWith(QLatin1String(" *")));
                EXPECT_TRUE(edit->hasFocus());
                child<QAction>(designer, "?CLOSE")->trigger();
            }
            ASSERT_TRUE(yieldUntil([&] { return saved.has_value(); }));
            ReportStructure loaded;
            ASSERT_TRUE(ReportFile::load(fileName, &loaded, nullptr));
            // Whichever way it closed, the file holds the text that was still being typed.
            EXPECT_EQ(loaded.*c.part, QLatin1String(c.text));
            QFile::remove(fileName);
        }
    });
}
