/*
 * Runs one report type's procedure: the entry points at the end look up their type by name, and
 * `runReportProcedure` builds a fresh `ReportProcedure` and calls `run`. `run` takes the edit
 * action from the shared report builder settings and opens a name scope for the run. It then takes
 * the run path or the design path. The run path chooses an output, opens the table, binds fields
 * and prompts, loads and checks the report file, renders pages with a progress window, then
 * previews and prints or writes them. The design path loads the file, or starts a new report, in
 * the designer. The close step closes the table if it was opened and stores the response in
 * `lastResponse`.
 */
#include "reports/report_procedures.h"

#include "dictionary/dictionary.h"
#include "reports/field_dictionary.h"
#include "reports/plugin_choice_window.h"
#include "reports/report_prompts.h"
#include "reports/report_types.h"
#include "reports/table_report.h"

#include "platform/core/text.h"
#include "platform/data/file_manager.h"
#include "platform/data/relation_manager.h"
#include "platform/errors/error_manager.h"
#include "platform/expr/bound_names.h"
#include "platform/report/default_printer.h"
#include "platform/report/html_generator.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/print_preview.h"
#include "platform/report/printer_system.h"
#include "platform/report/rb_settings.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_file.h"
#include "platform/report/report_print.h"
#include "platform/report/report_progress.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_target_chooser.h"
#include "platform/report/stored_printers.h"
#include "platform/report/text_generator.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/response_code.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>

#include <cstdint>

namespace gig::system {

namespace {

// The name of a new report in the designer.
const QString kNewReportName = QStringLiteral("New report");
// A run shows its progress window from its start.
constexpr int kHideProgressSeconds = 0;

// The scope of names a report binds, closed however the procedure ends.
class NameScopeGuard {
public:
    // The scope opened here stays open until the guard is destroyed, so every name bound through
    // it lives exactly as long as the guard.
    NameScopeGuard() : m_scope(platform::BoundNames::current().openScope()) {}
    ~NameScopeGuard() { platform::BoundNames::current().closeScope(); }
    platform::NameScope &scope() { return m_scope; }

private:
    platform::NameScope &m_scope;
};

// Built fresh for each call, so no answer, report or response carries over from an earlier run.
// Members are initialised in declaration order: `m_file` is bound before `m_data` is built on it.
class ReportProcedure {
public:
    explicit ReportProcedure(const ReportType &type)
        : m_type(type), m_file(access(type.table)), m_data(m_file), m_levelString(fieldDictionary(type))
    {
    }

    void run()
    {
        platform::RbSettings &rb = platform::rbSettings();
        // The action is read, then reset to 0, so a procedure started later from the same shared
        // settings takes the run path unless the action is set again.
        const int action = rb.reportEditAction;
        rb.reportEditAction = 0;
        // `m_scope` points into this local guard, so it is valid only while `run` is executing;
        // the scope closes after the close step.
        NameScopeGuard names;
        m_scope = &names.scope();
        rb.libLanguage = QStringLiteral("English");
        // Action 0 runs the report and any other value designs it. Only a cancelled output choice
        // returns false, which skips the close step and leaves `lastResponse` untouched.
        const bool closing = action == 0 ? runPath() : designPath();
        if (closing)
            closeStep();
    }

private:
    QString typeName() const { return m_type.typeName(); }
    // The file as the operating system names it.
    QString localFile() const { return QString(m_fileName).replace(u'\\', u'/'); }

    // Every field of the table under its label, reading the record buffer, then the prompts.
    void bindNames()
    {
        // Cleared first so the scope holds only this table's fields and the prompts.
        m_scope->clear();
        const platform::TableDef &table = m_file.table();
        for (int i = 0; i < int(table.fields.size()); ++i) {
            platform::FileManager *file = &m_file;
            // Each field is bound to a reader of the record buffer at index `i`, not to a copied
            // value. An expression therefore sees the record current at the moment it is
            // evaluated.
            m_scope->bindField(table.fields[std::size_t(i)].name, [file, i] { return file->buffer().value(i); });
        }
        m_prompts.bind(*m_scope);
    }

