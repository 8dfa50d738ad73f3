#include "reports/report_procedures.h"

#include "dictionary/dictionary.h"
#include "reports/field_dictionary.h"
#include "reports/report_prompts.h"
#include "reports/report_types.h"
#include "reports/table_report.h"

#include "platform/core/text.h"
#include "platform/data/file_manager.h"
#include "platform/data/relation_manager.h"
#include "platform/expr/bound_names.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/rb_settings.h"
#include "platform/report/report_file.h"
#include "platform/report/report_print.h"
#include "platform/report/report_renderer.h"
#include "platform/report/stored_printers.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/response_code.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPrinter>
#include <QUrl>

#include <cstdint>

namespace gig::system {

namespace {

// The name of a new report in the designer.
const QString kNewReportName = QStringLiteral("New report");

// The scope of names a report binds, closed however the procedure ends.
class NameScopeGuard {
public:
    NameScopeGuard() : m_scope(platform::BoundNames::current().openScope()) {}
    ~NameScopeGuard() { platform::BoundNames::current().closeScope(); }
    platform::NameScope &scope() { return m_scope; }

private:
    platform::NameScope &m_scope;
};

class ReportProcedure {
public:
    explicit ReportProcedure(const ReportType &type)
        : m_type(type), m_file(access(type.table)), m_data(m_file), m_levelString(fieldDictionary(type))
    {
    }

    void run()
    {
        platform::RbSettings &rb = platform::rbSettings();
        const int action = rb.reportEditAction;
        rb.reportEditAction = 0;
        NameScopeGuard names;
        m_scope = &names.scope();
        rb.libLanguage = QStringLiteral("English");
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
        m_scope->clear();
        const platform::TableDef &table = m_file.table();
        for (int i = 0; i < int(table.fields.size()); ++i) {
            platform::FileManager *file = &m_file;
            m_scope->bindField(table.fields[std::size_t(i)].name, [file, i] { return file->buffer().value(i); });
        }
        m_prompts.bind(*m_scope);
    }

    // Answers false when the procedure ends without its close step (output choice cancelled).
    bool runPath()
    {
        const platform::RbSettings &rb = platform::rbSettings();
        m_fileName = reportFileName(rb.reportSearchPath, rb.reportFileName);
        if (relate(m_type.table).open() != platform::Level::Ok)
            return true;
        m_opened = true;
        bindNames();
        QString error;
        if (!platform::ReportFile::load(localFile(), &m_report, &error)) {
            reportMessage(platform::clip(m_fileName) + QStringLiteral("\n\n") + error, QStringLiteral("Report"));
            return true;
        }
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
        m_data.reportName = m_report.name;
        m_data.filter = m_report.filter;
        m_data.order = m_report.order;
        platform::ReportRenderer renderer(m_report);
        platform::PageDocument pages;
        QString error;
        if (!renderer.run(m_data, &pages, &error)) {
            reportMessage(m_report.name + QStringLiteral("\n\n") + error, QStringLiteral("Report"));
            return;
        }
        // The user has been told that nothing passed; there is nothing to send anywhere.
        if (m_data.recordCounter() == 0)
            return;
        produceOutput(pages);
    }

    void produceOutput(const platform::PageDocument &pages)
    {
        platform::PdfGenerator pdf;
        pdf.setUp();
        if (pages.pages.empty() || !pdf.ask(nullptr))
            return;
        QString error;
        if (pdf.convert(pages, &error))
            m_response = platform::RequestCompleted;
    }

    // Answers whether the close step follows (it always does).
    bool designPath()
    {
        platform::RbSettings &rb = platform::rbSettings();
        if (rb.desktopThread != 0)
            return true;
        rb.desktopThread = platform::ThreadManager::instance().current()->number();
        bindNames();
        m_fileName = reportFileName(rb.reportSearchPath, rb.reportFileName);
        if (!m_fileName.trimmed().isEmpty()) {
            QString error;
            if (!platform::ReportFile::load(localFile(), &m_report, &error))
                reportMessage(platform::clip(m_fileName) + QStringLiteral("\n\n") + error, QStringLiteral("Report"));
        } else {
            m_report.type = typeName();
            m_report.name = kNewReportName;
        }
        rb.desktopThread = 0;
        return true;
    }

    void closeStep()
    {
        if (m_opened)
            relate(m_type.table).close();
        platform::lastResponse() = std::uint8_t(m_response);
    }

    const ReportType &m_type;
    platform::FileManager &m_file;
    TableReport m_data;
    const QString m_levelString;
    RunPrompts m_prompts;
    platform::NameScope *m_scope = nullptr;
    platform::ReportStructure m_report;
    QString m_fileName;
    int m_response = platform::RequestCancelled;
    bool m_opened = false;
};

} // namespace

QString reportFileName(const QString &searchPath, const QString &fileName)
{
    if (searchPath.trimmed().isEmpty() || fileName.trimmed().isEmpty())
        return fileName;
    const QString folder = platform::clip(searchPath);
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
    runReportProcedure(*findReportType(QString::fromLatin1(name)));
}

} // namespace

void GigdateRpts() { runType("GigdateRpts"); }
void SongListRpt() { runType("SongListRpt"); }
void ChangedRpt() { runType("ChangedRpt"); }
void AlbumRPT() { runType("AlbumRPT"); }
void CopyrightRPT() { runType("CopyrightRPT"); }
void CustomRpt() { runType("CustomRpt"); }
void SalesRpt() { runType("SalesRpt"); }

} // namespace gig::system
