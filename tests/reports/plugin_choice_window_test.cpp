/*
 * Tests the window that asks which output a report goes to (Print or one of the chooser's
 * plugins), together with its preview and open-file boxes. Each run shows the window on a worker
 * thread through `PluginChoiceWindow`, drives it from the main thread with mouse clicks, and waits
 * for the thread to store its answer. The tests then check what the run left behind: the chooser's
 * selection, the INI section that keeps the choice for the next run of the same report type, and
 * the global `skipPreview` flag that the preview box controls.
 */
#include "reports/plugin_choice_window.h"

#include "platform/report/html_generator.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/rb_settings.h"
#include "platform/report/report_target_chooser.h"
#include "platform/report/text_generator.h"
#include "platform/settings/settings_manager.h"
#include "platform/ui/dialog_units.h"
#include "window_test_helpers.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace gig::platform;
using namespace gig::test;
using gig::system::PluginChoiceWindow;

namespace {

const QString Title = QStringLiteral("Select an Output");
const QString Section = QStringLiteral("SongListRpt");

// One chooser with three plugins and an INI file for it to read and write; each test builds its
// own, so no choice kept by another test is seen.
struct Outputs {
    TextGenerator text;
    PdfGenerator pdf;
    HtmlGenerator html;
    SettingsManager settings{QStringLiteral("Gigdates.INI"), AppSettingsMaxBytes};
    ReportTargetChooser chooser;

    Outputs()
    {
        // The window numbers its choices with Print first and the plugins after it in the order
        // added: TEXT 2, PDF 3, HTML 4. That is why choice 3 reads "PDF" and no choice 5 exists.
        chooser.addPlugin(&text);
        chooser.addPlugin(&pdf);
        chooser.addPlugin(&html);
        // The window reads the kept choice from this manager and writes a new one to it under the
        // section passed to `PluginChoiceWindow`; the first test reads those keys back from
        // `outputs.settings`.
        chooser.iniManager = &settings;
    }
};

// Shows the window on a thread of its own, as a report procedure does.
void show(Outputs &outputs, std::optional<bool> &answer)
{
    // The lambda holds `outputs` and `answer` by reference, so both must outlive the thread; every
    // caller waits for `answer` to be set before leaving. As the tests show, the answer is true
    // after OK and false after Cancel or a close.
    threads().start([&] { answer = PluginChoiceWindow(outputs.chooser, true, Section); },
                    QStringLiteral("SongListRpt"), 25000);
}

QAbstractButton *choice(QWidget *window, int number)
{
    // Choice buttons are told apart by their number after the colon in the object name; a number
    // with no button gives null, which the test uses to count the choices.
    return window->findChild<QAbstractButton *>(QStringLiteral("?LPLUGINCHOICE:%1").arg(number));
}

} // namespace

