/*
 * Writes a document as a PDF through QPdfWriter onto a QSaveFile, painting each page with
 * paintPage at 1200 dots per inch on paper the size the document gives. Title and creator go into
 * the writer's own fields, and all six information strings go, escaped, into an XMP packet. The
 * progress hook can stop the run between pages, and the partial file is then discarded.
 */
#include "platform/report/pdf_generator.h"

#include "platform/core/file_error.h"
#include "platform/core/memory_reuse.h"
#include "platform/report/page_painter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace gig::platform {

namespace {

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray xmpMetadata(const PdfGenerator &pdf)
{
    const QString xmp = QStringLiteral(
        "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt>"
        "</dc:description>\n"
        "<dc:creator><rdf:Seq><rdf:li>%3</rdf:li></rdf:Seq></dc:creator>\n"
        "<pdf:Keywords>%4</pdf:Keywords>\n"
        "<pdf:Producer>%5</pdf:Producer>\n"
        "<xmp:CreatorTool>%6</xmp:CreatorTool>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>");
    // The placeholders are filled in order: title, subject, author, keywords, progName, appName.
    return xmp.arg(xmlEscaped(pdf.title), xmlEscaped(pdf.subject), xmlEscaped(pdf.author),
                   xmlEscaped(pdf.keywords), xmlEscaped(pdf.progName), xmlEscaped(pdf.appName))
        .toUtf8();
}

} // namespace

void PdfGenerator::setDefaults()
{
    // Clearing the name means ask() will prompt unless the owner's set-up names a file.
    outputFileName.clear();
    title.clear();
    appName.clear();
    progName.clear();
    subject.clear();
    author.clear();
    keywords.clear();
    pagesAsParentBookmark = false;
    compressText = true;
    compressImages = true;
}

bool PdfGenerator::write(const PageDocument &pages, const QString &fileName, QString *errorText)
{
    // The PDF engine takes buffers of megabytes for each page.
    keepFreedMemoryForReuse();
    QSaveFile file(fileName);
    // convert passes its own string, so errorText is set without a check.
    if (!file.open(QIODevice::WriteOnly)) {
        *errorText = QStringLiteral("%1 could not be written: %2").arg(fileName, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(appName);
        writer.setDocumentXmpMetadata(xmpMetadata(*this));
        writer.setResolution(1200);
        // Report units are thousandths of an inch: a page of 8500 × 11000 units becomes 8.5 × 11
        // inches.
        writer.setPageSize(QPageSize(QSizeF(pages.pageSize) / 1000.0, QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *errorText = QStringLiteral("%1 could not be written.").arg(fileName);
            file.cancelWriting();
            return false;
        }
        // At 1200 dpi with no margins an 8.5-inch page is 10200 device pixels wide, and paintPage
        // scales report units by 10200 / 8500 = 1.2.
        const QRectF target(0, 0, writer.width(), writer.height());
        for (std::size_t i = 0; i < pages.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, pages, pages.page(i), target);
            // Pages are counted from 1: after the third of ten, progress gets (3, 10).
            if (!pageDone(int(i) + 1, int(pages.pages.size()))) {
                painter.end();
                // The painter ends before the write is cancelled, so nothing is left under the
                // output name.
                file.cancelWriting();
                *errorText = QStringLiteral("The output was stopped.");
                return false;
            }
        }
        painter.end();
    }
    // The writer's scope has closed, so it is gone before the file is committed.
    if (!commitWhole(file)) {
        *errorText = QStringLiteral("%1 could not be written: %2").arg(fileName, writeFailureText(file));
        return false;
    }
    return true;
}

} // namespace gig::platform
