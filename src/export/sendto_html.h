#pragma once

#include "export/sendto_csv.h"

namespace gig::system {

// Writes the rows as an HTML page in UTF-8: a built-in style sheet, the title, and one table
// whose header rows carry the column headings (a group's heading spans its columns) and whose
// records are shaded every second one unless shading is suppressed. Texts are escaped, so a
// value shows as typed, with every blank it holds.
class SendToHTML : public SendToCSV {
public:
    SendToHTML();

    void init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options) override;
    void kill() override;
    void createHeader() override;
    void writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                     bool header) override;
    void endHeaderRow() override;
    void endDetailRow() override;
    void setDetail() override;
    virtual void createFooter();
    // RRGGBB of a colour reference.
    virtual QString color(qint32 colour);
    virtual QString dec2Hex(int byte);

    // The attributes of the page's meta element.
    QString meta;

private:
    QStringView rowOpener() const;
};

} // namespace gig::system
