#pragma once

#include "export/sendto_base.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <memory>

class QSaveFile;

namespace gig::system {

// Writes the rows as delimited text in UTF-8, one line per output row, every non-empty value in
// double quotes with the quotes inside it doubled; to a file, or collected and put on the
// clipboard as text when the export ends. The file is written under a temporary name and takes
// its own name only once complete, so a failed export leaves nothing under that name.
class SendToCSV : public SendToBase {
public:
    SendToCSV();
    ~SendToCSV() override;

    void init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options) override;
    void kill() override;
    void discard() override;
    void open() override;
    void createHeader() override;
    void writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                     bool header) override;
    void endHeaderRow() override;
    void setDetail() override;
    bool hasOutput() const override;
    virtual void writeToFile(QStringView text);

    // What was collected for the clipboard (cleared once it is on the clipboard).
    const QString &clipboardString() const { return m_clipboard; }

    QString delimiter;

protected:
    bool hasFile() const { return m_file != nullptr; }
    // The output line being built.
    QString m_detail;

private:
    void flush();

    std::unique_ptr<QSaveFile> m_file;
    QStringEncoder m_encoder;
    QString m_writeError; // why the file could not be written; nothing is written after
    QByteArray m_buffer;
    QString m_clipboard;
};

} // namespace gig::system
