/*
 * Tests fieldDictionary, which renders a report type as "|"-separated text, and the lookup
 * findReportType. One test pins the CustomRpt string character for character. Another splits every
 * type's string into entries of five fields and checks the header, table entry, ID, second and
 * last fields, the closing Others, Functions and prompt entries, and the "5|2" markers on each
 * field. The last test covers which names the lookup accepts.
 */
#include "reports/field_dictionary.h"
#include "reports/report_types.h"

#include <iterator>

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
    // Both sides are compared as std::string, so gtest prints the two texts in full on a mismatch.
    EXPECT_EQ(fieldDictionary(*findReportType(u"CustomRpt")).toStdString(), expected.toStdString());
}

// Every type's string is whole entries of five "|"-ended fields: the type, its table, each field
// of the table in record order, then the two prompts. The expectations are written out from the
// table layouts, not read from them.
TEST(FieldDictionaryTest, EveryTypeListsItsTableFieldsInRecordOrder)
{
    const struct {
        const char *type;
        const char *table;
        int fields;
        const char *second; // the field after the ID
        const char *last;
        const char *datePrompt;
        const char *userPrompt;
    } cases[] = {
        {"GigdateRpts", "Tallow Creek Giigdates|2|-1|gigdates||", 15, "Date|5|2|gig:Date|@d17|",
         "Profit or Loss|5|2|gig:NetRevenue|@n$-10.2|", "Input Date|5|2|InputDate()||", "User Input|5|2|InputUser()||"},
        {"SongListRpt", "Available Songs|2|-1|Songlist||", 14, "ID|5|2|Son:SonglistID|@n-14|",
         "Additonal Notes|5|2|Son:Notes|@s80|", "Input Report Date|5|2|InputDate()||", "User Input|5|2|InputUser()||"},
        {"ChangedRpt", "Songs Which Have Been Fixed|2|-1|FixedSon||", 19, "ID|5|2|Fix:SonglistID|@n-14|",
         "Completed|5|2|Fix:DateCompleted|@d17|", "Report Date|5|2|InputDate('Input Date')||",
         "User Input|5|2|InputUser('User Input')||"},
        {"AlbumRPT", "Recorded CDs|2|-1|Albums||", 52, "Name of Album|5|2|Alb:AlbumName|@s30|",
         "Additional Notes|5|2|Alb:Notes|@s255|", "Date Input|5|2|InputDate('Date Input')||", "User Input|5|2|InputUser()||"},
        {"CopyrightRPT", "Purchased Copyrights|2|-1|copyrights||", 26, "Is This A Cover|5|2|cop:Cover|@s3|",
         "Notes|5|2|cop:Notes|@s250|", "Date Input|5|2|InputDate()||", "User Input|5|2|InputUser()||"},
        {"CustomRpt", "Custom Song Request|2|-1|Custom||", 10, "Song Title|5|2|Cus:SongTitle|@s60|",
         "Is this being Used|5|2|Cus:Status|@s20|", "Report Date|5|2|InputDate()||", "User Input|5|2|InputUser()||"},
        {"SalesRpt", "Customers|2|-1|Customer||", 20, "Order Number|5|2|Cus3:OrderNumber|@s20|",
         "Date Refunded|5|2|Cus3:RefundDate|@d17|", "InputDate|5|2|InputDate()||", "User Input|5|2|InputUser()||"},
    };
    // There is one case for each registered report type, so adding a type without a case fails
    // here.
    ASSERT_EQ(reportTypes().size(), std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const ReportType *type = findReportType(QString::fromLatin1(c.type));
        ASSERT_TRUE(type);
        const QString dictionary = fieldDictionary(*type);
        ASSERT_TRUE(dictionary.endsWith(u'|'));
        // The string ends in "|", so split yields one trailing empty part and the count is 5 per
        // entry plus 1. For example, CustomRpt's 10 fields make 16 entries and 81 parts.
        const QStringList parts = dictionary.split(u'|');
        ASSERT_EQ(parts.size() % 5, 1) << "whole entries of five fields";
        QStringList entries;
        // Stopping while at + 5 stays below the size skips the trailing empty part. Each entry is
        // rejoined with its closing "|".
        for (qsizetype at = 0; at + 5 < parts.size(); at += 5)
            entries << parts.mid(at, 5).join(u'|') + u'|';
        // Six entries besides the fields: the header, the table, Others, Functions and the two
        // prompts. For example, GigdateRpts has 15 + 6 = 21.
        ASSERT_EQ(entries.size(), c.fields + 6);
        EXPECT_EQ(entries[0], QStringLiteral("@ProcessedFiles|1|0|%1||").arg(QLatin1StringView(c.type)));
        EXPECT_EQ(entries[1], QLatin1StringView(c.table));
        // The ID entry is checked by its shape only, because each table's field prefix differs.
        EXPECT_TRUE(entries[2].startsWith(u"ID|5|2|") && entries[2].endsWith(u":ID|@n-14|")) << entries[2].toStdString();
        EXPECT_EQ(entries[3], QLatin1StringView(c.second));
        // The fields take indices 2 to c.fields + 1, so this index is the last field. With 10
        // fields it is index 11.
        EXPECT_EQ(entries[c.fields + 1], QLatin1StringView(c.last));
        EXPECT_EQ(entries.mid(c.fields + 2),
                  QStringList({"@Others|1|0| ||", "@Functions|2|-1| ||", c.datePrompt, c.userPrompt}));
        // section(1, 2) takes the second and third fields of an entry, which must be 5 and 2 for
        // every table field.
        for (const QString &entry : entries.mid(2, c.fields))
            EXPECT_EQ(entry.section(u'|', 1, 2), QStringLiteral("5|2")) << entry.toStdString();
    }
}

TEST(FieldDictionaryTest, TypesAreFoundByTheirExactName)
{
    // A name with trailing spaces is still expected to find its type. A change of case, or the
    // empty name, answers null.
    EXPECT_EQ(findReportType(u"SongListRpt  ")->table, Table::Songlist);
    EXPECT_EQ(findReportType(u"songlistrpt"), nullptr);
    EXPECT_EQ(findReportType(u""), nullptr);
}

} // namespace
} // namespace gig::system