    // The generators offered, in order, each set up as this report type wants it.
    void setUpGenerators()
    {
        // These callbacks are assigned before the loop below calls `setUp` on each generator.
        m_pdf.onSetUp = [this](platform::OutputGenerator &) {
            m_pdf.title = QStringLiteral("VL Report");
            m_pdf.appName = QStringLiteral("Gigdates");
            m_pdf.progName = typeName();
            m_pdf.subject = typeName();
        };
        m_html.onSetUp = [this](platform::OutputGenerator &) {
            m_html.documentName = QStringLiteral("Vantrel Report");
            m_html.createSubdirectory = true;
        };
        // The pointers are cast to the base type so the braced list has a single element type. The
        // order text, PDF, HTML is the order in which the chooser receives the generators.
        for (platform::OutputGenerator *generator : {static_cast<platform::OutputGenerator *>(&m_text),
                                                     static_cast<platform::OutputGenerator *>(&m_pdf),
                                                     static_cast<platform::OutputGenerator *>(&m_html)}) {
            generator->setUp();
            m_chooser.addPlugin(generator);
        }
        m_chooser.iniManager = &platform::appSettings();
    }

    // Answers false when the procedure ends without its close step (output choice cancelled).
    bool runPath()
    {
        const platform::RbSettings &rb = platform::rbSettings();
        setUpGenerators();
        // With a saved printer setup, printing is chosen without showing the choice window.
        if (rb.useSavedDevMode)
            m_chooser.printSelected = true;
        else if (!PluginChoiceWindow(m_chooser, true, typeName()))
            return false;
        // For example, "C:\Reports" and "songs.rpt" give "C:\Reports\songs.rpt".
        m_fileName = reportFileName(rb.reportSearchPath, rb.reportFileName);
        // If the table fails to open, the close step still runs. `m_opened` stays false, so
        // nothing is closed and the response stays cancelled.
        if (relate(m_type.table).open() != platform::Level::Ok)
            return true;
        // Set only after a successful open, so the close step closes only what this run opened.
        m_opened = true;
        bindNames();
        QString error;
        // `localFile` turns backslashes into slashes before the file is loaded.
        if (!platform::ReportFile::load(localFile(), &m_report, &error)) {
            reportMessage(platform::clip(m_fileName) + QStringLiteral("\n\n") + error, QStringLiteral("Report"));
            return true;
        }
        // A file saved for another report type is refused with a beep and a message, and the
        // response stays cancelled.
        if (platform::clip(m_report.type) != typeName()) {
            QApplication::beep();
            reportMessage(platform::clip(m_fileName) + QStringLiteral(" File contain report of type \"")
                              + platform::clip(m_report.type) + QStringLiteral("\". Required report type: \"")
                              + typeName() + QStringLiteral("\"!"),
                          QStringLiteral("Different report type"));
            return true;
        }
        processData();
        return true;
    }

    void processData()
    {
        // The report's name, filter and order are copied into the table data before rendering
        // reads them.
        m_data.reportName = m_report.name;
        m_data.filter = m_report.filter;
        m_data.order = m_report.order;
        platform::ReportRenderer renderer(m_report);
        platform::PageDocument pages;
        QString error;
        {
            platform::ReportProgress progress(m_report.name, kHideProgressSeconds);
            renderer.setProgress([&](qint64 records) { return progress.recordRead(records, m_data.expectedRecords()); });
            if (!renderer.run(m_data, &pages, &error)) {
                reportMessage(m_report.name + QStringLiteral("\n\n") + error, QStringLiteral("Report"));
                return;
            }
        }
        // A stop names how far reading got, for example "after reading 120 of 500 records".
        if (renderer.cancelled()) {
            stopped(QStringLiteral("after reading %1 of %2 records: nothing was printed or written.")
                        .arg(renderer.records())
                        .arg(m_data.expectedRecords()));
            return;
        }
        // The user has been told that nothing passed; there is nothing to send anywhere.
        if (m_data.recordCounter() == 0)
            return;
        // Values that failed are reported once, before any output. With 3 failures the message
        // shows the first error and adds "3 values in all".
        if (renderer.evaluationFailures() > 0)
            reportMessage(failedValuesText(renderer), QStringLiteral("Report"));
        produceOutput(pages);
    }

