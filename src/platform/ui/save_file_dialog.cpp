#include "platform/ui/save_file_dialog.h"

#include "platform/threads/thread_manager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace gig::platform {

QString askSaveFileName(QFileDialog &dialog)
{
    const bool confirm = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    ThreadManager &threads = ThreadManager::instance();
    for (;;) {
        if (threads.waitModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString name = dialog.selectedFiles().constFirst();
        if (!confirm || !QFileInfo::exists(name))
            return name;
        QMessageBox ask(QMessageBox::Warning, dialog.windowTitle(),
                        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName()),
                        QMessageBox::Yes | QMessageBox::No, dialog.parentWidget());
        ask.setDefaultButton(QMessageBox::No);
        if (threads.waitModal(&ask) == QMessageBox::Yes)
            return name;
        dialog.selectFile(name);
    }
}

} // namespace gig::platform
