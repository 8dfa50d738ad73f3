#pragma once

#include "platform/report/printer_system.h"

#include <QPageLayout>
#include <QPrinter>

#include <map>
#include <vector>

namespace gig::test {

// The printers of a test: the ones it names, installed for as long as it lives, and every page
// printed on them kept by printer; no real printer is ever asked for anything.
class RecordingPrinters : public platform::PrinterSystem {
public:
    struct Job {
        QString printer;
        int copies = 1;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        std::vector<int> pages; // from 0, in the order printed
    };

    explicit RecordingPrinters(QStringList installed) : names(std::move(installed)) { platform::setPrinterSystem(this); }
    ~RecordingPrinters() override { platform::setPrinterSystem(nullptr); }
    RecordingPrinters(const RecordingPrinters &) = delete;
    RecordingPrinters &operator=(const RecordingPrinters &) = delete;

    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return names.value(0); }
    // A QPrinter takes no name its toolkit does not know: the one chosen is kept here.
    void select(QPrinter &printer, const QString &name) override
    {
        m_selected.erase(&printer);
        if (name.isEmpty())
            printer.setOutputFormat(QPrinter::PdfFormat);
        else
            m_selected[&printer] = name;
    }
    QString selected(const QPrinter &printer) const override
    {
        const auto found = m_selected.find(&printer);
        return found == m_selected.end() ? QString() : found->second;
    }
    bool print(const platform::PageDocument &, const std::vector<int> &chosen, QPrinter &printer, QString *,
               const std::function<bool(int, int)> &progress) override
    {
        jobs.push_back(Job{selected(printer), printer.copyCount(), printer.pageLayout().orientation(), {}});
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            jobs.back().pages.push_back(chosen[i]);
            if (progress && !progress(int(i) + 1, int(chosen.size())))
                return false;
        }
        return true;
    }

    QStringList names; // the printers installed
    std::vector<Job> jobs;

private:
    std::map<const QPrinter *, QString> m_selected;
};

} // namespace gig::test