    // Values that could not be computed print blank: the user hears which before the output.
    QString failedValuesText(const platform::ReportRenderer &renderer) const
    {
        QString text = m_report.name + QStringLiteral("\n\nA value could not be computed and prints blank:\n")
            + renderer.evaluationError();
        if (renderer.evaluationFailures() > 1)
            text += QStringLiteral("\n\n%1 values in all could not be computed.").arg(renderer.evaluationFailures());
        return text;
    }

    // The run was stopped from its progress window: the user is told where it stood.
    void stopped(const QString &what)
    {
        platform::appErrors().inform(QStringLiteral("Report"), QStringLiteral("%1 was stopped %2").arg(m_report.name, what));
    }

    void produceOutput(const platform::PageDocument &pages)
    {
        const platform::RbSettings &rb = platform::rbSettings();
        // Printing is the choice when the chooser has no generator selected.
        bool print = m_chooser.pluginSelected == nullptr;
        if (!rb.skipPreview) {
            platform::PrintPreview::Options options;
            options.title = m_report.name;
            if (!print)
                options.outputText = QStringLiteral("&Output");
            const platform::PrintPreview::Answer answer = platform::PrintPreview::run(pages, options);
            // Closing the preview ends the run with nothing sent and the response cancelled.
            // Otherwise the preview's answer replaces the chooser's choice.
            if (answer == platform::PrintPreview::Closed)
                return;
            print = answer == platform::PrintPreview::PrintRequested;
        }
        if (print)
            printOutput(pages);
        else
            writeOutput(*m_chooser.pluginSelected, pages);
    }

    void printOutput(const platform::PageDocument &pages)
    {
        const platform::RbSettings &rb = platform::rbSettings();
        QPrinter &printer = platform::defaultPrinter();
        std::vector<platform::PageRange> ranges;
        // `storedPrinter` is consulted only with a saved printer setup. When it succeeds, every
        // page goes out without the print dialog: 12 pages give the range 1 to 12.
        if (rb.useSavedDevMode && storedPrinter(printer)) {
            ranges.push_back({1, int(pages.pages.size())});
        } else if (!platform::printDialog(printer, int(pages.pages.size()), &ranges, nullptr)) {
            return;
        }
        QString error;
        platform::ReportProgress progress(m_report.name, kHideProgressSeconds);
        const bool printed = platform::printPages(pages, printer, ranges, &error, [&progress](int done, int total) {
            return progress.pagePrinted(done, total);
        });
        // Closed before any message is shown. The response becomes completed only when the pages
        // were printed.
        progress.close();
        if (printed)
            m_response = platform::RequestCompleted;
        else if (progress.cancelled())
            stopped(QStringLiteral("while printing: nothing was printed."));
        else
            reportMessage(error, QStringLiteral("Report"));
        // The file is named again at the next print: left on the shared printer, a printed list
        // sent later would overwrite it without a word.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            printer.setOutputFileName({});
    }

    // Points the printer at the one kept for the report; false when there is none, and, with the
    // user told, when it is no longer installed (the print window then asks for one).
    bool storedPrinter(QPrinter &printer)
    {
        const platform::RbSettings &rb = platform::rbSettings();
        // Stored printers are looked up in the report folder, keyed by the report file name.
        const platform::StoredPrinters stored(rb.reportSearchPath);
        const QString name = stored.printerName(rb.reportFileName);
        if (name.isEmpty())
            return false;
        if (platform::printerSystem().printerNames().contains(name))
            return stored.apply(rb.reportFileName, &printer);
        reportMessage(QStringLiteral("The printer kept for %1, \"%2\", is not installed on this computer: choose where to "
                                     "print.")
                          .arg(m_report.name, name),
                      QStringLiteral("Report"));
        return false;
    }

