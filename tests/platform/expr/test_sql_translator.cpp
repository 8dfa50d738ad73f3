/*
 * Checks that filters translated to SQL by SqlTranslator select the same rows from a SQLite table
 * as evaluating the compiled expression row by row. A fixture builds a gigdates table of eleven
 * rows, installs the functions from sql_functions.h, and binds gig: fields to lambdas that read
 * the row m_row points at. column maps each field name to a SqlColumn, and translate turns an
 * expression into a WHERE clause with parameters and a complete flag. rowsThroughSql runs that
 * clause and tests again in memory the rows of an incomplete translation, and its ids are compared
 * with rowsInMemory. A separate test checks the two collations against compareText.
 */
#include "platform/expr/expression.h"
#include "platform/expr/name_scope.h"
#include "platform/expr/sql_functions.h"
#include "platform/expr/sql_translator.h"

#include "platform/core/date.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

using namespace gig::platform;

namespace {

// One table row. feeCents holds the fee in cents as the Fee column stores it, and date holds a day
// serial.
struct Row {
    qint64 id;
    QString venue;
    qint64 feeCents;
    qint64 date;
    double rating;
};

// The reference day. Other rows' dates are offsets from it.
const qint64 Day = dateSerial(2026, 12, 14);

// Ids run 1 to 11 in vector order, which rowsThroughSql relies on to find a row as rows[id - 1].
// The rows cover edge cases: an empty venue, a negative fee, numeric-looking venues "1999" and
// "01999", a lower-case twin of "Town Hall", leading blanks, and a character beyond 16 bits.
const std::vector<Row> rows = {
    {1, "Town Hall", 123450, Day, 4.5},
    {2, "Town Hall Annex", 50000, Day + 1, 3.0},
    {3, "O'Neil's", 0, 0, 0.0},
    {4, "", -2500, Day - 30, 1.5},
    {5, "1999", 199900, Day, 2.0},
    {6, "01999", 1999, Day, 2.5},
    {7, "town hall", 100, Day + 365, 5.0},
    {8, QString::fromUtf8("Café [B]"), 12345, Day, 0.5},
    {9, "  Hall", 99, Day, 1.0},
    {10, "12.5", 1250, Day - 1, 12.5},
    {11, QString::fromUtf8("\U0001F600x"), 700, Day + 2, 3.5}, // a character beyond 16 bits
};

// A gigdates table as the data layer stores it: text without trailing blanks, the fee as
// cents, the date as a day serial.
class SqlTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open("GIGDATES.db", &m_db), SQLITE_OK);
        // Must come before the index below, which uses the gig_nocase collation; that collation
        // has to be registered when the index is created.
        ASSERT_EQ(installSqlFunctions(m_db), SQLITE_OK);
        exec("CREATE TABLE gigdates (ID INTEGER PRIMARY KEY, Venue TEXT, Fee INTEGER, Date INTEGER, Rating REAL)");
        exec("CREATE INDEX venue_key ON gigdates (Venue COLLATE gig_nocase)");
        // One transaction around all the inserts, committed after the loop.
        exec("BEGIN");
        sqlite3_stmt *insert = nullptr;
        // Prepared once, then bound, stepped and reset for each row.
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT INTO gigdates VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr), SQLITE_OK);
        for (const Row &row : rows) {
            const QByteArray venue = row.venue.toUtf8();
            sqlite3_bind_int64(insert, 1, row.id);
            // SQLITE_TRANSIENT makes SQLite copy the text, because venue is a local QByteArray
            // destroyed at the end of each pass.
            sqlite3_bind_text(insert, 2, venue.constData(), int(venue.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, row.feeCents);
            sqlite3_bind_int64(insert, 4, row.date);
            sqlite3_bind_double(insert, 5, row.rating);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");

        // Every field reads m_row, which stays null until rowsInMemory or rowsThroughSql points it
        // at a row, so no field may be evaluated before then.
        m_names.bindField("gig:ID", [this] { return Value(m_row->id); });
        m_names.bindField("gig:Venue", [this] { return Value(m_row->venue); });
        // The fee becomes a Decimal at scale 2 from the stored cents, the same scale that column
        // gives for Fee.
        m_names.bindField("gig:Fee", [this] { return Value(Decimal::fromScaled(m_row->feeCents, 2)); });
        m_names.bindField("gig:Date", [this] { return Value(m_row->date); });
        m_names.bindField("gig:Rating", [this] { return Value(m_row->rating); });
        // InputDate always gives Day, so filters using it evaluate in memory.
        // SelectsTheSameRowsAsEvaluating expects such a filter not to translate whole.
        m_names.bindFunction("InputDate", 1, 1, [](const std::vector<Value> &) { return Value(Day); });
    }

    void TearDown() override { sqlite3_close(m_db); }

    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    // Maps a field name to its SQL column, or to nullopt when the name is no column. The trailing
    // comments give each field's declared type; Fee's scale 2 matches its storage in cents.
    static std::optional<SqlColumn> column(const QString &name)
    {
        // Upper-cased so that gig:venue and GIG:VENUE find the same column, as names do in the
        // evaluator.
        const QString field = upper(name);
        if (field == "GIG:VENUE")
            return SqlColumn{"Venue", SqlColumn::Type::Text, 0, 20}; // STRING(20)
        if (field == "GIG:FEE")
            return SqlColumn{"Fee", SqlColumn::Type::Decimal, 2, 9999999}; // DECIMAL(7,2)
        if (field == "GIG:DATE")
            return SqlColumn{"Date", SqlColumn::Type::Integer, 0, qint64(1) << 31}; // LONG
        if (field == "GIG:ID")
            return SqlColumn{"ID", SqlColumn::Type::Integer, 0, qint64(1) << 31};
        if (field == "GIG:RATING")
            return SqlColumn{"Rating", SqlColumn::Type::Real, 0};
        return std::nullopt;
    }

    // Tests every row in memory by pointing m_row at it. A row whose evaluation fails counts as
    // not selected, because test() is then false.
    std::set<qint64> rowsInMemory(const Expression &filter)
    {
        std::set<qint64> ids;
        for (const Row &row : rows) {
            m_row = &row;
            if (filter.test())
                ids.insert(row.id);
        }
        return ids;
    }

    // What a view does: SQLite selects, and rows of an incomplete translation are tested again.
    std::set<qint64> rowsThroughSql(const Expression &filter, const SqlFilter &sql)
    {
        std::set<qint64> ids;
        // With an empty where the whole table comes back, and every row is then left to the
        // in-memory test.
        const QByteArray select = ("SELECT ID FROM gigdates" + (sql.where.isEmpty() ? QString() : " WHERE " + sql.where)).toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, select.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << select.constData() << ": " << sqlite3_errmsg(m_db);
            return ids;
        }
        // bind attaches sql.parameters to the placeholders in order. The count check below
        // requires every placeholder to have exactly one value.
        EXPECT_EQ(sql.bind(statement), SQLITE_OK);
        EXPECT_EQ(sqlite3_bind_parameter_count(statement), int(sql.parameters.size())) << select.constData();
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(statement, 0);
            // id - 1 relies on the table ids 1 to 11 matching the positions in rows.
            m_row = &rows[std::size_t(id - 1)];
            // A complete translation decides alone. Otherwise the in-memory test decides among the
            // rows SQLite returned, so SQL may return extra rows but must not drop any row the
            // filter selects.
            if (sql.complete || filter.test())
                ids.insert(id);
        }
        sqlite3_finalize(statement);
        return ids;
    }

    sqlite3 *m_db = nullptr;
    NameScope m_names;
    // Points into the global rows vector, which lives for the whole program.
    const Row *m_row = nullptr;
};

} // namespace

