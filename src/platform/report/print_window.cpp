/*
 * Builds and runs the print window: a printer list of the installed printers plus, when offered, a
 * PDF file entry, an output file row used only for PDF, a copy count, and optional page range and
 * orientation groups. The constructor takes its starting values from the QPrinter, update() keeps
 * the file row and OK enabled to match the chosen printer, and apply() writes the choices back to
 * the printer only after run() has an accepted answer. run() waits on the thread manager's modal
 * wait in a loop: the "..." button ends a wait with BrowseAnswer, the file chooser is shown, and
 * the window is shown again.
 */
#include "platform/report/print_window.h"

#include "platform/report/printer_system.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/drop_list_box.h"
#include "platform/ui/prompt.h"
#include "platform/ui/save_file_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gig::platform {

PrintWindow::PrintWindow(const QPrinter &printer, const Options &options, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(options.title);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_printers = new DropListBox(this);
    m_printers->setObjectName(QStringLiteral("?PRINTER"));
    m_printers->addItems(printerSystem().printerNames());
    // The PDF entry is always added after the installed printers, so when offered it is the list's
    // last entry, which the fallback choice further down relies on.
    if (options.pdf)
        m_printers->addItem(pdfEntry());
    form->addRow(newPrompt(QStringLiteral("&Printer:"), m_printers), m_printers);

    auto *fileRow = new QHBoxLayout;
    m_file = new QLineEdit(printer.outputFileName(), this);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_file->setObjectName(QStringLiteral("?FILE"));
    // About forty average characters wide, so a typical path fits without the row being widened by
    // hand.
    m_file->setMinimumWidth(m_file->fontMetrics().averageCharWidth() * 40);
    m_browse->setObjectName(QStringLiteral("?BROWSE"));
    m_browse->setAutoDefault(false);
    m_browse->setAccessibleName(QStringLiteral("Choose the Output File"));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    form->addRow(newPrompt(QStringLiteral("Output &file:"), m_file), fileRow);
    // Without a PDF entry the file row can never be used, so it is hidden rather than merely
    // disabled.
    form->setRowVisible(fileRow, options.pdf);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("?COPIES"));
    m_copies->setRange(1, 999);
    // Held at 1 or more so the value falls inside the spin box's range of 1 to 999.
    m_copies->setValue(qMax(1, printer.copyCount()));
    form->addRow(newPrompt(QStringLiteral("&Copies:"), m_copies), m_copies);

    if (options.pageCount > 0) {
        auto *pages = new QGroupBox(QStringLiteral("Pages"), this);
        auto *row = new QHBoxLayout(pages);
        m_allPages = new QRadioButton(QStringLiteral("&All"), pages);
        m_pageRange = new QRadioButton(QStringLiteral("Pa&ges from"), pages);
        m_from = new QSpinBox(pages);
        m_to = new QSpinBox(pages);
        m_pageRange->setObjectName(QStringLiteral("?PAGERANGE"));
        m_from->setObjectName(QStringLiteral("?FROM"));
        m_to->setObjectName(QStringLiteral("?TO"));
        // Both ends run from 1 to the page count, and the last page starts at the page count, so
        // the range first shown covers every page while All stays checked.
        m_from->setRange(1, options.pageCount);
        // A page typed in full, not each digit on its way, moves the other end of the range.
        m_from->setKeyboardTracking(false);
        m_to->setKeyboardTracking(false);
        m_to->setRange(1, options.pageCount);
        // The range's ends stand between the choice and a "to": each is named for its end.
        m_from->setAccessibleName(QStringLiteral("First Page"));
        m_to->setAccessibleName(QStringLiteral("Last Page"));
        m_to->setValue(options.pageCount);
        // All is checked after the ends get their starting values and before the handlers below
        // are connected, so setting those values never checks the range button.
        m_allPages->setChecked(true);
        row->addWidget(m_allPages);
        row->addWidget(m_pageRange);
        row->addWidget(m_from);
        auto *to = new QLabel(QStringLiteral("&to"), pages);
        to->setBuddy(m_to);
        row->addWidget(to);
        row->addWidget(m_to);
        layout->addWidget(pages);
        // Typing a page chooses the range; the last page follows a first page past it.
        connect(m_from, &QSpinBox::valueChanged, this, [this](int first) {
            m_pageRange->setChecked(true);
            m_to->setValue(qMax(first, m_to->value()));
        });
        // Worked case: the range is 5 to 9 and the last page is set to 3; the first page becomes
        // min(3, 5) = 3. The two handlers call each other, but the second call leaves the other
        // end as it is and stops there.
        connect(m_to, &QSpinBox::valueChanged, this, [this](int last) {
            m_pageRange->setChecked(true);
            m_from->setValue(qMin(last, m_from->value()));
        });
    }

    if (options.orientation) {
        auto *orientation = new QGroupBox(QStringLiteral("Orientation"), this);
        auto *row = new QHBoxLayout(orientation);
        m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
        m_landscape = new QRadioButton(QStringLiteral("&Landscape"), orientation);
        m_landscape->setObjectName(QStringLiteral("?LANDSCAPE"));
        (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
        row->addWidget(m_portrait);
        row->addWidget(m_landscape);
        layout->addWidget(orientation);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("?OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("?CANCEL"));
    layout->addWidget(buttons);

    // The printer in use, else the system's default; a PDF printer, or none installed, the file.
    const QString selected = printerSystem().selected(printer);
    // An empty answer means the printer writes a PDF, so the lookup is skipped and the fallback
    // below chooses the PDF entry when it is offered.
    int current = selected.isEmpty() ? -1 : m_printers->findText(selected);
    if (current < 0 && !selected.isEmpty())
        current = m_printers->findText(printerSystem().defaultPrinterName());
    // Nothing found falls back to the last entry when the PDF entry is offered (that entry
    // itself), else to the first installed printer.
    m_printers->setCurrentIndex(current < 0 ? (options.pdf ? m_printers->count() - 1 : 0) : current);

    // The handlers are connected after the starting choice is set, so that choice fires none of
    // them; update() is called once by hand at the end instead.
    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrintWindow::update);
    connect(m_file, &QLineEdit::textChanged, this, &PrintWindow::update);
    // The button ends the modal wait with a code of its own, so the file chooser runs from run()
    // rather than inside this window's wait.
    connect(m_browse, &QPushButton::clicked, this, [this] { done(BrowseAnswer); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    update();
}

bool PrintWindow::toPdf() const
{
    return m_printers->currentText() == pdfEntry();
}

QString PrintWindow::fileName() const
{
    return m_file->text().trimmed();
}

void PrintWindow::setFileName(const QString &fileName)
{
    m_file->setText(fileName);
}

std::vector<PageRange> PrintWindow::ranges() const
{
    // Without the page group (a page count of 0) or with All checked the list is empty, which the
    // caller reads as every page.
    if (!m_pageRange || !m_pageRange->isChecked())
        return {};
    return {PageRange{m_from->value(), m_to->value()}};
}

void PrintWindow::apply(QPrinter &printer) const
{
    // An empty name tells select() to print into a PDF file; otherwise the printer gets the chosen
    // installed printer.
    printerSystem().select(printer, toPdf() ? QString() : m_printers->currentText());
    if (toPdf())
        printer.setOutputFileName(fileName());
    printer.setCopyCount(m_copies->value());
    // Only when the orientation group was built; otherwise the printer keeps its orientation.
    if (m_landscape)
        printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrintWindow::update()
{
    m_file->setEnabled(toPdf());
    m_browse->setEnabled(toPdf());
    // A PDF needs a file name that is not blank after trimming; an installed printer always allows
    // OK.
    m_ok->setEnabled(!toPdf() || !fileName().isEmpty());
}

bool PrintWindow::run(QPrinter &printer, const Options &options, std::vector<PageRange> *ranges,
                      QWidget *parent)
{
    PrintWindow window(printer, options, parent);
    ThreadManager &threads = ThreadManager::instance();
    QString confirmed; // the file the save dialog has already asked to replace
    for (;;) {
        // The answer is the code the window was ended with: Accepted, Rejected, or BrowseAnswer
        // from the "..." button.
        const int answer = threads.waitModal(&window);
        if (answer == BrowseAnswer) {
            const QString chosen = askPdfFileName(window.fileName(), &window);
            // An empty name means the chooser was cancelled, so the file entry keeps what it had.
            if (!chosen.isEmpty()) {
                window.setFileName(chosen);
                confirmed = chosen;
            }
            // The window is shown again with the chosen name filled in.
            continue;
        }
        if (answer != QDialog::Accepted)
            return false;
        // The replace question is skipped for an installed printer and for a file the chooser has
        // already asked about; when confirmReplace answers false the loop shows the window again.
        if (!window.toPdf() || window.fileName() == confirmed
            || confirmReplace(window.fileName(), window.windowTitle(), &window))
            break;
    }
    // Reached only after OK, so a cancelled window returns above and leaves the printer as it was.
    window.apply(printer);
    if (ranges)
        *ranges = window.ranges();
    return true;
}

} // namespace gig::platform
