#include "export_fixture.h"

#include "export/sendto_excel.h"
#include "export/sendto_printer.h"
#include "export/sendto_trace.h"

#include <QDir>
#include <QImage>

namespace gig::system::test {
namespace {

// The exporters' diagnostic switches, given on a command line of the test's own; the traces are
// taken instead of going to standard error.
class SendToSwitches : public ExportTest {
protected:
    SendToSwitches()
    {
        setSendToTraceSink([this](const QString &line) { m_trace.append(line); });
    }
    ~SendToSwitches() override
    {
        setSendToCommandLine(std::nullopt);
        setSendToTraceSink(nullptr);
        platform::appErrors().setEndProgramHandler({});
    }

    static void use(const QStringList &switches) { setSendToCommandLine(QStringList{QStringLiteral("gigdates")} + switches); }

    QStringList m_trace;
};

// "/CheckFileName": saving a workbook stops twice, with the names asked for and written, then
// to have the file looked for; No at a stop ends the program.
TEST_F(SendToSwitches, CheckFileNameStopsToShowTheWorkbooksNames)
{
    use({QStringLiteral("/CheckFileName")});
    int ended = 0;
    platform::appErrors().setEndProgramHandler([&] { ++ended; });
    const platform::ListQueue queue = queueOf({{QStringLiteral("Yesterday")}});
    QueueRows rows(queue);
    {
        SendToExcel excel;
        exportAll(excel, rows, listBox("100L(2)~Title~@s40@"), QStringLiteral("Songs"));
    }
    const QString written = QDir::current().filePath(QStringLiteral("Songs.xlsx"));
    const QList<platform::PresentedMessage> stops = m_messages->shown();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0].title, QStringLiteral("Stop"));
    EXPECT_EQ(stops[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(stops[0].text.startsWith(
        QStringLiteral("Excel: FN: Songs\nEFN: %1\nFName: %1\nofficeVersion 16\n").arg(written)))
        << stops[0].text.toStdString();
    EXPECT_TRUE(stops[1].text.startsWith(QStringLiteral("Check if the %1 is there\n").arg(written)))
        << stops[1].text.toStdString();
    EXPECT_EQ(ended, 0);

    m_messages->answerNext(platform::MessageAnswer::No);
    SendToExcel excel;
    exportAll(excel, rows, listBox("100L(2)~Title~@s40@"), QStringLiteral("Songs"));
    EXPECT_EQ(ended, 1);

    // Without the switch nothing stops.
    use({});
    SendToExcel quiet;
    exportAll(quiet, rows, listBox("100L(2)~Title~@s40@"), QStringLiteral("Songs"));
    EXPECT_EQ(m_messages->shown().size(), 4);
}

// The printed list's own switches add to the traces that "/STDebug" turns on: each column's
// place against the header width, the bands and every cell, the icon steps.
TEST_F(SendToSwitches, PrintedListSwitchesTraceColumnsBandsCellsAndIcons)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString iconFile = QDir::current().filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(icon.save(iconFile));
    ListBoxProperties list = listBox("100L(2)I~Title~@s20@80R(2)~Plays~@n5@");
    list.icons = {iconFile};
    const platform::ListQueue queue =
        queueOf({{QStringLiteral("Alpha"), platform::Value(1), platform::Value(12)},
                 {QStringLiteral("Bravo"), platform::Value(0), platform::Value(7)}});
    const QString deep = QStringLiteral("SendToPrinter.OpenReport: Column: 1 x: 20 width: ");
    const QString band = QStringLiteral("SendToPrinter.GreenBar: Record: 1 shaded: 1 detail band height: 240");
    const QString cell = QStringLiteral("SendToPrinter.SetDetail: Column: 2 text: 12 picture: @n5 justification: right");
    const QString draw = QStringLiteral("SendToPrinter.SetDetail: Icon 1 of 16 x 16 drawn on 32 x 32 over F8F8F8");
    const struct {
        QStringList switches;
        QStringList traced;
    } cases[] = {
        {{QStringLiteral("/STDebug")}, {}},
        {{QStringLiteral("/STDebug"), QStringLiteral("/STDebugDeep")}, {deep}},
        {{QStringLiteral("/STDebug"), QStringLiteral("/STDebugPrnAll")}, {band, cell}},
        {{QStringLiteral("/STDebug"), QStringLiteral("/STDebugDraw")},
         {QStringLiteral("SendToPrinter.SetDetail: Icon 1 from the file ") + iconFile, draw}},
        // Nothing is traced unless tracing itself is on.
        {{QStringLiteral("/STDebugPrnAll"), QStringLiteral("/STDebugDeep"), QStringLiteral("/STDebugDraw")}, {}},
    };
    for (const auto &c : cases) {
        use(c.switches);
        m_trace.clear();
        QueueRows rows(queue);
        SendToPrinter printer;
        printer.init(rows, list);
        printer.lineSpacing = 20;
        printer.openReport(1);
        printer.createDetail();
        printedPages(printer);
        const QString all = m_trace.join(u'\n');
        for (const QString &expected : {deep, band, cell, draw}) {
            EXPECT_EQ(all.contains(QStringLiteral("[SendTo] ") + expected), c.traced.contains(expected))
                << c.switches.join(u' ').toStdString() << ": " << expected.toStdString();
        }
        for (const QString &expected : c.traced)
            EXPECT_TRUE(all.contains(expected)) << c.switches.join(u' ').toStdString() << ": " << expected.toStdString();
        if (!c.switches.contains(QStringLiteral("/STDebug"))) {
            EXPECT_TRUE(m_trace.isEmpty()) << all.toStdString();
        }
    }
}

} // namespace
} // namespace gig::system::test
