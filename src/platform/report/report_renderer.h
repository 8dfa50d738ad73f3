#pragma once

#include "platform/core/picture.h"
#include "platform/core/value.h"
#include "platform/expr/expression.h"
#include "platform/report/page_model.h"
#include "platform/report/record_source.h"
#include "platform/report/report_structure.h"

#include <QHash>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace gig::platform {

// Lays a report out into pages. Every expression of the report (field controls, sums, group
// breaks) is compiled once per run, against the names given or, without them, the running
// logical thread's bound names.
//
// Two ways to drive it:
// - run(): reads a record source and prints page headers and footers, group headers and footers
//   on their breaks, the detail per record, totals and the summary;
// - begin(), printBand() as often as wanted, newPage(), finish(): the caller decides what prints
//   when (a list printed from code). The bands printed may belong to the structure or not, and
//   their controls may change between calls; an expression is compiled again only when its text
//   changed.
// Either way the page header prints at the top of each page and the page footer at the bottom
// of the body, a band that does not fit on the page starts a new one, and "page count" controls
// are filled in once the number of pages is known.
class ReportRenderer {
public:
    // An image control shows a regular file of at most this size (a named pipe is never waited
    // on); any other shows nothing.
    static constexpr qint64 MaxImageFileBytes = 16 * 1024 * 1024;

    // `names` must outlive the renderer; nullptr means the thread's bound names.
    explicit ReportRenderer(const ReportStructure &report, const NameResolver *names = nullptr);
    ~ReportRenderer();

    // Called after each record with the number read so far; answering false stops the run
    // (long runs yield to the main loop here).
    void setProgress(std::function<bool(qint64 records)> progress);

    // Compiles every expression of the structure; false, with the first fault (the band, the
    // control and the expression's error), when one does not compile.
    bool compile(QString *errorText);

    // The whole run into *pages. False, with *errorText, when an expression does not compile
    // or the source cannot be opened or read to its end; a stopped run answers true with
    // cancelled() set and keeps the pages made so far.
    bool run(RecordSource &source, PageDocument *pages, QString *errorText);
    bool cancelled() const { return m_cancelled; }
    qint64 records() const { return m_records; }

    void begin();
    void printBand(const ReportBand &band);
    // Ends the current page; the next band starts a new one.
    void newPage();
    // From now on, Image controls whose text is `name` show `image` instead of a file of that
    // name (a list printed from code draws its icons this way); call after begin(). The same
    // image given again is kept once.
    void setImage(const QString &name, const QImage &image);
    // Ends the last page and fills in the page counts; the document is then the caller's.
    PageDocument finish();
    // The number of the page being filled (1 for the first), 0 before the first band.
    int pageNumber() const { return int(m_document.pages.size()) + (m_pageOpen ? 1 : 0); }
    // The first fault met while evaluating (a division by zero, a failing function), if any,
    // naming the band, the control and its expression and, in run(), the record (counted from
    // 1 in the order read); the control concerned shows nothing. How many values failed in all.
    const QString &evaluationError() const { return m_evalError; }
    qint64 evaluationFailures() const { return m_evalFailures; }

private:
    struct Compiled {
        QString text;
        Expression expression;
        QString pictureText;
        Picture picture;
        bool pictureSet = false;
    };
    struct Accumulator {
        int group = -1; // -1: the whole run
        const ReportBand *band = nullptr;
        const ReportControl *control = nullptr;
        qint64 count = 0;
        Decimal sum;
        double realSum = 0;
        bool real = false;
        bool inHeader = false; // printed before its group's records are read
    };
    // A total placed in a group's header, shown once its group ends: where it stands (the page
    // among the document's, the page being filled when it is the next) and its accumulator.
    struct HeaderTotal {
        std::size_t page = 0;
        std::size_t item = 0;
        std::size_t total = 0; // in m_totals
    };

    Compiled &compiled(const ReportControl &control, bool withExpression);
    Expression compileText(const QString &text) const;
    void startPage();
    void endPage();
    void place(const ReportBand &band, int top);
    void placeControl(const ReportBand &band, const ReportControl &control, const QPoint &origin);
    // "Detail, ?BPM (Son:BPM / 0)": where a fault of a control's expression stands.
    QString describe(const ReportBand &band, const ReportControl &control) const;
    static QString describeBreak(const ReportGroup &group);
    void noteFailure(const QString &where, const QString &error);
    void accumulate();
    void resetTotals(int fromGroup);
    QString totalText(const ReportControl &control);
    QString totalText(const Accumulator &total);
    // Shows the totals in the headers of the groups from `fromGroup` in, which end here.
    void fillHeaderTotals(int fromGroup);
    void printGroupHeaders(int from);
    void printGroupFooters(int downTo);

    const ReportStructure &m_report;
    const NameResolver *m_names;
    std::function<bool(qint64)> m_progress;
    std::unordered_map<const ReportControl *, Compiled> m_compiled;
    std::vector<Expression> m_breaks;
    std::vector<Accumulator> m_totals;
    std::vector<HeaderTotal> m_headerTotals; // of the groups open, in the order placed
    PageDocument m_document;
    Page m_page;
    bool m_pageOpen = false;
    bool m_inPageBand = false;
    int m_y = 0;
    int m_bodyTop = 0;
    int m_footerTop = 0;
    int m_firstBandY = 0;
    std::vector<PageCountText> m_pageCounts; // of the page being filled
    std::size_t m_lastPageItems = 0;
    QHash<QString, int> m_imageByFile;
    QHash<qint64, int> m_imageByKey;
    QString m_evalError;
    qint64 m_evalFailures = 0;
    qint64 m_records = 0;
    qint64 m_record = 0; // the record the bands show, from 1; 0 outside run()
    bool m_cancelled = false;
};

} // namespace gig::platform
