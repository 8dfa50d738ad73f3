/*
 * Runs MessageBoxPresenter::show on threads started through ThreadManager while runMainThread
 * drives the main thread, then finds the resulting boxes among the visible top-level widgets and
 * clicks their buttons. show blocks only its calling thread until its own box is answered. The
 * tests therefore check that a registered window still takes clicks, that closing one box releases
 * one caller, and that the answer matches the button pressed.
 */
#include "platform/threads/thread_manager.h"
#include "platform/ui/message_box_presenter.h"
#include "yield_until.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace gig::platform;

namespace {

using gig::test::yieldUntil;

// Hidden message boxes are skipped, so the counts below see only boxes still on screen.
QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

PresentedMessage notDefined(const char *procedure)
{
    return {27, Level::Notify, QStringLiteral("Procedure not defined"),
            QStringLiteral("The Procedure %1 has not been defined.").arg(QLatin1String(procedure)),
            QString(), MessageButtons::Ok};
}

} // namespace

TEST(MessageBoxPresenter, EachThreadWaitsForItsOwnBoxWhileOtherWindowsStayUsable)
{
    ThreadManager &threads = ThreadManager::instance();
    threads.runMainThread([&] {
        QWidget frame;
        auto *button = new QPushButton(QStringLiteral("Exit"), &frame);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        threads.registerWindow(&frame);
        frame.show();

        // Each slot stays empty until its thread's show returns; i is captured by value so each
        // thread writes only its own slot.
        std::optional<MessageAnswer> answers[2];
        for (int i = 0; i < 2; ++i) {
            threads.start([&, i] { answers[i] = MessageBoxPresenter().show(notDefined("PCCho")); },
                          QStringLiteral("PCCho"), 25000);
        }
        ASSERT_TRUE(yieldUntil([] { return openBoxes().size() == 2; }));
        const QList<QMessageBox *> boxes = openBoxes();
        for (QMessageBox *box : boxes) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Procedure not defined"));
            EXPECT_EQ(box->text(), QStringLiteral("The Procedure PCCho has not been defined."));
        }

        // The click arrives while both worker threads are still inside show, so the count rising
        // to 1 shows that the main thread's event handling is not held by them.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << "the frame's thread is not blocked by the boxes of other threads";

        boxes[1]->button(QMessageBox::Ok)->click();
        // Which thread owns boxes[1] depends on the order of the top-level widget list, so either
        // answer may arrive first.
        ASSERT_TRUE(yieldUntil([&] { return answers[0] || answers[1]; }));
        EXPECT_EQ(openBoxes(), QList<QMessageBox *>{boxes[0]});
        boxes[0]->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(yieldUntil([&] { return answers[0] && answers[1]; }));
        EXPECT_EQ(*answers[0], MessageAnswer::Ok);
        EXPECT_EQ(*answers[1], MessageAnswer::Ok);
    });
}

TEST(MessageBoxPresenter, QuestionAnswersWhatTheUserChose)
{
    ThreadManager &threads = ThreadManager::instance();
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        threads.runMainThread([&] {
            std::optional<MessageAnswer> answer;
            threads.start(
                [&] {
                    answer = MessageBoxPresenter().show({33, Level::Question, QStringLiteral("Confirm Delete"),
                                                         QStringLiteral("Are you sure?"), QStringLiteral("BrowseVenue"),
                                                         MessageButtons::YesNo});
                },
                QStringLiteral("BrowseVenue"), 50000);
            ASSERT_TRUE(yieldUntil([] { return openBoxes().size() == 1; }));
            // The box says what the message table says, and nothing of the program's insides.
            EXPECT_EQ(openBoxes().first()->text(), QStringLiteral("Are you sure?"));
            // The string passed after the text does not show up as informative text.
            EXPECT_TRUE(openBoxes().first()->informativeText().isEmpty());
            openBoxes().first()->button(button)->click();
            ASSERT_TRUE(yieldUntil([&] { return answer.has_value(); }));
            EXPECT_EQ(*answer, button == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No);
        });
    }
}
