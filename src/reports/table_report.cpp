/*
 * Supplies a report run with the records of one file through a view. open() sets the order and the
 * filter, notes the file's record count and takes a snapshot. next() steps through it and counts
 * the rows. The buffer methods copy the file's record buffer in and out for group breaks. open()
 * must come before next(), and close() drops the view.
 */
#include "reports/table_report.h"

#include "platform/data/file_manager.h"
#include "platform/errors/error_manager.h"
#include "platform/expr/expression.h"
#include "platform/report/report_structure.h"

namespace gig::system {

namespace {

const QString kNothingPasses = QStringLiteral("0 = 1");

} // namespace

void reportMessage(const QString &text, const QString &caption)
{
    platform::PresentedMessage message;
    message.level = platform::Level::Question;
    message.buttons = platform::MessageButtons::Ok;
    message.title = caption;
    message.text = text;
    platform::appErrors().present(message);
}

TableReport::TableReport(platform::FileManager &file)
    : m_file(file), m_current(file.table()), m_previous(file.table())
{
}

TableReport::~TableReport() = default;

bool TableReport::open(QString *errorText)
{
    // Reset so that a second open() counts again from zero.
    m_counter = 0;
    m_view = std::make_unique<platform::View>(m_file);
    if (m_view->setOrder(order) != platform::Level::Ok) {
        *errorText = m_view->errorText();
        return false;
    }
    m_applied = filter;
    // When the "=" expression fails, the filter becomes "0 = 1", so no row passes. The first
    // next() then tells the user that no records were found.
    if (filter.startsWith(u'=')) {
        const platform::EvalResult result = platform::Expression::evaluate(filter.mid(1));
        if (result.ok()) {
            m_applied = result.value.toString();
        } else {
            reportMessage(result.errorText + QStringLiteral(":\n") + filter.mid(1), QStringLiteral("Report"));
            m_applied = kNothingPasses;
        }
    }
    if (m_view->setFilter(m_applied) != platform::Level::Ok) {
        *errorText = platform::reportPartFault(QStringLiteral("filter"), m_applied, m_view->errorText());
        return false;
    }
    // This is the file's whole record count, taken before filtering, so it can be larger than the
    // number of rows the run lists.
    m_expected = m_file.recordCount();
    if (m_view->resetSnapshot() != platform::Level::Ok) {
        *errorText = m_view->errorText();
        return false;
    }
    return true;
}

bool TableReport::next()
{
    if (m_view->next() == platform::Level::Ok) {
        ++m_counter;
        return true;
    }
    // A read error is kept apart from an empty result, so a failed read never shows "No records
    // found!".
    if (m_counter == 0 && readFailure().isEmpty())
        reportMessage(reportName + QStringLiteral("\n\nNo records found!"), QStringLiteral("Report"));
    return false;
}

QString TableReport::readFailure() const
{
    // The walk keeps no error but that of a read that failed.
    return m_view ? m_view->errorText() : QString();
}

void TableReport::close()
{
    m_view.reset();
}

void TableReport::saveBuffer()
{
    // The order matters: the current record becomes the previous one before the buffer is copied
    // in.
    m_previous = m_current;
    m_current = m_file.buffer();
}

void TableReport::restoreBuffer()
{
    m_file.buffer() = m_current;
}

void TableReport::restorePrevious()
{
    m_file.buffer() = m_previous;
}

} // namespace gig::system
