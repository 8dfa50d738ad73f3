/*
 * Drives a save dialog on a second logical thread and answers it from the main thread. The test
 * checks that choosing a file that already exists raises a replace question, that No goes back to
 * the dialog, and that Yes hands back the path. The saving thread runs askSaveFileName. The main
 * thread polls the top-level widgets with yieldUntil to catch each window as it appears. The
 * chosen optional stays empty until the saving thread returns, and that is the main thread's
 * signal that the round is over.
 */
#include "platform/threads/thread_manager.h"
#include "platform/ui/save_file_dialog.h"
#include "yield_until.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace gig::platform;

namespace {

using gig::test::yieldUntil;

// Scans the top-level widgets and answers the first visible one of type T, or null. Hidden widgets
// of the same type are skipped, so a dialog that has been closed is not taken for the next one
// shown.
template <typename T>
T *shownWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace

TEST(SaveFileDialog, AnExistingFileIsConfirmedByAQuestionOfOursAndNoGoesBackToTheDialog)
{
    // The temporary folder and its files go at the end of the test. The file is created empty only
    // so that it exists when it is selected.
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.pdf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ThreadManager &threads = ThreadManager::instance();
    std::optional<QString> chosen;
    // Every check runs inside runMainThread, so the main loop keeps turning while yieldUntil waits
    // for the other thread's windows.
    threads.runMainThread([&] {
        threads.start(
            [&] {
                // The dialog lives on the started thread's stack, so it is built, shown and
                // destroyed on that thread.
                QFileDialog dialog(nullptr, QStringLiteral("Save PDF Output As"), folder.path());
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                chosen = askSaveFileName(dialog);
            },
            QStringLiteral("save"), 25000);
        // The first pass answers No and expects the file dialog to show again. The second pass
        // answers Yes and lets askSaveFileName return.
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            QFileDialog *dialog = nullptr;
            ASSERT_TRUE(yieldUntil([&] { return (dialog = shownWindow<QFileDialog>()) != nullptr; }));
            dialog->selectFile(existing);
            // Returns at once: the question is a window of the saving thread, not a loop run here.
            QMetaObject::invokeMethod(dialog, "accept");
            QMessageBox *question = nullptr;
            ASSERT_TRUE(yieldUntil([&] { return (question = shownWindow<QMessageBox>()) != nullptr; }));
            EXPECT_EQ(question->text(), QStringLiteral("old.pdf already exists.\nDo you want to replace it?"));
            // An empty chosen while the question is up proves that askSaveFileName has not
            // returned before the answer.
            EXPECT_FALSE(chosen.has_value());
            question->button(answer)->click();
        }
        // Only the Yes answer lets the saving thread store the path, so this wait ends after the
        // second pass.
        ASSERT_TRUE(yieldUntil([&] { return chosen.has_value(); }));
    });
    EXPECT_EQ(chosen, existing);
}
