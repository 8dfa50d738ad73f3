/*
 * Lays a report's bands out into a PageDocument from the records of a RecordSource. run compiles
 * the break and control expressions first. For each record it then evaluates the group breaks,
 * prints footers and headers where a break value changes, and prints the detail band; at the end
 * it prints the last footers and the summary. printBand opens pages and starts a new one when a
 * band would reach the page footer. Totals accumulate once per detail record and are reset from
 * the broken group inward. Totals in group headers are only known once the group ends, so their
 * item positions are kept and their texts are rewritten by fillHeaderTotals.
 */
#include "platform/report/report_renderer.h"

#include "platform/core/regular_file.h"

namespace gig::platform {

namespace {

bool hasExpression(const ReportControl &control)
{
    return control.kind == ReportControlKind::Field
        || (control.kind == ReportControlKind::Total && control.total == ReportTotal::Sum);
}

} // namespace

ReportRenderer::ReportRenderer(const ReportStructure &report, const NameResolver *names)
    : m_report(report)
    , m_names(names)
{
}

ReportRenderer::~ReportRenderer() = default;

void ReportRenderer::setProgress(std::function<bool(qint64)> progress)
{
    m_progress = std::move(progress);
}

Expression ReportRenderer::compileText(const QString &text) const
{
    return m_names ? Expression::compile(text, *m_names) : Expression::compile(text);
}

ReportRenderer::Compiled &ReportRenderer::compiled(const ReportControl &control,
                                                   bool withExpression)
{
    // Entries are keyed by the control's address, so they hold only while m_report's controls stay
    // where they are. A changed text or picture is compiled again on its next use.
    Compiled &entry = m_compiled[&control];
    if (withExpression && (!entry.expression.isValid() || entry.text != control.text)) {
        entry.text = control.text;
        entry.expression = compileText(control.text);
    }
    if (!entry.pictureSet || entry.pictureText != control.picture) {
        entry.pictureText = control.picture;
        entry.picture = Picture(control.picture);
        entry.pictureSet = true;
    }
    return entry;
}

bool ReportRenderer::compile(QString *errorText)
{
    // Both caches are rebuilt, so m_breaks[g] always lines up with m_report.groups[g].
    m_compiled.clear();
    m_breaks.clear();
    for (const ReportGroup &group : m_report.groups) {
        Expression expression;
        // A blank break leaves an invalid Expression in m_breaks. run skips it, so its value stays
        // the same and that group never breaks.
        if (!group.breakExpression.trimmed().isEmpty()) {
            expression = compileText(group.breakExpression);
            if (!expression.isValid()) {
                if (errorText)
                    *errorText = describeBreak(group) + QStringLiteral(": ") + expression.errorText();
                return false;
            }
        }
        m_breaks.push_back(std::move(expression));
    }
    // The first expression that does not compile stops the run, and its text names the band and
    // the control.
    for (const ReportBand *band : m_report.bands()) {
        for (const ReportControl &control : band->controls) {
            if (!hasExpression(control))
                continue;
            const Compiled &entry = compiled(control, true);
            if (!entry.expression.isValid()) {
                if (errorText)
                    *errorText = describe(*band, control) + QStringLiteral(": ") + entry.expression.errorText();
                return false;
            }
        }
    }
    return true;
}

void ReportRenderer::begin()
{
    // Resets every per-run member, so the renderer can run the same report again.
    m_document = PageDocument();
    m_document.type = m_report.type;
    m_document.name = m_report.name;
    m_document.pageSize = QSize(m_report.page.pageWidth(), m_report.page.pageHeight());
    m_page = Page();
    m_pageOpen = false;
    m_pageCounts.clear();
    m_lastPageItems = 0;
    m_imageByFile.clear();
    m_imageByKey.clear();
    m_evalError.clear();
    m_evalFailures = 0;
    m_totals.clear();
    m_headerTotals.clear();
    // One accumulator per Total control. Group totals carry their group index so that resetTotals
    // clears them when that group or an outer one breaks, and totals in a header are flagged for a
    // later refill.
    for (std::size_t g = 0; g < m_report.groups.size(); ++g) {
        for (const ReportBand *band : {&m_report.groups[g].header, &m_report.groups[g].footer}) {
            for (const ReportControl &control : band->controls) {
                if (control.kind == ReportControlKind::Total)
                    m_totals.push_back(Accumulator{int(g), band, &control, 0, {}, 0, false,
                                                   band == &m_report.groups[g].header});
            }
        }
    }
    // Totals outside groups get group -1, which resetTotals never reaches with a broken group of 0
    // or more, so they run over the whole report.
    for (const ReportBand *band : {&m_report.pageHeader, &m_report.detail, &m_report.pageFooter,
                                   &m_report.summary}) {
        for (const ReportControl &control : band->controls) {
            if (control.kind == ReportControlKind::Total)
                m_totals.push_back(Accumulator{-1, band, &control, 0, {}, 0, false});
        }
    }
    const QRect body = m_report.page.bodyRect();
    m_bodyTop = body.top();
    // The page footer sits at the bottom of the body: with a body top of 50, a height of 1000 and
    // a 40-tall footer, m_footerTop is 1010.
    m_footerTop = body.top() + body.height()
        - (m_report.pageFooter.visible ? m_report.pageFooter.height : 0);
}

void ReportRenderer::startPage()
{
    m_page = Page();
    // Pages of a report are alike: room for as many items as the last one had.
    m_page.items.reserve(m_lastPageItems);
    m_pageOpen = true;
    m_y = m_bodyTop;
    if (m_report.pageHeader.visible) {
        place(m_report.pageHeader, m_y);
        m_y += m_report.pageHeader.height;
    }
    // The first spot below the page header; printBand uses it to tell a page that has no bands
    // yet.
    m_firstBandY = m_y;
}

void ReportRenderer::endPage()
{
    if (m_report.pageFooter.visible) {
        // footStart marks where the footer's items begin among the page's items.
        m_page.footStart = m_page.items.size();
        place(m_report.pageFooter, m_footerTop);
    }
    m_lastPageItems = m_page.items.size();
    // The page's page-count placeholders go with it; fillPageCounts fills them once the number of
    // pages is known.
    m_document.addPage(std::move(m_page), std::move(m_pageCounts));
    m_page = Page();
    m_pageCounts.clear();
    m_pageOpen = false;
}

void ReportRenderer::printBand(const ReportBand &band)
{
    // Totals count every detail record before the visibility check, so a hidden detail band still
    // feeds them.
    if (&band == &m_report.detail)
        accumulate();
    if (!band.visible)
        return;
    if (!m_pageOpen)
        startPage();
    // A band taller than the page's room prints on a page of its own rather than never; a band
    // that takes no room (an empty summary) fits anywhere and never starts a blank page.
    if (band.height > 0 && m_y + band.height > m_footerTop && m_y > m_firstBandY) {
        // Example: with the footer top at 1010, m_y at 980 and a band 40 tall, 1020 passes 1010,
        // so the band moves to the top of the next page.
        endPage();
        startPage();
    }
    place(band, m_y);
    m_y += band.height;
}

void ReportRenderer::newPage()
{
    // Only closes the open page; the next band opens a new one, so two calls in a row make no
    // blank page.
    if (m_pageOpen)
        endPage();
}

void ReportRenderer::setImage(const QString &name, const QImage &image)
{
    // Images are shared by cacheKey: the same QImage set under two names is added to the document
    // once.
    auto found = m_imageByKey.constFind(image.cacheKey());
    if (found == m_imageByKey.constEnd())
        found = m_imageByKey.insert(image.cacheKey(), m_document.addImage(image));
    m_imageByFile.insert(name, *found);
}

PageDocument ReportRenderer::finish()
{
    // A report with no output still yields one page, with its page header and footer.
    if (!m_pageOpen && m_document.pages.empty())
        startPage();
    if (m_pageOpen)
        endPage();
    // Writes the final text of every header total still waiting.
    fillHeaderTotals(0);
    m_document.fillPageCounts();
    return std::move(m_document);
}

void ReportRenderer::place(const ReportBand &band, int top)
{
    const QPoint origin(m_report.page.marginLeft, top);
    // bandStarts records the index of each band's first item on the page.
    m_page.bandStarts.push_back(m_page.items.size());
    for (const ReportControl &control : band.controls)
        placeControl(band, control, origin);
}

QString ReportRenderer::describe(const ReportBand &band, const ReportControl &control) const
{
    return QStringLiteral("%1, %2(%3)")
        .arg(bandTitle(m_report, &band),
             control.name.isEmpty() ? QString() : control.name + QLatin1Char(' '), control.text);
}

QString ReportRenderer::describeBreak(const ReportGroup &group)
{
    return QStringLiteral("The break of group \"%1\" (%2)").arg(group.name, group.breakExpression);
}

void ReportRenderer::noteFailure(const QString &where, const QString &error)
{
    // Only the first failure is kept in m_evalError; m_evalFailures counts them all.
    if (m_evalFailures++ > 0)
        return;
    m_evalError = where;
    // A record number is added only while m_record is above 0, that is during a run.
    if (m_record > 0)
        m_evalError += QStringLiteral(", record %1").arg(m_record);
    m_evalError += QStringLiteral(": ") + error;
}

void ReportRenderer::placeControl(const ReportBand &band, const ReportControl &control,
                                  const QPoint &origin)
{
    if (!control.visible)
        return;
    const QRect rect = control.rect.translated(origin);
    // Every text kind shares the control's rect, font index, alignment and fill colour through
    // this lambda.
    const auto text = [&](const QString &shown) {
        m_page.items.push_back(PageText{rect, shown, m_document.fontIndex(control.font),
                                        control.align, control.fillColour});
    };
    switch (control.kind) {
    case ReportControlKind::Text:
        text(control.text);
        break;
    case ReportControlKind::Field: {
        Compiled &entry = compiled(control, true);
        const EvalResult result = entry.expression.evaluate();
        if (!result.ok())
            noteFailure(describe(band, control), result.errorText);
        // A field that fails to evaluate prints an empty text, and the run goes on.
        text(result.ok() ? entry.picture.format(result.value) : QString());
        break;
    }
    case ReportControlKind::PageNumber:
        text(compiled(control, false).picture.format(Value(pageNumber())));
        break;
    case ReportControlKind::PageCount:
        // The page count is not known yet, so an empty text is placed and its item index is kept
        // for fillPageCounts.
        m_pageCounts.push_back(PageCountText{m_page.items.size(), control.picture});
        text(QString());
        break;
    case ReportControlKind::Total:
        for (std::size_t t = 0; t < m_totals.size(); ++t) {
            // A header total's page, item and accumulator are kept so that its text can be
            // rewritten when the group ends. The text placed now is the running value.
            if (m_totals[t].control == &control && m_totals[t].inHeader)
                m_headerTotals.push_back(HeaderTotal{m_document.pages.size(), m_page.items.size(), t});
        }
        text(totalText(control));
        break;
    case ReportControlKind::Line:
        // The line runs from the rect's top-left corner by its width and height: a rect at (10,20)
        // that is 30×0 gives a horizontal line to (40,20).
        m_page.items.push_back(PageLine{rect.topLeft(),
                                        rect.topLeft() + QPoint(rect.width(), rect.height()),
                                        control.lineWidth, control.lineColour});
        break;
    case ReportControlKind::Box:
        m_page.items.push_back(
            PageBox{rect, control.lineWidth, control.lineColour, control.fillColour});
        break;
    case ReportControlKind::Image: {
        // Each image file is read once per run. A file that cannot be read or decoded is cached as
        // -1 and draws nothing.
        auto found = m_imageByFile.constFind(control.text);
        if (found == m_imageByFile.constEnd()) {
            QByteArray bytes;
            QImage image;
            if (readRegularFile(control.text, MaxImageFileBytes, &bytes) == FileRead::Ok)
                image.loadFromData(bytes);
            found = m_imageByFile.insert(control.text,
                                         image.isNull() ? -1 : m_document.addImage(image));
        }
        if (*found >= 0)
            m_page.items.push_back(PageImage{rect, *found});
        break;
    }
    }
}

void ReportRenderer::accumulate()
{
    for (Accumulator &total : m_totals) {
        ++total.count;
        // Count totals need only the count; sum totals evaluate their expression for each detail
        // record.
        if (total.control->total != ReportTotal::Sum)
            continue;
        const EvalResult result = compiled(*total.control, true).expression.evaluate();
        if (!result.ok()) {
            noteFailure(describe(*total.band, *total.control), result.errorText);
            continue;
        }
        // Real results are summed as doubles and all others as Decimal.
        if (result.value.kind() == Value::Kind::Real) {
            total.real = true;
            total.realSum += result.value.toReal();
        } else {
            total.sum = total.sum + result.value.toDecimal();
        }
    }
}

void ReportRenderer::resetTotals(int fromGroup)
{
    for (Accumulator &total : m_totals) {
        if (total.group >= fromGroup) {
            total.count = 0;
            total.sum = Decimal();
            total.realSum = 0;
            total.real = false;
        }
    }
}

QString ReportRenderer::totalText(const ReportControl &control)
{
    for (const Accumulator &total : m_totals) {
        if (total.control == &control)
            return totalText(total);
    }
    // A Total control with no accumulator shows zero through its picture.
    return compiled(control, false).picture.format(Value(qint64(0)));
}

QString ReportRenderer::totalText(const Accumulator &total)
{
    const Picture &picture = compiled(*total.control, false).picture;
    if (total.control->total == ReportTotal::Count)
        return picture.format(Value(total.count));
    // Once any real value has been seen, the two sums are shown together as a real: 1.5 as a real
    // plus a decimal 2 shows as 3.5.
    return picture.format(total.real ? Value(total.realSum + total.sum.toDouble()) : Value(total.sum));
}

void ReportRenderer::fillHeaderTotals(int fromGroup)
{
    // The texts of one page are changed together, so that a stored page is stored again once.
    std::vector<std::pair<std::size_t, QString>> texts;
    std::size_t page = 0;
    const auto flush = [&] {
        if (texts.empty())
            return;
        // A page index equal to the number of stored pages means the page still open, which is
        // held in m_page rather than in the document.
        if (page == m_document.pages.size())
            m_page.setTexts(texts);
        else
            m_document.setTexts(page, texts);
        texts.clear();
    };
    std::vector<HeaderTotal> open;
    for (const HeaderTotal &placed : m_headerTotals) {
        // Totals of outer groups (index below fromGroup) have not ended and stay queued.
        if (m_totals[placed.total].group < fromGroup) {
            open.push_back(placed);
            continue;
        }
        // m_headerTotals is in placement order, so the entries of one page are adjacent and are
        // flushed as one batch.
        if (placed.page != page)
            flush();
        page = placed.page;
        texts.emplace_back(placed.item, totalText(m_totals[placed.total]));
    }
    flush();
    m_headerTotals = std::move(open);
}

void ReportRenderer::printGroupHeaders(int from)
{
    // Headers print from outer to inner and footers from inner to outer, so the groups nest.
    for (std::size_t g = from; g < m_report.groups.size(); ++g)
        printBand(m_report.groups[g].header);
}

void ReportRenderer::printGroupFooters(int downTo)
{
    for (int g = int(m_report.groups.size()) - 1; g >= downTo; --g)
        printBand(m_report.groups[g].footer);
}

bool ReportRenderer::run(RecordSource &source, PageDocument *pages, QString *errorText)
{
    m_cancelled = false;
    m_records = 0;
    // Nothing is laid out when an expression fails to compile or the source cannot open.
    if (!compile(errorText) || !source.open(errorText))
        return false;
    begin();
    const int groups = int(m_report.groups.size());
    std::vector<Value> last(groups);
    std::vector<Value> now(groups);
    bool first = true;
    while (source.next()) {
        m_record = m_records + 1;
        // The current record is saved so that the previous one can be restored for the footers and
        // this one put back afterwards.
        source.saveBuffer();
        for (int g = 0; g < groups; ++g) {
            if (!m_breaks[g].isValid())
                continue;
            const EvalResult result = m_breaks[g].evaluate();
            if (!result.ok())
                noteFailure(describeBreak(m_report.groups[g]), result.errorText);
            // The value is stored even when the evaluation failed; the failure is only noted.
            now[g] = result.value;
        }
        if (first) {
            printGroupHeaders(0);
            first = false;
        } else {
            // broken becomes the outermost group whose value changed, and stays equal to groups
            // when none did. With groups A and B where only B changes, broken is 1: B's footer,
            // reset and header run, and A's do not.
            int broken = groups;
            for (int g = 0; g < groups && broken == groups; ++g) {
                if (Value::compare(now[g], last[g]) != 0)
                    broken = g;
            }
            if (broken < groups) {
                // The footers of the groups that end see the last record of those groups.
                source.restorePrevious();
                --m_record;
                printGroupFooters(broken);
                fillHeaderTotals(broken);
                ++m_record;
                source.restoreBuffer();
                // Totals are reset only after the footers and the header totals have taken the
                // values of the group that ended.
                resetTotals(broken);
                printGroupHeaders(broken);
            }
        }
        // last now holds this record's break values; now is overwritten by the next record.
        last.swap(now);
        printBand(m_report.detail);
        ++m_records;
        // When progress answers false the loop stops. The run still returns true with the pages
        // laid out so far, without group footers or the summary, and m_cancelled tells the two
        // cases apart.
        if (m_progress && !m_progress(m_records)) {
            m_cancelled = true;
            break;
        }
    }
    // A report that stops short of its records prints none of them: it would pass for whole.
    if (const QString failure = m_cancelled ? QString() : source.readFailure(); !failure.isEmpty()) {
        // On a read failure *pages is left as it was and no pages are returned.
        source.close();
        *errorText = failure;
        m_record = 0;
        return false;
    }
    source.close();
    if (!m_cancelled) {
        if (!first) {
            // The last record is put back so that the final footers see it.
            source.restoreBuffer();
            printGroupFooters(0);
        }
        printBand(m_report.summary);
    }
    *pages = finish();
    // m_record goes back to 0, so failures noted after the run carry no record number.
    m_record = 0;
    return true;
}

} // namespace gig::platform