    void writeOutput(platform::OutputGenerator &generator, const platform::PageDocument &pages)
    {
        // With no pages, or when the generator's question is declined, nothing is written and the
        // response stays cancelled.
        if (pages.pages.empty() || !generator.ask(nullptr))
            return;
        QString error;
        platform::ReportProgress progress(m_report.name, kHideProgressSeconds);
        generator.progress = [&progress](int done, int total) { return progress.pageWritten(done, total); };
        const bool written = generator.convert(pages, &error);
        // Cleared because the callback captures the local progress window, which is destroyed when
        // this method returns.
        generator.progress = nullptr;
        progress.close();
        // A stop asked for once the output was whole, as it was put in place, came too late.
        if (!written) {
            if (progress.cancelled())
                stopped(QStringLiteral("while writing: nothing was written to %1.").arg(generator.outputFileName));
            else
                reportMessage(error, QStringLiteral("Report"));
            return;
        }
        m_response = platform::RequestCompleted;
        m_chooser.outputFileName = generator.outputFileName;
        // A file that was written but could not be opened only produces a message; the response
        // stays completed.
        if (m_chooser.openFile && !platform::shellOpenFile(m_chooser.outputFileName))
            reportMessage(QDir::toNativeSeparators(m_chooser.outputFileName)
                              + QStringLiteral("\n\nThe file was written, but no program could be started to open it."),
                          QStringLiteral("Report"));
    }

    // Answers whether the close step follows (it always does).
    bool designPath()
    {
        platform::RbSettings &rb = platform::rbSettings();
        // A nonzero thread number means a designer is already open. The close step then stores the
        // cancelled response.
        if (rb.desktopThread != 0)
            return true;
        // The thread number is set here and cleared on every exit below.
        rb.desktopThread = platform::ThreadManager::instance().current()->number();
        bindNames();
        m_fileName = reportFileName(rb.reportSearchPath, rb.reportFileName);
        QString file;
        // A blank file name starts a new report of this type; `file` stays empty for the designer.
        if (!m_fileName.trimmed().isEmpty()) {
            file = localFile();
            QString error;
            if (!platform::ReportFile::load(file, &m_report, &error)) {
                reportMessage(platform::clip(m_fileName) + QStringLiteral("\n\n") + error, QStringLiteral("Report"));
                rb.desktopThread = 0;
                return true;
            }
        } else {
            m_report.type = typeName();
            m_report.name = kNewReportName;
        }
        const QString folder = QString(rb.reportSearchPath).replace(u'\\', u'/');
        if (platform::ReportDesigner::edit(&m_report, &file, folder, m_levelString, m_scope))
            m_response = platform::RequestCompleted;
        rb.desktopThread = 0;
        return true;
    }

    void closeStep()
    {
        if (m_opened)
            relate(m_type.table).close();
        // The response is stored as a byte. It stays `RequestCancelled` unless printing, writing
        // or the designer completed.
        platform::lastResponse() = std::uint8_t(m_response);
    }

    const ReportType &m_type;
    platform::FileManager &m_file;
    TableReport m_data;
    const QString m_levelString;
    RunPrompts m_prompts;
    platform::TextGenerator m_text;
    platform::PdfGenerator m_pdf;
    platform::HtmlGenerator m_html;
    platform::ReportTargetChooser m_chooser;
    // Points into the name guard in `run`; it is null outside `run`.
    platform::NameScope *m_scope = nullptr;
    platform::ReportStructure m_report;
    QString m_fileName;
    int m_response = platform::RequestCancelled;
    bool m_opened = false;
};

} // namespace

QString reportFileName(const QString &searchPath, const QString &fileName)
{
    // If either part is blank, the file name is returned unchanged.
    if (searchPath.trimmed().isEmpty() || fileName.trimmed().isEmpty())
        return fileName;
    const QString folder = platform::clip(searchPath);
    // A folder already ending in a backslash gets no second one: "C:\R\" and "x.rpt" give
    // "C:\R\x.rpt".
    return folder.endsWith(u'\\') ? folder + fileName : folder + u'\\' + fileName;
}

void runReportProcedure(const ReportType &type)
{
    ReportProcedure procedure(type);
    procedure.run();
}

namespace {

void runType(const char *name)
{
    // The type is looked up by the name the entry point passes.
    runReportProcedure(*findReportType(QString::fromLatin1(name)));
}

} // namespace

// Each entry point runs the report type of its own name.
void GigdateRpts() { runType("GigdateRpts"); }
void SongListRpt() { runType("SongListRpt"); }
void ChangedRpt() { runType("ChangedRpt"); }
void AlbumRPT() { runType("AlbumRPT"); }
void CopyrightRPT() { runType("CopyrightRPT"); }
void CustomRpt() { runType("CustomRpt"); }
void SalesRpt() { runType("SalesRpt"); }

} // namespace gig::system