// The collations order every pair of texts as the evaluator compares them: by UTF-16 code unit,
// trailing blanks ignored, case folded for the case-blind one; among them texts that share their
// start up to the middle of a character.
TEST_F(SqlTranslation, CollationsOrderTextAsTheEvaluatorCompares)
{
    // Pairs that test the rules: trailing blanks, case pairs, accented letters, and characters
    // beyond 16 bits against U+E000 and U+FFFD. In UTF-16 a surrogate sorts before U+E000, but by
    // code point it sorts after, so code point order would differ.
    const QStringList texts{"", " ", "a", "A", "a  ", "ab", "aB", "abc", "song \"12\"", "Song \"120\"",
                            QString::fromUtf8("é"), QString::fromUtf8("É"), QString::fromUtf8("è"),
                            QString::fromUtf8("Café"), "cafe", QString::fromUtf8("CAFÉ "), QString::fromUtf8("ÿ"),
                            QString::fromUtf8("Ÿ"), QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001F601"),
                            QString(QChar(0xE000)), QString(QChar(0xFFFD)), QString::fromUtf8("x\U0001F600")};
    sqlite3_stmt *compare = nullptr;
    // (a > b) - (a < b) gives -1, 0 or 1 under each collation, one column each, to match
    // compareText exactly.
    const QByteArray sql = QByteArray("SELECT (?1 > ?2 COLLATE ") + TextCollation + ") - (?1 < ?2 COLLATE " + TextCollation
                           + "), (?1 > ?2 COLLATE " + CaseBlindCollation + ") - (?1 < ?2 COLLATE " + CaseBlindCollation + ")";
    ASSERT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &compare, nullptr), SQLITE_OK);
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const QByteArray x = a.toUtf8();
            const QByteArray y = b.toUtf8();
            // SQLITE_STATIC means SQLite does not copy the text, so x and y must live until step
            // and reset are done, which they do within this pass.
            sqlite3_bind_text(compare, 1, x.constData(), int(x.size()), SQLITE_STATIC);
            sqlite3_bind_text(compare, 2, y.constData(), int(y.size()), SQLITE_STATIC);
            ASSERT_EQ(sqlite3_step(compare), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(compare, 0), compareText(a, b, Qt::CaseSensitive)) << x.constData() << " " << y.constData();
            EXPECT_EQ(sqlite3_column_int(compare, 1), compareText(a, b, Qt::CaseInsensitive)) << x.constData() << " " << y.constData();
            sqlite3_reset(compare);
        }
    }
    sqlite3_finalize(compare);
}

