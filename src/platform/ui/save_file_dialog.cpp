/*
 * Runs save dialogs through ThreadManager::waitModal and confirms overwrites with a message box of
 * its own. askSaveFileName turns off the dialog's own confirmation after noting whether it was
 * wanted, then loops until a name is accepted or the dialog is cancelled.
 */
#include "platform/ui/save_file_dialog.h"

#include "platform/threads/thread_manager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace gig::platform {

QString askSaveFileName(QFileDialog &dialog)
{
    const bool confirm = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    // The option stays set after the call, so the dialog passed in keeps DontConfirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        if (ThreadManager::instance().waitModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString name = dialog.selectedFiles().constFirst();
        if (!confirm || confirmReplace(name, dialog.windowTitle(), dialog.parentWidget()))
            return name;
        // After No, the dialog opens again with the same name selected.
        dialog.selectFile(name);
    }
}

QString askPdfFileName(const QString &proposed, QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Save PDF As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF File (*.pdf);;All Files (*)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    return askSaveFileName(dialog);
}

bool confirmReplace(const QString &name, const QString &title, QWidget *parent)
{
    // A file that does not exist needs no question.
    if (!QFileInfo::exists(name))
        return true;
    QMessageBox ask(QMessageBox::Warning, title,
                    QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The default is No, so pressing Enter does not replace the file.
    ask.setDefaultButton(QMessageBox::No);
    return ThreadManager::instance().waitModal(&ask) == QMessageBox::Yes;
}

} // namespace gig::platform
