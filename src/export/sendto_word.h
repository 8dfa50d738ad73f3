#pragma once

#include "export/sendto_base.h"

#include "platform/office/office_word.h"

namespace gig::system {

// Writes the rows into a document: a centred 14-point title and one table with a column per
// output column and a row per header and detail line. Column widths follow the list's, scaled
// to the page (turned to landscape when the list is much wider than the page); header cells are
// shaded silver, group cells merged, and the list's colours and alignment carried over. The
// document is saved as .docx, or copied to the clipboard.
class SendToWord : public SendToBase {
public:
    void init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options) override;
    void kill() override;
    void discard() override;
    void open() override;
    void createHeader() override;
    void writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                     bool header) override;
    void endHeaderRow() override;
    void setDetail() override;
    virtual void close();

    platform::OfficeWord word;
    QString templateFile;
    int tableNumber = 0;
    int columnNumber = 0; // current table column (from 1)
    int rowNumber = 0;    // current table row (from 1)
    double widthFactor = 0;
    QString wordFileName;
    bool comObjectInitFailed = false;

private:
    double measureWidthFactor() const;
};

} // namespace gig::system