TEST_F(SqlTranslation, SelectsTheSameRowsAsEvaluating)
{
    const QString day = QString::number(Day);
    // complete is whether the whole filter translated. For example, on row 11 INSTRING finds 'x'
    // at 3 by UTF-16 code units, while SQLite, counting characters, would say 2. So "= 2" must
    // stay for the in-memory test.
    const struct {
        QString text;
        bool complete; // translated whole
    } filters[] = {
        {"gig:Venue = 'Town Hall'", true},
        {"gig:Venue = 'O''Neil''s'", true},
        {"gig:Venue = '  Hall'", true},
        {"gig:Venue = 'Town Hall   '", true},
        {"gig:Venue = ''", true},
        {"gig:Venue < 'Town'", true},
        {"gig:Venue < '\uFF21'", true}, // ordered by UTF-16 code unit: a surrogate comes first
        {"gig:Venue >= '\uFF21'", true},
        {"'Town' <= gig:Venue", true},
        {"gig:Venue = '1999.0'", true},  // numeric-looking: 1999 and 01999 both match
        {"gig:Venue > 500", true},
        {"gig:Venue = 12.5", true},
        {"gig:Venue <> gig:Date", true},
        {"UPPER(gig:Venue) = UPPER('town hall')", true},
        {"UPPER(gig:Venue) = 'CAFÉ [B]'", true},
        {"LOWER(gig:Venue) = 'café [b]'", true},
        {"CLIP(gig:Venue) = 'Town Hall'", true},
        {"INSTRING('Hall', gig:Venue, 1, 1)", true},
        {"INSTRING(UPPER('hall'), UPPER(gig:Venue), 1, 1)", true},
        {"INSTRING('', gig:Venue, 1, 1)", true},
        {"INSTRING('x', gig:Venue, 1, 1)", true},
        {"INSTRING('x', gig:Venue, 1, 1) > 0", true},
        {"INSTRING('x', gig:Venue, 1, 1) = 2", false}, // places are counted in UTF-16 code units
        {"INSTRING('x', gig:Venue, 1, 1) + 0 = 3", false},
        {"INSTRING('9', gig:ID & gig:Venue, 1, 1)", true},
        {"INSTRING('all', gig:Venue, 1, 8)", false},
        {"INSTRING(' ', FORMAT(gig:Venue,@s5), 1, 1)", false}, // a cut: SQLite counts characters
        {"INSTRING('x', FORMAT(gig:Venue,@s2), 1, 1)", false},
        {"FORMAT(gig:Venue,@s1) = '\U0001F600'", false},
        {"INSTRING('t', FORMAT(gig:Venue,@s40), 1, 1)", true},
        {"INSTRING(UPPER('t'), UPPER(FORMAT(gig:Venue,@s40)), 1, 1)", true},
        {"INSTRING('12', FORMAT(gig:Fee,@n$10.2), 1, 1)", false},
        {"MATCH(FORMAT(gig:Venue,@s40),'T*H?ll', 1)", true},
        {"MATCH(FORMAT(gig:Venue,@s5),'Town', 1)", false},
        {"FORMAT(gig:Venue,@s5) = 'Town'", false},
        {"MATCH(gig:Venue,'*[B]', 1)", true},
        {"MATCH(gig:Venue,'*', 1)", true},
        {"MATCH(gig:Venue,'?x', 1)", true}, // '?' is one UTF-16 code unit
        {"MATCH(gig:Venue,'??x', 1)", true},
        {"MATCH(UPPER(gig:Venue), UPPER('*hall'), 1)", true},
        {"MATCH(gig:Venue, gig:Venue, 1)", false},
        {"MATCH(FORMAT(gig:Date,@d17),'12/*/2026', 1)", false},
        {"FORMAT('" + day + "',@d17) = FORMAT(gig:Date,@d17)", false},
        {"INRANGE(gig:Fee,0,500)", true},
        {"INRANGE(gig:Fee,0,999.999)", true},
        {"INRANGE(gig:Date," + day + "," + QString::number(Day + 1) + ")", true},
        {"gig:Fee = 1234.5", true},
        {"gig:Fee > 19.985", true},
        {"gig:Fee = '1234.50'", true},
        {"gig:Fee = ''", false},
        {"gig:Date = 0", true},
        {"gig:Date = ''", true},
        {"gig:Date >= " + day + " AND gig:Fee > 100", true},
        {"gig:Fee + 1 > 2", true},
        {"gig:Fee * 2 >= 2469", true},
        {"-gig:Fee > 0", true},
        {"gig:ID + 9223372036854775800 > 0", false}, // SQLite would go on with a real where the
        {"gig:Date * 4000000000000000 > 0", false},  // evaluator stops with "Number too large"
        {"gig:Fee * 10000000000000000 > 0", false},
        {"gig:Fee * 100 > 0", true},
        {"gig:Fee / 2 > 1", false},
        {"gig:Rating > 2", true},
        {"gig:Rating >= 2.5", true},
        {"gig:Rating > gig:Fee", false},
        {"gig:Rating = gig:Venue", true},
        {"gig:Venue = 'Town Hall' OR gig:Fee > 1000", true},
        {"NOT (gig:Venue = 'abc') XOR gig:Date = 0", true},
        {"gig:Venue & 'x' = 'Town Hallx'", true},
        {"gig:ID & '' = '3'", true},
        {"gig:Venue = 'Town Hall' AND FORMAT(gig:Date,@d17) = '12/14/2026'", false},
        {"gig:Venue", false},
        {"1 = 1", true},
        {"0 = 1", true},
        {"LEN(gig:Venue) > 3", false},
        {"gig:Date < TODAY()", false},
        {"gig:Date = InputDate('Date')", false},
        {"gig:Venue <> '' AND gig:Fee > 1/0", false},
    };
    for (const auto &filter : filters) {
        const Expression compiled = Expression::compile(filter.text, m_names);
        ASSERT_TRUE(compiled.isValid()) << filter.text.toStdString() << ": " << compiled.errorText().toStdString();
        // Translates with column as the name-to-column map. Any name it cannot map keeps its term
        // out of SQL.
        const SqlFilter sql = SqlTranslator::translate(compiled, column);
        // Checked apart from the rows, so a term left out of SQL shows even when the selected rows
        // happen to agree.
        EXPECT_EQ(sql.complete, filter.complete) << filter.text.toStdString() << " -> " << sql.where.toStdString();
        EXPECT_EQ(rowsThroughSql(compiled, sql), rowsInMemory(compiled))
            << filter.text.toStdString() << " -> " << sql.where.toStdString();
    }
}

