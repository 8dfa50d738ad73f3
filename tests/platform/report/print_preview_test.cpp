/*
 * Runs PrintPreview::run on a worker thread once for each of three closing buttons, while the main
 * thread drives the window. Each run checks the opening state, the page navigation, the answer
 * that comes back and the maximised state saved under the section named in the options.
 */
#include "report_test_support.h"

#include "platform/report/print_preview.h"
#include "platform/settings/settings_manager.h"
#include "window_test_helpers.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace gig::platform;
using namespace gig::test;

TEST(PrintPreview, OpensMaximisedOnPageOneAndAnswersWhatTheUserAsked)
{
    // The window is driven from the main thread while run blocks on a worker thread until the
    // preview closes.
    threads().runMainThread([] {
        const PageDocument pages = gig::platform::test::numberedPages(75);
        // Each button must give its own answer from run.
        for (const auto &[button, expected] :
             {std::pair{"?OUTPUT", PrintPreview::OutputRequested},
              std::pair{"?PRINT", PrintPreview::PrintRequested},
              std::pair{"?CLOSE", PrintPreview::Closed}}) {
            std::optional<PrintPreview::Answer> answer;
            SettingsManager settings(QStringLiteral("Gigdates.INI"), AppSettingsMaxBytes);
            PrintPreview::Options options;
            options.outputText = QStringLiteral("&Output");
            options.positionSettings = &settings;
            options.positionSection = QStringLiteral("SendTo_Printer");
            threads().start([&] { answer = PrintPreview::run(pages, options); },
                            QStringLiteral("Report"), 25000);
            auto *preview = qobject_cast<PrintPreview *>(awaitWindow(QStringLiteral("Print Preview")));
            ASSERT_TRUE(preview);
            expectNamedControls(preview);
            expectNamedButtons(preview);
            EXPECT_TRUE(preview->isMaximized());
            EXPECT_EQ(preview->currentPage(), 1);
            EXPECT_FALSE(child<QPushButton>(preview, "?PRIOR")->isEnabled());
            // End goes to the last page: 75 records fill three pages.
            QTest::keyClick(preview, Qt::Key_End);
            EXPECT_EQ(preview->currentPage(), 3);
            EXPECT_FALSE(child<QPushButton>(preview, "?NEXT")->isEnabled());
            QTest::mouseClick(child<QPushButton>(preview, "?PRIOR"), Qt::LeftButton);
            EXPECT_EQ(child<QSpinBox>(preview, "?PAGE")->value(), 2);
            QTest::mouseClick(child<QPushButton>(preview, button), Qt::LeftButton);
            // run has returned once answer is set.
            ASSERT_TRUE(yieldUntil([&] { return answer.has_value(); }));
            EXPECT_EQ(*answer, expected);
            // The maximised state is saved under positionSection in the settings passed in.
            EXPECT_EQ(settings.get(QStringLiteral("SendTo_Printer"), QStringLiteral("Maximize")), QStringLiteral("Yes"));
        }
    });
}
