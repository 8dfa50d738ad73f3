/*
 * Runs a generator through its steps in order: setUp restores the subclass defaults and then lets
 * the owner adjust them, ask fills outputFileName from a save dialog unless a name is already set,
 * and convert completes the name and hands the pages to the subclass's write.
 */
#include "platform/report/output_generator.h"

#include "platform/ui/save_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace gig::platform {

void OutputGenerator::setUp()
{
    setDefaults();
    if (onSetUp)
        onSetUp(*this);
}

bool OutputGenerator::ask(QWidget *parent)
{
    if (!outputFileName.trimmed().isEmpty())
        return true;
    QFileDialog dialog(parent, QStringLiteral("Save %1 Output As").arg(buttonText()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(fileFilter());
    dialog.setDefaultSuffix(extension());
    const QString chosen = askSaveFileName(dialog);
    if (chosen.isEmpty())
        return false;
    outputFileName = chosen;
    return true;
}

bool OutputGenerator::convert(const PageDocument &pages, QString *errorText)
{
    QString fileName = outputFileName.trimmed();
    if (fileName.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("No output file was named.");
        return false;
    }
    // A name with no suffix gets the generator's extension: for the PDF generator "report" becomes
    // "report.pdf", while "report.v2" keeps its suffix "v2".
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + extension();
    outputFileName = fileName;
    QString error;
    const bool written = write(pages, fileName, &error);
    if (!written && errorText)
        *errorText = error;
    return written;
}

} // namespace gig::platform
