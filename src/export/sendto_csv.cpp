#include "export/sendto_csv.h"

#include "platform/core/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>

namespace gig::system {

namespace {

// Longest output line; a longer one is cut.
constexpr qsizetype MaxLine = 65535;
// Bytes gathered before they go to the file.
constexpr qsizetype FlushSize = 1 << 16;

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

SendToCSV::SendToCSV()
{
    startBlank();
}

SendToCSV::~SendToCSV() = default;

void SendToCSV::init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options)
{
    SendToBase::init(rows, list, options);
    if (options && !platform::clip(options->delimiter).isEmpty())
        delimiter = options->delimiter;
}

bool SendToCSV::hasOutput() const
{
    return m_file != nullptr || SendToBase::hasOutput();
}

void SendToCSV::open()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToCSV.Open"));
    if (writeToClipboard) {
        m_clipboard.clear();
        return;
    }
    auto file = std::make_unique<QSaveFile>(platform::clip(fileName));
    if (!file->open(QIODevice::WriteOnly)) {
        fileFailed();
        return;
    }
    if (debugOutput)
        trace(QStringLiteral("SendToCSV.Open: file created: %1").arg(platform::clip(fileName)));
    m_file = std::move(file);
}

void SendToCSV::writeToFile(const QString &text)
{
    if (writeToClipboard) {
        m_clipboard += text;
        return;
    }
    if (!m_file)
        return;
    m_buffer += text.toUtf8();
    if (m_buffer.size() >= FlushSize)
        flush();
}

void SendToCSV::flush()
{
    if (!m_file || m_buffer.isEmpty())
        return;
    if (m_file->write(m_buffer) != m_buffer.size())
        m_file->cancelWriting();
    m_buffer.clear();
}

void SendToCSV::fileFailed()
{
    m_file.reset();
    showError(QStringLiteral("Unable to create file (%1).|Check that the directory exists and that you have create "
                             "rights enabled.")
                  .arg(platform::clip(fileName)));
}

void SendToCSV::createHeader()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToCSV.CreateHeader"));
    if (hasOutput() && !noColumnHeadings)
        SendToBase::createHeader();
}

void SendToCSV::setDetail()
{
    if (!hasOutput())
        return;
    m_detail.clear();
    SendToBase::setDetail();
}

void SendToCSV::writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                            bool header)
{
    // Trailing blanks of the separator never reach the line: a blank separator writes nothing.
    const QStringView separator = platform::clipped(delimiter);
    if (!blank && !text.isEmpty()) {
        m_detail += u'"';
        if (text.contains(u'"'))
            m_detail += QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\""));
        else
            m_detail += text;
        m_detail += u'"';
    }
    m_detail += separator;
    for (int extra = 1; extra < span; ++extra)
        m_detail += separator;
    if (traceProcedures())
        trace(QStringLiteral("SendToCSV.WriteColumn. pColumn: %1 text: %2 header: %3 align: %4 span: %5 line: %6")
                  .arg(column)
                  .arg(text)
                  .arg(int(header))
                  .arg(alignment)
                  .arg(span)
                  .arg(m_detail));
}

void SendToCSV::endHeaderRow()
{
    const qsizetype separator = platform::clipped(delimiter).size();
    QString line = m_detail;
    if (!line.isEmpty())
        line.chop(std::min(separator, line.size()));
    if (line.size() > MaxLine - 2)
        line.truncate(MaxLine - 2);
    line += kCrLf;
    writeToFile(line);
    m_detail.clear();
}

void SendToCSV::kill()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToCSV.Kill"));
    if (m_file) {
        flush();
        if (m_file->commit()) {
            if (debugOutput)
                trace(QStringLiteral("SendToCSV.Kill: file closed: %1").arg(platform::clip(fileName)));
            m_file.reset();
        } else {
            fileFailed();
        }
    } else if (writeToClipboard && !m_clipboard.isEmpty()) {
        QGuiApplication::clipboard()->setText(m_clipboard);
        m_clipboard.clear();
    }
    SendToBase::kill();
}

} // namespace gig::system
