#include "export_fixture.h"

namespace gig::system::test {
namespace {

// Keeps the cells the grids produce: one text per output row, each cell as text/span, a filler
// as "-"/span.
class CellRecorder : public SendToBase {
public:
    void writeColumn(const QString &text, const QString &, bool blank, int, int span, bool) override
    {
        m_line << (blank ? QStringLiteral("-") : text) + u'/' + QString::number(span);
    }
    void endHeaderRow() override { flush(headerRows_); }
    void endDetailRow() override { flush(detailRows); }

    QStringList headerRows_;
    QStringList detailRows;

private:
    void flush(QStringList &into)
    {
        into << m_line.join(u' ');
        m_line.clear();
    }
    QStringList m_line;
};

TEST(SendToBase, ReadsSingleLineColumnsWithTheirWidthsOffsetsAndQueueFields)
{
    // A zero-width column is absent but keeps the offsets running; an icon column is 4 wider.
    const ListBoxProperties list = listBox("40L(2)~A~@s10@0L(2)~Hidden~@s5@30R(2)I~B~@n5@50C(2)*~C~@s10@");
    const platform::ListQueue queue;
    QueueRows rows(queue);
    CellRecorder model;
    model.init(rows, list, nullptr);
    EXPECT_EQ(model.linesPerDetail, 1);
    EXPECT_EQ(model.runningRows, 1);
    EXPECT_EQ(model.headerRows, 2);
    EXPECT_EQ(model.noOfColumns, 3);
    EXPECT_EQ(model.totalWidth, 40 + 34 + 50);
    EXPECT_EQ(model.lastColumn, 4);
    EXPECT_FALSE(model.clm[2].exists);
    EXPECT_EQ(model.clm[3].runningWidth, 40);
    EXPECT_EQ(model.clm[4].runningWidth, 74);
    EXPECT_EQ(model.clm[3].width, 34);
    EXPECT_EQ(model.clm[3].icon, 4);
    EXPECT_EQ(model.clm[3].align, QStringLiteral("right"));
    EXPECT_EQ(model.clm[4].align, QStringLiteral("center"));
    EXPECT_EQ(model.clm[4].fieldNo, 5);
    EXPECT_EQ(model.clm[4].styleField, 10); // data, four colours, then the style number
    EXPECT_EQ(model.clm[4].runningColumn, 4); // the absent slot still takes a grid column
}

TEST(SendToBase, GroupOfFiveOnTwoLinesFillsItsWidthAndSpansItsCells)
{
    const ListBoxProperties list = listBox("[20L~a~@s5@30L~b~@s5@40L/~c~@s5@25L~d~@s5@35L~e~@s5@]~G~");
    const platform::ListQueue queue = queueOf({{"1", "2", "3", "4", "5"}});
    QueueRows rows(queue);
    CellRecorder model;
    model.init(rows, list, nullptr);
    EXPECT_EQ(model.grp[1].rows, 2);
    EXPECT_EQ(model.grp[1].columns, 3);
    EXPECT_EQ(model.grp[1].width, 90);
    EXPECT_EQ(model.clm[5].width, 65); // the shorter line's last column takes up the rest
    EXPECT_EQ(model.clm[3].width, 40);
    EXPECT_EQ(model.noOfColumns, 3);
    EXPECT_EQ(model.linesPerDetail, 2);
    EXPECT_EQ(model.totalWidth, 90);
    EXPECT_EQ(model.headerRows, 3);
    EXPECT_EQ(model.clm[4].runningRow, 2);
    EXPECT_EQ(model.clm[4].runningWidth, 0);
    EXPECT_EQ(model.clm[5].runningWidth, 25);
    EXPECT_EQ(model.noOfRows(), 1 + 2 * 2);

    model.createHeader();
    EXPECT_EQ(model.headerRows_, QStringList({"G/3", "a/0 b/0 c/1", "d/0 e/2"}));
    ASSERT_EQ(model.next(), 0);
    model.setDetail();
    EXPECT_EQ(model.detailRows, QStringList({"1/0 2/0 3/1", "4/0 5/2"}));
    EXPECT_EQ(model.next(), 5);
    EXPECT_EQ(model.recIndex, 0);
}

TEST(SendToBase, GridsLayOutGroupsBesideUngroupedColumns)
{
    struct Case {
        const char *format;
        QStringList header;
        QStringList detail;
    };
    const Case cases[] = {
        // A titled group over two columns on one line: the title spans both above their headings.
        {"40L~Name~@s5@[30L~Street~@s5@20L~City~@s5@]~Address~", {"Name/0 Address/2", "-/0 Street/0 City/1"},
         {"n/0 s/0 c/1"}},
        // An untitled group of four on two lines: two passes, fillers for the ungrouped column.
        {"40L~N~@s5@[20L~a~@s5@20L/~b~@s5@20L~c~@s5@20L~d~@s5@]", {"N/0 a/0 b/1", "-/0 c/0 d/1"},
         {"n/0 s/0 c/1", "-/0 x/0 y/1"}},
    };
    const platform::ListQueue queue = queueOf({{"n", "s", "c", "x", "y"}});
    for (const Case &c : cases) {
        QueueRows rows(queue);
        CellRecorder model;
        model.init(rows, listBox(c.format), nullptr);
        model.createHeader();
        ASSERT_EQ(model.next(), 0);
        model.setDetail();
        EXPECT_EQ(model.headerRows_, c.header) << c.format;
        EXPECT_EQ(model.detailRows, c.detail) << c.format;
    }
}

TEST(SendToBase, CellColoursComeFromTheQueueThenTheStyleThenTheList)
{
    ListBoxProperties list = listBox("40L*~A~@s5@40LZ(3)~B~@s5@40LY~C~@s5@");
    list.fontColorFg = 0x123456;
    list.styles.resize(3);
    list.styles[1].colorBg = 0x00FFFF; // a style with only a background still exists
    list.styles[2] = {QStringLiteral("Arial"), 12, 700, 0, 0x0000FF, 0x00FFFF, {}};
    // A: data, four colours; B: data; C: data, style number.
    const platform::ListQueue queue = queueOf({
        {"a", -1, -1, -1, -1, "b", "c", 3},
        {"a", 0, 0xFF, -1, -1, "b", "c", 300},
    });
    QueueRows rows(queue);
    SendToBase base; // declared as a variable: the list's style colours stand
    base.init(rows, list, nullptr);
    EXPECT_TRUE(base.styles[2].exists);
    EXPECT_EQ(base.styles[2].colorFg, 0);
    ASSERT_EQ(base.next(), 0);
    EXPECT_EQ(base.fontColor(1), 0x123456); // -1 in the queue: the list default
    EXPECT_EQ(base.fontColor(2), 0x0000FF); // the column's style
    EXPECT_EQ(base.fontColor(3), 0x0000FF); // the record's style
    EXPECT_EQ(base.fontName(3), QStringLiteral("Arial"));
    EXPECT_EQ(base.fontStyle(2), 700);
    EXPECT_EQ(base.cellStyle(3), 3);
    ASSERT_EQ(base.next(), 0);
    EXPECT_EQ(base.fontColor(1), 0);   // black from the queue
    EXPECT_EQ(base.fontBackGroundColor(1), 0xFF);
    EXPECT_EQ(base.fontColor(3), 0x123456); // style 300 is no style
    EXPECT_EQ(base.cellStyle(3), 0);
    EXPECT_EQ(base.fontName(0), QStringLiteral("Tahoma"));
}

TEST(SendToBase, ColourReductionAndFontStyleNames)
{
    SendToBase base;
    EXPECT_EQ(base.colorEquate(193 | (128 << 8) | (63 << 16)), 255 | (128 << 8));
    EXPECT_EQ(base.colorEquate(0xC0C0C0), 0xC0C0C0); // silver is standard
    EXPECT_EQ(base.colorEquate(-1), -1);
    EXPECT_EQ(base.colorEquate(64 | (65 << 8) | (192 << 16)), 0 | (128 << 8) | (128 << 16));
    EXPECT_EQ(base.getFontStyle(700), QStringLiteral("Bold"));
    EXPECT_EQ(base.getFontStyle(4796), QStringLiteral("Bold Italic"));
    EXPECT_EQ(base.getFontStyle(300), QString());
}

TEST(SendToBase, ProgressCountsWholePercentsAndTheWalkStartsAgain)
{
    const platform::ListQueue queue = queueOf({{"a"}, {"b"}, {"c"}});
    QueueRows rows(queue);
    SendToBase base;
    base.init(rows, listBox("40L~A~@s5@"), nullptr);
    int progress = 0;
    ASSERT_EQ(base.next(), 0);
    base.displayProgress(progress, nullptr, nullptr);
    EXPECT_EQ(progress, 33);
    base.next();
    base.next();
    EXPECT_EQ(base.getProgress(), 100);
    EXPECT_EQ(base.cellText(1), QStringLiteral("c"));
    EXPECT_EQ(base.next(), 5);
    ASSERT_EQ(base.next(), 0);
    EXPECT_EQ(base.cellText(1), QStringLiteral("a"));
}

} // namespace
} // namespace gig::system::test
