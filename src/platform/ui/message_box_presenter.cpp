/*
 * Turns a PresentedMessage into a QMessageBox with its icon, title, text and buttons, and runs it
 * through ThreadManager::waitModal so that only the raising logical thread waits.
 */
#include "platform/ui/message_box_presenter.h"

#include "platform/threads/thread_manager.h"

#include <QMessageBox>

namespace gig::platform {

namespace {

QMessageBox::Icon iconOf(Level level)
{
    switch (level) {
    case Level::Question:
        return QMessageBox::Question;
    case Level::Fatal:
        return QMessageBox::Critical;
    // Every level other than Question and Fatal gets the information icon.
    default:
        return QMessageBox::Information;
    }
}

} // namespace

MessageAnswer MessageBoxPresenter::show(const PresentedMessage &message)
{
    QMessageBox box;
    box.setIcon(iconOf(message.level));
    box.setWindowTitle(message.title);
    box.setText(message.text);
    if (message.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = ThreadManager::instance().waitModal(&box);
    // An Ok box answers Ok however it was closed; a Yes/No box answers No for anything but Yes.
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace gig::platform
