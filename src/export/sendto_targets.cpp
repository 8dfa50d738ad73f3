/*
 * Builds, once, the table of document formats and the set of target procedures the Send To dialog
 * reads.
 */
#include "export/sendto_targets.h"

#include "export/sendto_csv.h"
#include "export/sendto_email.h"
#include "export/sendto_excel.h"
#include "export/sendto_ftp.h"
#include "export/sendto_html.h"
#include "export/sendto_printer.h"
#include "export/sendto_word.h"

namespace gig::system {

const std::vector<SendToFormat> &sendToFormats()
{
    // The entries run in FileFormat order. Text, PDF and XML have no create function, so
    // writerBuilt is false for them. Excel's empty extension leaves the choice of extension to its
    // writer.
    static const std::vector<SendToFormat> formats{
        {FormatText, "txt", "Text File (*.txt);;All Files (*)", {}},
        {FormatPdf, "pdf", "PDF File (*.pdf);;All Files (*)", {}},
        {FormatHtml, "htm", "Web Page (*.htm);;All Files (*)", [] { return std::make_unique<SendToHTML>(); }},
        {FormatExcel, "", "Excel Workbook (*.xlsx *.xls);;All Files (*)",
         [] { return std::make_unique<SendToExcel>(); }},
        {FormatWord, "docx", "Word Document (*.docx);;All Files (*)", [] { return std::make_unique<SendToWord>(); }},
        {FormatCsv, "csv", "CSV File (*.csv);;All Files (*)", [] { return std::make_unique<SendToCSV>(); }},
        {FormatXml, "xml", "XML File (*.xml);;All Files (*)", {}},
    };
    return formats;
}

// A linear search; a format with no entry, such as 0, answers nullptr.
const SendToFormat *sendToFormat(int format)
{
    for (const SendToFormat &entry : sendToFormats()) {
        if (entry.format == format)
            return &entry;
    }
    return nullptr;
}

SendToTargets &sendToTargets()
{
    // The e-mail and FTP lambdas unpack the SendToTransfer into each procedure's own parameters;
    // FTP takes only configure and the file name.
    static SendToTargets targets{
        .email = [](const SendToTransfer &t) { return SendTo_Email(t.configure, t.fileName, t.header, t.address); },
        .ftp = [](const SendToTransfer &t) { return SendTo_FTP(t.configure, t.fileName); },
        .printer = SendTo_Printer,
    };
    return targets;
}

} // namespace gig::system
