#include "data_test_support.h"

#include "platform/data/record.h"

namespace gig::platform {
namespace {

using test::tunes;

struct SetCase {
    const char *field;
    Value given;
    bool accepted;
    QString held; // the value's text afterwards (the field keeps its blank value when refused)
};

TEST(Record, FieldsKeepTheirDeclaredWidthAndType)
{
    const SetCase cases[] = {
        {"Tun:Title", Value("abcdefghijkl"), true, "abcdefghij"}, // STRING(10) cut to 10
        {"Tun:Title", Value("  Night   "), true, "  Night"},     // trailing blanks are padding
        {"Tun:Price", Value(Decimal::fromString(u"1.005")), true, "1.01"}, // half away from zero
        {"Tun:Price", Value(Decimal::fromString(u"-1.005")), true, "-1.01"},
        {"Tun:Price", Value("12.5"), true, "12.5"},
        {"Tun:Price", Value(Decimal::fromString(u"999.99")), true, "999.99"},
        {"Tun:Price", Value(Decimal::fromString(u"1000")), false, "0"}, // six digits in DECIMAL(5,2)
        {"Tun:Step", Value(Decimal::fromString(u"-12.4")), true, "-12"},
        {"Tun:Mode", Value(255), true, "255"},
        {"Tun:Mode", Value(256), false, "0"}, // BYTE
        {"Tun:Mode", Value(-1), false, "0"},
        {"Tun:ID", Value(qint64(2147483647)), true, "2147483647"},
        {"Tun:ID", Value(qint64(2147483648)), false, "0"}, // LONG
        {"Tun:ID", Value(Decimal::fromString(u"7.9")), true, "7"},
        {"Tun:Day", Value("not a date"), true, "0"},
    };
    for (const SetCase &c : cases) {
        Record record(tunes());
        EXPECT_EQ(record.set(QString::fromLatin1(c.field), c.given), c.accepted) << c.field << " " << c.given.toString().toStdString();
        EXPECT_EQ(record.value(QString::fromLatin1(c.field)).toString(), c.held) << c.field;
    }
}

TEST(Record, ValueRangeNamesWhatANumberFieldHolds)
{
    const struct {
        const char *field;
        const char *range;
    } cases[] = {
        {"Tun:Price", "-999.99 .. 999.99"}, // DECIMAL(5,2)
        {"Tun:Mode", "0 .. 255"},           // BYTE
        {"Tun:ID", "-2147483648 .. 2147483647"},
        {"Tun:Title", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(valueRange(tunes().fields[std::size_t(tunes().fieldIndex(QString::fromLatin1(c.field)))]),
                  QString::fromLatin1(c.range)) << c.field;
}

TEST(Record, DecimalsHoldExactlyTheirPlacesAndCStringsOneCharLess)
{
    Record record(tunes());
    record.set(u"Tun:Price", Value(3));
    EXPECT_EQ(record.value(u"Tun:Price").toDecimal().scale(), 2);
    EXPECT_EQ(record.value(u"Tun:Price").toDecimal().mantissa(), 300);

    TableDef table;
    table.fields = {cstringField("Z:CODE", 4)};
    Record zip(table);
    zip.set(0, Value("12345"));
    EXPECT_EQ(zip.value(0).toString(), "123");
}

// A number too long to be read (beyond 64 bits) is refused by every number field, which keeps
// what it held, rather than taken as 0.
TEST(Record, ANumberTooLongToReadIsRefusedByEveryNumberField)
{
    TableDef table;
    table.fields = {decimalField("N:PRICE", 7, 2), longField("N:COUNT"), byteField("N:MODE"), realField("N:LATITUDE")};
    const Value tooLong[] = {Value("99999999999999999999"), Value(Decimal::invalid()), Value("-9223372036854775809")};
    for (int field = 0; field < int(table.fields.size()); ++field) {
        for (const Value &given : tooLong) {
            Record record(table);
            ASSERT_TRUE(record.set(field, Value(7)));
            EXPECT_FALSE(record.set(field, given)) << field << " " << given.toString().toStdString();
            EXPECT_EQ(record.value(field).toInteger(), 7) << field;
        }
    }
    Record record(table);
    EXPECT_TRUE(record.set(3, Value("999999999999999999"))); // a real holds what can be read
    EXPECT_EQ(record.value(3).toReal(), 1e18);
    EXPECT_EQ(valueRange(table.fields[3]), "-9223372036854775808 .. 9223372036854775807");
}

TEST(Record, LabelsAreCaseBlindAndCopiesAreIndependent)
{
    Record a(tunes());
    EXPECT_TRUE(a.set(u"TUN:TITLE", Value("Blue")));
    EXPECT_EQ(a.value(u"tun:title").toString(), "Blue");
    Record b = a;
    b.set(u"Tun:Title", Value("Red"));
    EXPECT_EQ(a.value(u"Tun:Title").toString(), "Blue");
    EXPECT_FALSE(a == b);
    b.set(u"Tun:Title", Value("Blue"));
    EXPECT_TRUE(a == b);
    // Text compares exactly: these are different entries though they compare equal as numbers.
    a.set(u"Tun:Code", Value("1.5"));
    b.set(u"Tun:Code", Value("1.50"));
    EXPECT_FALSE(a == b);
}

TEST(TableDef, RecordLayoutFollowsTheDeclaredWidths)
{
    // LONG 4, STRING(10) x2, STRING(4), DECIMAL(5,2) 3, DECIMAL(3,0) 2, DATE 4, BYTE 1, ...
    EXPECT_EQ(tunes().fieldPosition(4), 4 + 10 + 10 + 4);
    EXPECT_EQ(tunes().fieldPosition(6), 28 + 3 + 2);
    EXPECT_EQ(tunes().recordSize(), 28 + 3 + 2 + 4 + 1 + 255 + 20);
    EXPECT_EQ(tunes().fieldIndex(u"Artist"), 2);
    EXPECT_EQ(tunes().keyIndex(u"TUN:CODEKEY"), 2);
    EXPECT_EQ(tunes().primaryKeyIndex(), 0);
}

// A field or key named in the program that its table does not have stops the program where it
// is named, saying which: never a blank read (a zero added to a sum) or a write to nowhere.
TEST(TableDefDeathTest, AMisspeltNameStopsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Record tune(tunes());
    Record other(tunes());
    const TableDef copy = tunes(); // another table with the same labels
    EXPECT_DEATH(tunes().field(u"Tun:Titel"), "Tun:Titel is not a field of the table");
    EXPECT_DEATH(tunes().key(u"Tun:TitleKee"), "Tun:TitleKee is not a key of the table");
    EXPECT_DEATH(tune.value(u"Tun:Prise"), "Tun:Prise is not a field");
    EXPECT_DEATH(tune.set(u"Ven:Title", Value("x")), "Ven:Title is not a field");
    EXPECT_DEATH(tune.value(copy.field(u"Tun:Title")), "was given Tun:Title of");
    EXPECT_DEATH(tune.value(FieldId()), "was given no field");

    // A handle reads and writes the field it was found for, in any record of its table.
    const FieldId price = tunes().field(u"TUN:PRICE");
    EXPECT_TRUE(other.set(price, Value(3)));
    EXPECT_EQ(other.value(price).toDecimal().mantissa(), 300);
    EXPECT_EQ(other.value(u"Tun:Price").toDecimal().mantissa(), 300);
    EXPECT_EQ(price.def().name, "Tun:Price");
}

} // namespace
} // namespace gig::platform