// A negated comparison keeps the rows where both sides are equal, in SQL as in memory.
TEST_F(SqlTranslation, NegatedComparisonsKeepEqualOperandsBothWays)
{
    // Worked case: "gig:Fee ~< 1234.5" keeps row 1 (exactly 1234.50) and row 5 (1999.00), every
    // fee that is not less. "~>" keeps all rows but 5, row 1 among them. "gig:Date ~= Day" drops
    // rows 1, 5, 6, 8 and 9, whose date is Day.
    const struct {
        QString text;
        std::set<qint64> ids;
    } filters[] = {
        {"gig:Fee ~< 1234.5", {1, 5}},
        {"gig:Fee ~> 1234.5", {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        {"gig:Venue NOT < 'Town Hall'", {1, 2, 7, 11}},
        {"gig:Date ~= " + QString::number(Day), {2, 3, 4, 7, 10, 11}},
    };
    for (const auto &filter : filters) {
        const Expression compiled = Expression::compile(filter.text, m_names);
        ASSERT_TRUE(compiled.isValid()) << filter.text.toStdString();
        const SqlFilter sql = SqlTranslator::translate(compiled, column);
        // Each of these must translate whole, so the SQL alone has to keep the equal operands.
        EXPECT_TRUE(sql.complete) << filter.text.toStdString();
        EXPECT_EQ(rowsThroughSql(compiled, sql), filter.ids) << filter.text.toStdString() << " -> " << sql.where.toStdString();
        EXPECT_EQ(rowsInMemory(compiled), filter.ids) << filter.text.toStdString();
    }
}

TEST_F(SqlTranslation, LiteralsAreParametersAndUntranslatableTermsStillNarrow)
{
    // The first literal holds a quote and SQL text, and the MATCH pattern starts with a quote.
    // Both must reach SQLite only as parameter values.
    const Expression compiled = Expression::compile(
        "gig:Venue = 'x''); DROP TABLE gigdates; --' OR MATCH(gig:Venue, 'O''*', 1)", m_names);
    const SqlFilter sql = SqlTranslator::translate(compiled, column);
    EXPECT_TRUE(sql.complete);
    EXPECT_FALSE(sql.where.contains("DROP")) << sql.where.toStdString();
    EXPECT_FALSE(sql.where.contains("O'")) << sql.where.toStdString();
    // Only row 3 matches: no venue equals the first literal, and MATCH with O'* matches only
    // "O'Neil's".
    EXPECT_EQ(rowsThroughSql(compiled, sql), (std::set<qint64>{3}));

    // The translatable term of an AND chain still narrows what SQLite returns.
    const Expression partly = Expression::compile("gig:Fee > 1000 AND LEN(gig:Venue) > 4", m_names);
    const SqlFilter narrowed = SqlTranslator::translate(partly, column);
    EXPECT_FALSE(narrowed.complete);
    EXPECT_EQ(narrowed.where.toStdString(), "(\"Fee\" > ?)");
    ASSERT_EQ(narrowed.parameters.size(), 1u);
    // 1000 becomes 100000 because the Fee column stores the fee in cents at scale 2.
    EXPECT_EQ(narrowed.parameters[0].toInteger(), 100000);

    // A name that is no column, or a filter that did not compile, leaves everything to memory.
    const SqlFilter unmapped = SqlTranslator::translate(Expression::compile("gig:Fee > 1", m_names),
                                                        [](const QString &) { return std::optional<SqlColumn>(); });
    EXPECT_FALSE(unmapped.complete);
    EXPECT_TRUE(unmapped.where.isEmpty());
    // An expression that did not compile is not translated: the where stays empty and complete is
    // false.
    const SqlFilter broken = SqlTranslator::translate(Expression::compile("gig:Fee >", m_names), column);
    EXPECT_FALSE(broken.complete);
    EXPECT_TRUE(broken.where.isEmpty());
}
