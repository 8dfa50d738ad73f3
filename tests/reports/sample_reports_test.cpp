#include "reports/sample_reports.h"
#include "reports/report_types.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_structure.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace gig::system {
namespace {

// A new user's first run of each report must not show cut headings: every fixed text of a
// sample fits its box in the font it is printed with, and every box stays on the page.
TEST(SampleReportsTest, EveryTextFitsItsBoxAndEveryBoxThePage)
{
    for (const ReportType &type : reportTypes()) {
        SCOPED_TRACE(type.name);
        const platform::ReportStructure report = sampleReport(type);
        const int width = report.page.bodyRect().width();
        for (const platform::ReportBand *band : {&report.pageHeader, &report.detail, &report.summary, &report.pageFooter}) {
            for (const platform::ReportControl &control : band->controls) {
                EXPECT_LE(control.rect.right(), width) << control.text.toStdString();
                if (control.kind != platform::ReportControlKind::Text)
                    continue;
                const QFontMetricsF metrics(platform::reportQFont(control.font));
                EXPECT_LE(metrics.horizontalAdvance(control.text), control.rect.width()) << control.text.toStdString();
            }
        }
    }
}

} // namespace
} // namespace gig::system
