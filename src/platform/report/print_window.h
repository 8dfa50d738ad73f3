#pragma once

#include "platform/report/report_print.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace gig::platform {

// The print window: the printer (an installed one, or where offered a PDF file), the copies,
// and where the caller offers them the pages and the orientation. Its "..." button and the
// replace question are windows of the calling logical thread, so no event loop of its own ever
// runs.
class PrintWindow : public QDialog {
    Q_OBJECT

public:
    struct Options {
        QString title = QStringLiteral("Print");
        int pageCount = 0; // a page range from 1 to this is offered when above 0
        bool orientation = false;
        bool pdf = true; // the PDF file is offered beside the installed printers
    };

    // The printer list's entry that prints to a PDF file.
    static QString pdfEntry() { return QStringLiteral("Print to File (PDF)"); }

    // Answers of the window beside Accepted and Rejected: the "..." button.
    static constexpr int BrowseAnswer = 2;

    PrintWindow(const QPrinter &printer, const Options &options, QWidget *parent = nullptr);

    // Shows the window for `printer`, modal for the calling logical thread. On OK the printer
    // takes the choices, *ranges (when given) the pages chosen (empty: all), and it answers true;
    // Cancel answers false and leaves the printer as it was.
    static bool run(QPrinter &printer, const Options &options, std::vector<PageRange> *ranges,
                    QWidget *parent);

    bool toPdf() const;
    QString fileName() const;
    void setFileName(const QString &fileName);
    std::vector<PageRange> ranges() const;
    void apply(QPrinter &printer) const;

private:
    void update();

    QComboBox *m_printers = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
    QSpinBox *m_copies = nullptr;
    QRadioButton *m_allPages = nullptr;
    QRadioButton *m_pageRange = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace gig::platform
