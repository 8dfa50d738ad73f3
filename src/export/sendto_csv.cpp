#include "export/sendto_csv.h"

#include "platform/core/file_error.h"
#include "platform/core/shown_text.h"
#include "platform/core/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>
#include <algorithm>

namespace gig::system {

namespace {

// Longest output line; a longer one is cut.
constexpr qsizetype MaxLine = 65535;
// Bytes gathered before they go to the file.
constexpr qsizetype FlushSize = 1 << 16;

constexpr QStringView kCrLf = u"\r\n";

} // namespace

SendToCSV::SendToCSV() : m_encoder(QStringEncoder::Utf8)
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
    return (m_file != nullptr && m_writeError.isEmpty()) || SendToBase::hasOutput();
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
        showError(QStringLiteral("Unable to create file (%1).|%2.|Check that the directory exists and that you have "
                                 "create rights enabled.")
                      .arg(platform::clip(fileName), file->errorString()));
        return;
    }
    if (debugOutput)
        trace(QStringLiteral("SendToCSV.Open: file created: %1").arg(platform::clip(fileName)));
    m_file = std::move(file);
    m_writeError.clear();
}

void SendToCSV::writeToFile(QStringView text)
{
    if (writeToClipboard) {
        m_clipboard += text;
        return;
    }
    if (!hasOutput())
        return;
    // Encoded straight into the buffer, with room for the longest encoding.
    const qsizetype used = m_buffer.size();
    m_buffer.resize(used + text.size() * 3);
    char *end = m_encoder.appendToBuffer(m_buffer.data() + used, text);
    m_buffer.truncate(end - m_buffer.constData());
    if (m_buffer.size() >= FlushSize)
        flush();
}

void SendToCSV::flush()
{
    if (m_file && m_writeError.isEmpty() && !m_buffer.isEmpty() && m_file->write(m_buffer) != m_buffer.size()) {
        m_writeError = platform::writeFailureText(*m_file);
        m_file->cancelWriting();
    }
    m_buffer.clear();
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
    m_detail.resize(0); // keeps its room: a line is built for every record
    SendToBase::setDetail();
}

void SendToCSV::writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                            bool header)
{
    // Trailing blanks of the separator never reach the line: a blank separator writes nothing.
    const QStringView separator = platform::clipped(delimiter);
    if (blank || text.isEmpty()) {
        m_detail += separator;
    } else {
        // Quoted, each '"' doubled, in one pass over the text into room for the longest result:
        // this runs for every value. Every character stays as typed but NUL, which ends the text
        // for many readers of a file or of the clipboard, so that the value would stop there: it
        // is written as its picture, as a page shows it.
        const qsizetype at = m_detail.size();
        m_detail.resize(at + 2 * text.size() + 2 + separator.size());
        QChar *const start = m_detail.data();
        QChar *out = start + at;
        *out++ = u'"';
        for (const QChar c : text) {
            if (c == u'"')
                *out++ = c;
            *out++ = c.isNull() ? platform::controlPicture(c) : c;
        }
        *out++ = u'"';
        out = std::copy(separator.begin(), separator.end(), out);
        m_detail.truncate(out - start);
    }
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
    m_detail.chop(std::min(platform::clipped(delimiter).size(), m_detail.size()));
    // A line is cut to fit in MaxLine bytes of UTF-8 with its line end, between characters.
    qsizetype keep = m_detail.size();
    if (keep * 3 > MaxLine - 2)
        keep = platform::utf8Fit(m_detail, MaxLine - 2);
    writeToFile(QStringView(m_detail).first(keep));
    writeToFile(kCrLf);
    m_detail.resize(0);
}

void SendToCSV::kill()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToCSV.Kill"));
    if (m_file) {
        flush();
        if (m_writeError.isEmpty() && !platform::commitWhole(*m_file))
            m_writeError = platform::writeFailureText(*m_file);
        if (m_writeError.isEmpty()) {
            if (debugOutput)
                trace(QStringLiteral("SendToCSV.Kill: file closed: %1").arg(platform::clip(fileName)));
        } else {
            showWriteError(QStringLiteral("Unable to write file (%1).|%2.|Nothing was saved under that name.")
                               .arg(platform::clip(fileName), m_writeError));
        }
        m_file.reset();
    } else if (writeToClipboard && !m_clipboard.isEmpty()) {
        QGuiApplication::clipboard()->setText(m_clipboard);
        m_clipboard.clear();
    }
    SendToBase::kill();
}

void SendToCSV::discard()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToCSV.Discard"));
    // Never committed, the file goes with its temporary name.
    m_file.reset();
    m_buffer.clear();
    m_clipboard.clear();
    SendToBase::discard();
}

} // namespace gig::system
