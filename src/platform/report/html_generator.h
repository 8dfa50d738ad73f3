#pragma once

#include "platform/report/output_generator.h"

namespace gig::platform {

// Writes the pages as HTML: the file named holds page 1, the other pages go to a sub-folder
// named after it with filesSubdirectory appended ("report_Files/report_2.html"), and the images
// to one with imagesSubdirectory appended ("report_Images/image1.png"); without
// createSubdirectory they all stand beside the file. Each page carries the navigation: first,
// prior, next and last page and a list of pages to load, which every page fills from one script
// in the files folder ("report_Files/report_pages.js"). Items keep their places on the page.
// Everything is written to a staging folder first and moved into place once complete. The
// sub-folders belong to the report: pages and images of an earlier, longer run are removed from
// them once this run is in place; files beside the report, and files of other names, are left
// alone.
class HtmlGenerator : public OutputGenerator {
public:
    QString buttonText() const override { return QStringLiteral("HTML"); }
    QString iconName() const override { return QStringLiteral("~EXP_HTM.ICO"); }
    QString fileFilter() const override { return QStringLiteral("HTML files (*.html *.htm)"); }
    QString extension() const override { return QStringLiteral("html"); }

    QString documentName; // the pages' title
    QString navFirst, navLast, navNext, navPrior;
    QString navPage0;    // the first entry of the page list
    QString navPageText; // put before each page number in the list
    QString navGoPage;   // the button that loads the page chosen
    bool createSubdirectory = true;
    QString filesSubdirectory;
    QString imagesSubdirectory;

protected:
    void setDefaults() override;
    bool write(const PageDocument &pages, const QString &fileName, QString *errorText) override;

private:
    // Paths from the report's folder, for the report's main file named `mainFile`.
    QString filesFolder(const QString &mainFile) const;
    QString imagesFolder(const QString &mainFile) const;
    QString pagePath(int page, const QString &mainFile) const;
    QString pageListPath(const QString &mainFile) const;

    QByteArray pageListScript(int count, const QString &mainFile) const;
    QString pageHtml(const PageDocument &pages, int page, const QString &mainFile) const;
};

} // namespace gig::platform
