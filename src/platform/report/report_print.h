#pragma once

#include "platform/report/page_model.h"

#include <QString>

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
// could not be started (or its PDF file not created). The printer's own page ranges are not looked
// at; see printDialog.
bool printPages(const PageDocument &pages, QPrinter &printer, const std::vector<PageRange> &ranges,
                QString *errorText);

// The print window for `pageCount` pages on `printer`, modal for the calling logical thread;
// false when the user cancels. On OK, *ranges holds the pages chosen (empty: all).
bool printDialog(QPrinter &printer, int pageCount, std::vector<PageRange> *ranges, QWidget *parent);

} // namespace gig::platform
