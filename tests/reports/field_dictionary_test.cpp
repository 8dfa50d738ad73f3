#include "reports/field_dictionary.h"
#include "reports/report_types.h"

#include "platform/data/table_def.h"

#include <gtest/gtest.h>

namespace gig::system {
namespace {

TEST(FieldDictionaryTest, CustomRequestsStringIsExact)
{
    const QString expected = QStringLiteral(
        "@ProcessedFiles|1|0|CustomRpt||Custom Song Request|2|-1|Custom||ID|5|2|Cus:ID|@n-14|Song Title|5|2|"
        "Cus:SongTitle|@s60|Original Artist|5|2|Cus:Artist|@s40|Requested From|5|2|Cus:RequestFrom|@s40|Song "
        "Format|5|2|Cus:SongFormat|@s20|Date of Request|5|2|Cus:DateRequested|@d17|Has the song been "
        "received|5|2|Cus:Received|@s3|Date Received|5|2|Cus:ReceivedDate|@d17|Price Paid|5|2|Cus:Cost|@N$10.2|Is "
        "this being Used|5|2|Cus:Status|@s20|@Others|1|0| ||@Functions|2|-1| ||Report Date|5|2|InputDate()||User "
        "Input|5|2|InputUser()||");
    EXPECT_EQ(fieldDictionary(*findReportType(u"CustomRpt")).toStdString(), expected.toStdString());
}

// Every type's string is whole entries of five fields: the type, its table, each field of the
// table in record order under the label the procedure binds, then the two prompts.
TEST(FieldDictionaryTest, EveryTypeListsItsTableFieldsInRecordOrder)
{
    ASSERT_EQ(reportTypes().size(), 7u);
    for (const ReportType &type : reportTypes()) {
        SCOPED_TRACE(type.name);
        const QStringList parts = fieldDictionary(type).split(u'|');
        ASSERT_EQ(parts.size() % 5, 1);
        EXPECT_TRUE(parts.last().isEmpty());
        const platform::TableDef &table = tableDef(type.table);
        const int fields = int(table.fields.size());
        ASSERT_EQ(parts.size() / 5, fields + 6);
        EXPECT_EQ(parts.mid(0, 5), QStringList({"@ProcessedFiles", "1", "0", type.typeName(), ""}));
        EXPECT_EQ(parts.mid(5, 5), QStringList({QString::fromLatin1(type.tableDescription), "2", "-1", table.label, ""}));
        for (int i = 0; i < fields; ++i) {
            const platform::FieldDef &field = table.fields[std::size_t(i)];
            EXPECT_EQ(parts.mid(10 + 5 * i, 5),
                      QStringList({field.description, "5", "2", field.name, field.picture}));
        }
        const QStringList tail = parts.mid(10 + 5 * fields, 20);
        EXPECT_EQ(tail.mid(0, 10), QStringList({"@Others", "1", "0", " ", "", "@Functions", "2", "-1", " ", ""}));
        EXPECT_EQ(tail.mid(10, 5), QStringList({QString::fromLatin1(type.datePromptText), "5", "2",
                                                QString::fromLatin1(type.datePromptExpression), ""}));
        EXPECT_EQ(tail.mid(15, 5), QStringList({"User Input", "5", "2", QString::fromLatin1(type.userPromptExpression), ""}));
    }
}

TEST(FieldDictionaryTest, TypesAreFoundByTheirExactName)
{
    EXPECT_EQ(findReportType(u"SongListRpt  ")->table, Table::Songlist);
    EXPECT_EQ(findReportType(u"songlistrpt"), nullptr);
    EXPECT_EQ(findReportType(u""), nullptr);
}

} // namespace
} // namespace gig::system
