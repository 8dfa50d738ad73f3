#pragma once

#include "platform/report/page_model.h"

#include <QString>

#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace gig::platform {

// A range of pages to print, both numbers from 1 and inclusive.
struct PageRange {
    int first = 1;
    int last = 1;
};

// Prints the pages in `ranges` (all pages when empty) on `printer` in their order, each page
// scaled to the paper keeping its proportions. Answers false, with *errorText, when the printer
// could not be started (or its PDF file not created, or not written whole: with the reason). The
// printer's own page ranges are not looked at; see printDialog. Pages for a printer go through
// the printer system in place (printerSystem()), pages for a PDF file straight into the file.
// `progress`, when given, is called after each page with the pages done and the pages to print;
// answering false stops the printing and withdraws what was sent (nothing is printed), and
// printPages answers false. A PDF file is written whole or not at all: until the last page is in
// and on disk, an older file of that name stays as it was.
bool printPages(const PageDocument &pages, QPrinter &printer, const std::vector<PageRange> &ranges,
                QString *errorText, const std::function<bool(int done, int pages)> &progress = {});

// Paints the pages numbered `chosen` (from 0) on `printer`, an installed printer; the part of
// printPages that follows the choice of pages and of printer.
bool paintOnPrinter(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                    QString *errorText, const std::function<bool(int done, int pages)> &progress);

// The print window for `pageCount` pages on `printer`, modal for the calling logical thread;
// false when the user cancels. On OK, *ranges holds the pages chosen (empty: all).
bool printDialog(QPrinter &printer, int pageCount, std::vector<PageRange> *ranges, QWidget *parent);

} // namespace gig::platform
