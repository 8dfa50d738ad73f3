#pragma once

#include "platform/report/page_model.h"

#include <QString>

#include <functional>

class QWidget;

namespace gig::platform {

// One of the platform's output generators (text, PDF, HTML): turns rendered pages into a file.
// A report procedure offers generators to the output chooser; the one chosen writes the run's
// pages. Every generator writes under a temporary name and renames the result into place once
// complete, so a failed run never leaves half a file under the user's name.
class OutputGenerator {
public:
    virtual ~OutputGenerator() = default;

    // The chooser's button ("TEXT", "PDF", "HTML") and icon.
    virtual QString buttonText() const = 0;
    virtual QString iconName() const = 0;
    // For the save dialog: "PDF files (*.pdf)" and the extension a name gets when it has none.
    virtual QString fileFilter() const = 0;
    virtual QString extension() const = 0;

    // Sets the generator's defaults, then runs the set-up its owner gave (onSetUp).
    void setUp();
    std::function<void(OutputGenerator &)> onSetUp;

    // The ask step: with a blank outputFileName, asks for it in a save dialog that is modal for
    // the calling logical thread (so this needs one); false when the user declines.
    bool ask(QWidget *parent);

    // Writes `pages` to outputFileName; false, with *errorText, when that failed (then nothing
    // is left under that name, and an older file of that name is kept).
    bool convert(const PageDocument &pages, QString *errorText);

    QString outputFileName;
    // Called after each page written, and as the pages are put in place, with the pages done and
    // the number of pages; answering false stops the writing (nothing is then left under the output name). Long outputs yield
    // to the main loop here.
    std::function<bool(int done, int pages)> progress;

protected:
    // What write() calls after each page: false when it must stop.
    bool pageDone(int done, int pages) { return !progress || progress(done, pages); }
    // What write() calls while it puts what it has written in place, which may take many files
    // and can no longer be stopped: the windows go on answering, and a stop asked for now comes
    // too late to keep the output from being whole.
    void stillWriting(int pages) { pageDone(pages, pages); }

    virtual void setDefaults() = 0;
    virtual bool write(const PageDocument &pages, const QString &fileName, QString *errorText) = 0;
};

} // namespace gig::platform
