/*
 * Checks that a modal wait belongs to one logical thread only. Two threads can each wait on their
 * own dialog and get their answers in any order. A modal window blocks input only to the other
 * windows of its own thread. Each test runs inside runMainThread and starts threads with
 * threads().start. It gives those threads turns through yieldUntil, and reaches windows on their
 * stacks through pointers the threads set.
 */
#include "thread_test_support.h"

#include "platform/threads/modal_scope.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace gig::platform {
namespace {

using test::threads;
using test::yieldUntil;

TEST(ModalWait, EachThreadGetsItsOwnAnswerInWhateverOrder)
{
    // QPointer goes null when a dialog on a thread's stack is destroyed, so the checks never read
    // a dead dialog.
    QPointer<QDialog> dialogs[2];
    // -1 means "not answered yet"; the answers given are 7 and 3, so it can't be mistaken for one.
    int answers[2] = {-1, -1};
    threads().runMainThread([&] {
        for (int i = 0; i < 2; ++i) {
            // i is captured by value because the loop moves on before either thread runs.
            threads().start(
                [&, i] {
                    QDialog dialog;
                    dialogs[i] = &dialog;
                    answers[i] = threads().waitModal(&dialog);
                },
                QStringLiteral("form"), 25000);
        }
        // Both threads must be inside waitModal before either dialog is answered.
        ASSERT_TRUE(yieldUntil([&] {
            return dialogs[0] && dialogs[0]->isVisible() && dialogs[1] && dialogs[1]->isVisible();
        }));
        // The later wait is answered first: thread 1 gets 7 while thread 0 still waits with its
        // dialog showing.
        dialogs[1]->done(7);
        ASSERT_TRUE(yieldUntil([&] { return answers[1] != -1; }));
        EXPECT_EQ(answers[1], 7);
        EXPECT_EQ(answers[0], -1);
        EXPECT_TRUE(dialogs[0]->isVisible());
        dialogs[0]->done(3);
        ASSERT_TRUE(yieldUntil([&] { return answers[0] != -1; }));
        EXPECT_EQ(answers[0], 3);
    });
}

// A window with one button that counts its clicks.
struct Clicker {
    // Qt::Window makes the widget a window of its own even when it has a parent, so a child
    // Clicker is a separate window owned by the one it blocks.
    explicit Clicker(QWidget *parent = nullptr)
        : widget(parent, Qt::Window),
          button(new QPushButton(QStringLiteral("OK"), &widget))
    {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    // widget is declared before button, so it is built first; the initializer parents the button
    // to it.
    QWidget widget;
    QPushButton *button;
    int clicks = 0;
};

TEST(ModalWait, BlocksOnlyTheOtherWindowsOfItsOwnThread)
{
    // One mouse click and one Space key, so a window that takes input counts 2 and a blocked one
    // 0.
    const std::vector<std::function<void(QWidget *)>> presses = {
        [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); },
        [](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); },
    };
    const auto pressAll = [&](const std::vector<Clicker *> &windows) {
        for (const auto &press : presses) {
            for (Clicker *window : windows)
                press(window->button);
        }
    };
    const auto clicks = [](const std::vector<Clicker *> &windows) {
        std::vector<int> result;
        for (Clicker *window : windows)
            result.push_back(window->clicks);
        return result;
    };

    threads().runMainThread([&] {
        // Set by threads a and b to Clickers on their own stacks; read here only after yieldUntil
        // shows they exist.
        Clicker *browse = nullptr, *form = nullptr, *message = nullptr, *other = nullptr;
        // Tells the main thread how far thread a has got: 1 once the message closes, 2 once the
        // form's scope ends.
        int stage = 0;
        const int a = threads().start(
            [&] {
                Clicker browseA;
                threads().registerWindow(&browseA.widget);
                browseA.widget.show();
                browse = &browseA;
                {
                    // The form and its message are parented to the windows they block.
                    Clicker formA(&browseA.widget);
                    const ModalScope scope(&formA.widget);
                    formA.widget.show();
                    form = &formA;
                    Clicker messageA(&formA.widget);
                    message = &messageA;
                    // While the message shows, it is the only window of thread a that takes input.
                    threads().waitModal(&messageA.widget);
                    stage = 1;
                    // Holds thread a inside the ModalScope so the form can be tested as the only
                    // modal window.
                    threads().waitEvent();
                }
                // formA is destroyed at the closing brace, so the pointer must not be read after
                // this.
                form = nullptr;
                stage = 2;
                threads().waitEvent();
            },
            QStringLiteral("a"), 25000);
        const int b = threads().start(
            [&] {
                Clicker browseB;
                threads().registerWindow(&browseB.widget);
                browseB.widget.show();
                other = &browseB;
                threads().waitEvent();
            },
            QStringLiteral("b"), 25000);
        ASSERT_TRUE(yieldUntil([&] { return message && message->widget.isVisible() && other; }));

        pressAll({browse, form, message, other});
        // browse and form are blocked by the message; thread b's window is not, since it belongs
        // to another thread.
        EXPECT_EQ(clicks({browse, form, message, other}), (std::vector<int>{0, 0, 2, 2}));

        message->widget.close();
        ASSERT_TRUE(yieldUntil([&] { return stage == 1; }));
        pressAll({browse, form});
        // The form, still modal through its scope, takes both presses; browse stays blocked at 0.
        EXPECT_EQ(clicks({browse, form}), (std::vector<int>{0, 2}));

        // An empty event wakes waitEvent, and leaving the block ends the ModalScope.
        threads().thread(a)->post({});
        ASSERT_TRUE(yieldUntil([&] { return stage == 2; }));
        pressAll({browse});
        EXPECT_EQ(browse->clicks, 2);

        threads().thread(a)->post({});
        threads().thread(b)->post({});
        // Both threads return once woken, leaving only the main thread.
        EXPECT_TRUE(yieldUntil([&] { return threads().threads().size() == 1; }));
    });
}

} // namespace
} // namespace gig::platform