TEST(PluginChoiceWindow, FirstRunOffersPrintAndTheChoiceMadeIsRememberedPerReportType)
{
    threads().runMainThread([] {
        // A cleared `skipPreview` is what makes the preview box start ticked, as checked below.
        rbSettings().skipPreview = false;
        Outputs outputs;
        std::optional<bool> answer;
        show(outputs, answer);
        QWidget *window = awaitWindow(Title);
        ASSERT_TRUE(window);
        // Button 4 exists and button 5 does not: Print plus the three plugins, no more.
        ASSERT_TRUE(choice(window, 4));
        EXPECT_FALSE(choice(window, 5));
        EXPECT_EQ(choice(window, 1)->text(), QStringLiteral("Print"));
        EXPECT_EQ(choice(window, 3)->text(), QStringLiteral("PDF"));
        EXPECT_TRUE(choice(window, 1)->isChecked());
        auto *preview = child<QCheckBox>(window, "?LPREVIEW");
        auto *openFile = child<QCheckBox>(window, "?LOPENFILE");
        EXPECT_TRUE(preview->isChecked());
        EXPECT_FALSE(openFile->isChecked());
        EXPECT_FALSE(openFile->isEnabled()) << "Print writes no file to open";
        // Four buttons stand in one row: the window is 4 x 34 + 2 units wide, or as much wider
        // as the buttons' texts need in the font at hand.
        EXPECT_GE(window->width(), dialogUnitsToPixelsX(window, 138));
        // `right() + 1` is the first pixel past the fourth button, so the window ends exactly two
        // dialog units after it; the check below puts all four buttons on one row.
        EXPECT_EQ(window->width(), choice(window, 4)->geometry().right() + 1 + dialogUnitsToPixelsX(window, 2));
        EXPECT_EQ(choice(window, 4)->y(), choice(window, 1)->y());
        expectTextsWhole(window);

        // Choosing PDF enables the open-file box, which Print left disabled.
        QTest::mouseClick(choice(window, 3), Qt::LeftButton);
        EXPECT_TRUE(openFile->isEnabled());
        QTest::mouseClick(openFile, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(window, "?BOK"), Qt::LeftButton);
        ASSERT_TRUE(yieldUntil([&] { return answer.has_value(); }));
        EXPECT_TRUE(*answer);
        EXPECT_FALSE(outputs.chooser.printSelected);
        EXPECT_EQ(outputs.chooser.pluginSelected, &outputs.pdf);
        EXPECT_TRUE(outputs.chooser.openFile);
        // The kept choice is the button's number and the box's state, stored as strings: PDF is
        // "3", a ticked box "1".
        EXPECT_EQ(outputs.settings.get(Section, QStringLiteral("Target:Selected")), QStringLiteral("3"));
        EXPECT_EQ(outputs.settings.get(Section, QStringLiteral("Target:OpenFileOption")), QStringLiteral("1"));

        // Cleared so that the wait below sees the second window's answer, not the first one's.
        answer.reset();
        show(outputs, answer);
        window = awaitWindow(Title);
        ASSERT_TRUE(window);
        EXPECT_TRUE(choice(window, 3)->isChecked());
        EXPECT_TRUE(child<QCheckBox>(window, "?LOPENFILE")->isChecked());
        // Closing the window counts as no choice: the answer becomes false.
        window->close();
        ASSERT_TRUE(yieldUntil([&] { return answer.has_value(); }));
        EXPECT_FALSE(*answer);
    });
}

TEST(PluginChoiceWindow, CancelWritesNothingAndPreviewClearedSticksUntilTickedAgain)
{
    threads().runMainThread([] {
        rbSettings().skipPreview = false;
        Outputs outputs;
        // One run: sets the preview box as asked, chooses TEXT and closes with the button.
        const auto runOnce = [&](std::optional<bool> preview, const char *button) {
            std::optional<bool> answer;
            show(outputs, answer);
            QWidget *window = awaitWindow(Title);
            auto *box = child<QCheckBox>(window, "?LPREVIEW");
            // The box's state as the window opened, before any click; the tests compare it with
            // what the previous run left.
            const bool shown = box->isChecked();
            // With no preview wanted (`nullopt`) the box is left as shown; otherwise it is clicked
            // only when it differs.
            if (preview && box->isChecked() != *preview)
                QTest::mouseClick(box, Qt::LeftButton);
            QTest::mouseClick(choice(window, 2), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
            EXPECT_TRUE(yieldUntil([&] { return answer.has_value(); }));
            EXPECT_EQ(answer, std::optional<bool>(QLatin1String(button) == QLatin1String("?BOK")));
            return shown;
        };

        // Cancel with the box cleared: nothing is written under the section, and neither
        // `skipPreview` nor the chooser changes.
        EXPECT_TRUE(runOnce(false, "?BCANCEL"));
        EXPECT_TRUE(outputs.settings.keys(Section).isEmpty());
        EXPECT_FALSE(rbSettings().skipPreview);
        EXPECT_EQ(outputs.chooser.pluginSelected, nullptr);
        EXPECT_FALSE(outputs.chooser.printSelected);

        // The box still starts ticked after the cancel; OK with it cleared sets `skipPreview`.
        EXPECT_TRUE(runOnce(false, "?BOK"));
        EXPECT_TRUE(rbSettings().skipPreview);
        EXPECT_EQ(outputs.chooser.pluginSelected, &outputs.text);
        EXPECT_FALSE(runOnce(std::nullopt, "?BOK")) << "the cleared box holds for the next run";
        EXPECT_TRUE(rbSettings().skipPreview);
        // The box starts cleared (so false is returned), is ticked, and OK clears `skipPreview`
        // again.
        EXPECT_FALSE(runOnce(true, "?BOK"));
        EXPECT_FALSE(rbSettings().skipPreview);
    });
}
