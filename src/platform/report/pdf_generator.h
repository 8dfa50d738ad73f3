#pragma once

#include "platform/report/output_generator.h"

namespace gig::platform {

// Writes the pages as one PDF file, each page at its paper size, drawn as the preview shows it.
class PdfGenerator : public OutputGenerator {
public:
    QString buttonText() const override { return QStringLiteral("PDF"); }
    QString iconName() const override { return QStringLiteral("~EXP_PDF.ICO"); }
    QString fileFilter() const override { return QStringLiteral("PDF files (*.pdf)"); }
    QString extension() const override { return QStringLiteral("pdf"); }

    // Document information. The PDF writer has no field for the subject, keywords and program
    // name, so they go into the document's XMP metadata with the others.
    QString title;
    QString appName;  // the creating application
    QString progName; // the producing program
    QString subject;
    QString author;
    QString keywords;
    bool pagesAsParentBookmark = false;
    // Content is always compressed by the writer; the flags are kept for the set-up that asks.
    bool compressText = true;
    bool compressImages = true;

protected:
    void setDefaults() override;
    bool write(const PageDocument &pages, const QString &fileName, QString *errorText) override;
};

} // namespace gig::platform
