/*
 * Checks the expression evaluator against expected results: operator precedence, the rule for
 * mixing text and numbers, the built-in functions, quick-filter terms over bound fields, name
 * scopes, and error messages. Some cases are evaluated at once with Expression::evaluate and a
 * resolver. Others are compiled once with Expression::compile while bound field lambdas read local
 * variables, so changing those variables changes the next evaluation without compiling again.
 * Failures are expected as text, both from EvalResult::errorText and from the out-parameter of
 * test() on a compiled expression. The scope test works on the shared BoundNames::current() and
 * clears its base scope at the end.
 */
#include "platform/expr/bound_names.h"
#include "platform/expr/expression.h"
#include "platform/expr/name_scope.h"

#include "platform/core/date.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace gig::platform;

namespace {

// One expression and its expected result as written by Value::toString, compared as std::string so
// expectations holding UTF-8 characters outside 16 bits compare byte for byte.
struct Case {
    const char *text;
    const char *expected; // the value as text
};

// Evaluates every case against the same resolver. The value check runs even when evaluation
// failed, so a failing case reports both its error text and the wrong value under its own text.
void expectValues(const std::vector<Case> &cases, const NameResolver &names)
{
    for (const Case &c : cases) {
        // fromUtf8 because the literals carry UTF-8 encoded characters, some beyond 16 bits.
        const EvalResult result = Expression::evaluate(QString::fromUtf8(c.text), names);
        EXPECT_TRUE(result.ok()) << c.text << ": " << result.errorText.toStdString();
        EXPECT_EQ(result.value.toString().toStdString(), c.expected) << c.text;
    }
}

} // namespace

TEST(Expression, OperatorsFollowPrecedenceAndAssociativity)
{
    // An empty scope: no case here names a field, so any name would fail as unknown.
    NameScope none;
    // Worked cases: "-2^2" is 4 because the minus applies to 2 before squaring, and "2^3^2" is
    // (2^3)^2 = 64, not 2^9 = 512. "-7%2" keeps the sign of the left operand, giving -1. "1+2 & 3"
    // adds first and then joins 3 and 3 as text into "33". "3 ~< 3" holds because "not less"
    // includes equal.
    expectValues({
        {"2+3*4", "14"},
        {"(2+3)*4", "20"},
        {"10-4-3", "3"},
        {"2*3^2", "18"},
        {"-2^2", "4"},        // unary minus binds tighter than ^
        {"2^3^2", "64"},      // ^ groups from the left
        {"2^-1", "0.5"},
        {"7%3", "1"},
        {"-7%2", "-1"},
        {"10-7%4", "7"},      // % binds as * and / do
        {"2+9%5*2", "10"},
        {"10/2", "5"},
        {"1/4", "0.25"},
        {"1/3", "0.333333333333333"},
        {"0.1+0.2", "0.3"},   // exact decimals
        {"1.10+2", "3.1"},
        {"1+2 & 3", "33"},    // & is looser than +
        {"'ab' & 'cd' = 'abcd'", "1"},
        {"1 < 2 AND 2 < 1", "0"},
        {"1 OR 0 AND 0", "1"}, // AND is tighter than OR
        {"1 OR 1 XOR 1", "0"}, // OR and XOR group from the left
        {"0 XOR 1", "1"},
        {"NOT 0", "1"},
        {"NOT 2 = 0", "1"},   // (NOT 2) = 0
        {"~(1 = 1)", "0"},
        {"3 NOT = 4", "1"},
        {"3 ~= 3", "0"},
        {"3 <> 4", "1"},
        {"3 =< 3", "1"},
        {"3 => 4", "0"},
        {"3 ~< 4", "0"},
        {"3 ~> 4", "1"},
        {"3 NOT > 4", "1"},
        {"3 ~< 3", "1"},      // a negated comparison holds for equal operands
        {"3 ~> 3", "1"},
        {"3 NOT < 3", "1"},
        {"3 NOT >= 3", "0"},
        {"4 >= 4 and 4 <= 3", "0"},
        {"+'12'", "12"},
        {"1 < 2 < 3", "1"},   // (1 < 2) < 3
    }, none);
}

TEST(Expression, StringsAndNumbersFollowTheValueRule)
{
    NameScope none;
    // '10' > '9' compares 10 with 9 as numbers because both sides look numeric, while '10' > '9x'
    // falls back to text, where '1' sorts before '9'. Text that is no number counts as 0 in
    // arithmetic, so 'abc' + 1 gives 1. Doubled quotes inside a literal stand for one quote.
    expectValues({
        {"'12.50' = 12.5", "1"},
        {"'abc  ' = 'abc'", "1"},   // trailing blanks do not count
        {"'  abc' = 'abc'", "0"},   // leading blanks do
        {"'' = 0", "0"},
        {"'x' > '5'", "1"},
        {"'10' > '9'", "1"},        // both numeric-looking: compared as numbers
        {"'10' > '9x'", "0"},       // otherwise as text
        {"'Abc' = 'abc'", "0"},     // case counts in values
        {"'abc' + 1", "1"},         // text that is no number counts as 0
        {"'2.5' * 2", "5"},
        {"'O''Neil'", "O'Neil"},
        {"''''", "'"},
        {"'a' AND 1", "1"},         // non-blank text is true
        {"'  ' OR 0", "0"},
        {"'0' OR 0", "0"},          // numeric-looking text is true when not zero
    }, none);
}

TEST(Expression, FunctionsGiveTheirResults)
{
    NameScope names;
    names.bindField("gig:Venue", [] { return Value("Town Hall"); });
    // fromScaled(123450, 2) is 1234.50, which the @n$10.2 picture renders as $1,234.50 and
    // DEFORMAT turns back into 1234.5.
    names.bindField("gig:Fee", [] { return Value(Decimal::fromScaled(123450, 2)); });
    names.bindField("gig:Date", [] { return Value(dateSerial(2026, 12, 14)); });
    // Worked cases: SUB with a negative start counts from the end, so -2 gives "ef", and a length
    // past the end stops there. INSTRING with step 3 tries only places 1, 4 and 7 and reports
    // which try matched: DEF starts at 4, the second try, giving 2, while EFG starts at 5, which
    // is never tried, giving 0. ROUND(17, 5) gives 15, the nearest multiple of 5. ROUND(-2.5, 1)
    // goes away from zero to -3. CENTER('ab', 5) puts the odd blank on the right.
    expectValues({
        {"UPPER('aBc')", "ABC"},
        {"lower('aBc')", "abc"},
        {"CLIP('ab  ') & '|'", "ab|"},
        {"LEFT('  ab') & '|'", "ab  |"},
        {"LEFT('  ab', 3) & '|'", "ab |"},
        {"RIGHT('ab  ') & '|'", "  ab|"},
        {"RIGHT('ab', 4) & '|'", "  ab|"},
        {"CENTER(' ab  ', 6) & '|'", "  ab  |"},
        {"CENTER('ab', 5) & '|'", " ab  |"},
        {"LEFT('a\U0001F3B8', 2) & '|'", "a |"},         // a character goes whole or not at all
        {"RIGHT('a\U0001F3B8b', 2) & '|'", " a|"},
        {"CENTER('\U0001F3B8\U0001F3B8', 3) & '|'", "\U0001F3B8 |"},
        {"SUB('abcdef', 2, 3)", "bcd"},
        {"SUB('abcdef', -2, 2)", "ef"},
        {"SUB('abcdef', 5, 9)", "ef"},
        {"SUB('abcdef', 9, 1)", ""},
        {"SUB(gig:Venue, LEN(gig:Venue), 1)", "l"}, // the last character
        {"SUB('abcdef', -9223372036854775807, 3)", ""},
        {"INSTRING('Hall', gig:Venue, 1, 1)", "6"},
        {"INSTRING('hall', gig:Venue, 1, 1)", "0"},
        {"INSTRING('Hall', gig:Venue)", "6"},
        {"INSTRING('o', gig:Venue, 1, 3)", "0"},
        {"INSTRING('DEF', 'ABCDEFGHI', 3, 1)", "2"},   // counted in steps
        {"INSTRING('EFG', 'ABCDEFGHI', 3, 1)", "0"},   // only every third place is tried
        {"INSTRING('', 'abc', 1, 1)", "0"},
        {"INSTRING('a', 'abc', 9223372036854775807, 1)", "1"},
        {"INSTRING('c', 'abc', 2, -9223372036854775807)", "2"},
        {"MATCH(gig:Venue, 'Town*', 1)", "1"},
        {"MATCH(gig:Venue, '*H?ll', 1)", "1"},
        {"MATCH(gig:Venue, 'town*', 1)", "0"},
        {"MATCH(gig:Venue, 'Town', 1)", "0"},
        {"MATCH('Town Hall  ', 'Town Hall', 1)", "1"},
        {"MATCH('abc', 'a*b*c*d', 1)", "0"},
        {"MATCH('', '*')", "1"},
        {"INRANGE(5, 1, 5)", "1"},
        {"INRANGE(gig:Fee, 1000, 1234.49)", "0"},
        {"INRANGE('b', 'a', 'c')", "1"},
        {"FORMAT(gig:Fee, '@n$10.2')", "$1,234.50"},
        {"FORMAT(gig:Date, '@d17')", "12/14/2026"},
        {"DEFORMAT('$1,234.50', '@n$10.2')", "1234.5"},
        {"DEFORMAT('12/14/2026', '@d17') = gig:Date", "1"},
        {"INT(-7.9)", "-7"},
        {"INT('12.5')", "12"},
        {"ROUND(2.345, .01)", "2.35"},
        {"ROUND(-2.5, 1)", "-3"},
        {"ROUND(17, 5)", "15"},
        {"ABS(-3.5)", "3.5"},
        {"ABS(4)", "4"},
        {"LEN('abc')", "3"},
        {"LEN(gig:Venue)", "9"},
        {"NUMERIC(' -3.5 ')", "1"},
        {"NUMERIC('3x')", "0"},
        {"TODAY() > 0 AND CLOCK() > 0", "1"},
    }, names);
}

// The terms the quick filter writes, word for word, over a venue, a date and a fee column.
TEST(Expression, QuickFilterTermsSelectTheRightRecords)
{
    // The bound lambdas read these locals by reference, so each term is compiled once and sees
    // whatever values are set just before it is evaluated.
    QString venue;
    qint64 date = 0;
    Decimal fee;
    NameScope names;
    names.bindField("gig:Venue", [&] { return Value(venue); });
    names.bindField("gig:Date", [&] { return Value(date); });
    names.bindField("gig:Fee", [&] { return Value(fee); });
    const qint64 day = dateSerial(2026, 12, 14);
    // The day serial as digits, spliced into terms the way a date literal is written. Pictures
    // such as @d17 appear unquoted inside FORMAT, as the filter writes them.
    const QString dayText = QString::number(day);

    // One filter term with the record it runs against. feeCents becomes gig:Fee at scale 2, so
    // 123450 is 1234.50.
    struct Term {
        QString text;
        QString venue;
        qint64 date;
        qint64 feeCents;
        bool expected;
    };
    // In the last term AND binds tighter than OR. It reads (venue matches AND fee 5.00 lies in
    // 1..2) OR the date equals day. The fee is out of range, but the date matches, so the whole
    // term is true.
    const std::vector<Term> terms = {
        {"gig:Venue = 'Town Hall'", "Town Hall", day, 0, true},
        {"gig:Venue = 'Town Hall'", "Town Hall Annex", day, 0, false},
        {"gig:Venue = 'O''Neil''s'", "O'Neil's", day, 0, true},
        {"gig:Venue = '  Hall'", "  Hall", day, 0, true},
        {"gig:Venue = '  Hall'", "Hall", day, 0, false},
        {"UPPER(gig:Venue) = UPPER('town hall')", "Town Hall", day, 0, true},
        {"INSTRING('Hall', gig:Venue, 1, 1)", "Town Hall", day, 0, true},
        {"INSTRING('Hall', gig:Venue, 1, 1)", "Town Square", day, 0, false},
        {"INSTRING(UPPER('hall'), UPPER(gig:Venue), 1, 1)", "Town Hall", day, 0, true},
        {"FORMAT('" + dayText + "',@d17) = FORMAT(gig:Date,@d17)", "x", day, 0, true},
        {"FORMAT('" + dayText + "',@d17) = FORMAT(gig:Date,@d17)", "x", day + 1, 0, false},
        {"INSTRING('1,234', FORMAT(gig:Fee,@n$10.2), 1, 1)", "x", day, 123450, true},
        {"INSTRING('/2026', FORMAT(gig:Date,@d17), 1, 1)", "x", day, 0, true},
        {"INSTRING('/2025', FORMAT(gig:Date,@d17), 1, 1)", "x", day, 0, false},
        {"INSTRING(UPPER('town'), UPPER(FORMAT(gig:Venue,@s40)), 1, 1)", "Town Hall", day, 0, true},
        {"INRANGE(gig:Fee,1000,1500)", "x", day, 123450, true},
        {"INRANGE(gig:Fee,1000,1200.5)", "x", day, 123450, false},
        {"MATCH(FORMAT(gig:Venue,@s40),'T*H?ll', 1)", "Town Hall", day, 0, true},
        {"MATCH(FORMAT(gig:Date,@d17),'12/*/2026', 1)", "x", day, 0, true},
        {"MATCH(gig:Venue,'*Hall', 1)", "Town Hall", day, 0, true},
        {"MATCH(UPPER(gig:Venue), UPPER('*hall'), 1)", "Town Hall", day, 0, true},
        {"MATCH(UPPER(FORMAT(gig:Fee,@n$10.2)),UPPER('$1,2*'), 1)", "x", day, 123450, true},
        {"gig:Venue = 'Town Hall' AND INRANGE(gig:Fee,1,2) OR(gig:Date = " + dayText + ")", "Town Hall",
         day, 500, true},
    };
    for (const Term &term : terms) {
        // Names are resolved here, once per term. ASSERT ends the test at the first term that
        // fails to compile, since evaluating an invalid expression shows nothing more.
        const Expression filter = Expression::compile(term.text, names);
        ASSERT_TRUE(filter.isValid()) << term.text.toStdString() << ": " << filter.errorText().toStdString();
        // Set only after compiling and before evaluating, because the lambdas read these values at
        // evaluation time.
        venue = term.venue;
        date = term.date;
        fee = Decimal::fromScaled(term.feeCents, 2);
        const EvalResult result = filter.evaluate();
        EXPECT_TRUE(result.ok()) << term.text.toStdString() << ": " << result.errorText.toStdString();
        EXPECT_EQ(result.isTrue(), term.expected) << term.text.toStdString();
        // test() is checked beside evaluate().isTrue() so the two ways of asking for a yes or no
        // must agree.
        EXPECT_EQ(filter.test(), term.expected) << term.text.toStdString();
    }
}

TEST(Expression, CompiledOnceSeesTheCurrentValueOfAField)
{
    qint64 current = 1;
    NameScope names;
    // Bound as "Son:Bpm" but written "SON:BPM" in the expression, so names are found regardless of
    // case.
    names.bindField("Son:Bpm", [&] { return Value(current); });
    const Expression expression = Expression::compile("SON:BPM * 2", names);
    ASSERT_TRUE(expression.isValid());
    EXPECT_EQ(expression.evaluate().value.toInteger(), 2);
    // The compiled expression re-reads the field on each evaluation: 21 * 2 gives 42 without
    // compiling again.
    current = 21;
    EXPECT_EQ(expression.evaluate().value.toInteger(), 42);
}

TEST(Expression, ScopesOpenShadowAndClose)
{
    // A shared, process-wide set of scopes. The test clears the base scope at the end so its
    // binding does not reach other tests.
    BoundNames &names = BoundNames::current();
    names.baseScope().bindField("gig:Venue", [] { return Value("base"); });
    // Opening a scope makes it the current one, which the next line checks.
    NameScope &report = names.openScope();
    EXPECT_EQ(&names.scope(), &report);
    // Bound in upper case in the inner scope, this shadows the base scope's gig:Venue for lookups
    // written in any case.
    report.bindField("GIG:VENUE", [] { return Value("report"); });
    // Takes 0 to 1 arguments. With none it gives 7, otherwise the length of its text, so
    // inputuser() + INPUTUSER('abc') is 7 + 3 = 10.
    report.bindFunction("InputUser", 0, 1, [](const std::vector<Value> &args) {
        return Value(qint64(args.empty() ? 7 : args[0].toString().size()));
    });
    EXPECT_EQ(Expression::evaluate("gig:venue").value.toString(), "report");
    EXPECT_EQ(Expression::evaluate("inputuser() + INPUTUSER('abc')").value.toInteger(), 10);
    // The arity error is built from the name as bound and the bounds 0 and 1.
    EXPECT_EQ(Expression::evaluate("InputUser(1, 2)").errorText, "InputUser takes 0 to 1 arguments");

    // A compiled expression keeps what it resolved, even after its scope is gone.
    const Expression kept = Expression::compile("InputUser() & gig:Venue");
    // Closing the report scope brings the base binding back for new lookups. kept still gives
    // "7report" from the bindings it resolved when compiled.
    names.closeScope();
    EXPECT_EQ(kept.evaluate().value.toString(), "7report");
    EXPECT_EQ(Expression::evaluate("gig:Venue").value.toString(), "base");
    EXPECT_FALSE(Expression::evaluate("InputUser()").ok());

    // Closing with only the base scope open leaves the base scope in place.
    names.closeScope(); // the base scope stays
    EXPECT_EQ(Expression::evaluate("gig:Venue").value.toString(), "base");
    // Clears the binding made on the shared base scope so it does not carry over to later tests in
    // the same process.
    names.baseScope().clear();
}

TEST(Expression, ErrorsComeBackAsText)
{
    NameScope names;
    names.bindField("gig:Venue", [] { return Value("x"); });
    // A lambda that throws: its exception message becomes the error text, as the expected "The
    // record is not read" shows.
    names.bindField("gig:Broken", []() -> Value { throw std::runtime_error("The record is not read"); });
    names.bindFunction("InputDate", 1, 1, [](const std::vector<Value> &) -> Value {
        throw std::runtime_error("Cancelled by the user");
    });
    // 100 opening parentheses around 1, which the evaluator must reject with the nesting message.
    const QString deep = QString(100, u'(') + "1" + QString(100, u')');
    QString longChain = "1";
    // 301 ones joined by 300 plus signs, which the evaluator must reject with the length message.
    for (int i = 0; i < 300; ++i)
        longChain += "+1";
    // Positions count characters from 1: in "UPPER('a'" the '(' is the sixth, and in "1 2" the
    // second number is the third.
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "The expression is empty"},
        {"1 +", "Unexpected end of the expression"},
        {"(1 + 2", "Missing ')' for the '(' at position 1"},
        {"UPPER('a'", "Missing ')' for the '(' at position 6"},
        {"1 2", "Unexpected '2' at position 3"},
        {"'abc", "Missing closing quote of the text starting at position 1"},
        {"1 $ 2", "Unexpected character '$' at position 3"},
        {"12abc", "Invalid number at position 1"},
        {"99999999999999999999999", "Number too large at position 1"},
        {"gig:Venues = 'x'", "Unknown name gig:Venues at position 1"},
        {"FROB(1)", "Unknown function FROB at position 1"},
        {"FORMAT(1)", "FORMAT takes 2 arguments"},
        {"TODAY(1)", "TODAY takes no arguments"},
        {"INSTRING('a')", "INSTRING takes 2 to 4 arguments"},
        {"1/0", "Division by zero"},
        {"5 % (2 - 2)", "Division by zero"},
        {"ROUND(1, 0)", "ROUND: the step must not be 0"},
        {"ROUND(9223372036854775807, 0.5)", "Number too large"},
        {"INSTRING('a', 'abc', 0, 1)", "INSTRING: the step must be 1 or more"},
        {"MATCH('a', 'a', 2)", "MATCH: mode 2 is not supported"},
        {"LEFT('a', 100000000)", "LEFT: length 100000000 is out of range"},
        {"9223372036854775807 * 9223372036854775807 * 10", "Number too large"},
        {"(-8) ^ 0.5", "The power has no real result"},
        {"gig:Broken = 1", "The record is not read"},
        {"InputDate('Start date')", "Cancelled by the user"},
        {deep, "The expression is too deeply nested"},
        {longChain, "The expression is too long"},
    };
    for (const auto &[text, error] : cases) {
        const EvalResult result = Expression::evaluate(text, names);
        EXPECT_FALSE(result.ok()) << text.toStdString();
        // A failed result is never true, so a broken filter selects nothing.
        EXPECT_FALSE(result.isTrue()) << text.toStdString();
        EXPECT_EQ(result.errorText.toStdString(), error.toStdString()) << text.toStdString();
        QString testError;
        // test() on a compiled expression gives false and fills the same error text, whether
        // compiling or evaluating failed.
        EXPECT_FALSE(Expression::compile(text, names).test(&testError)) << text.toStdString();
        EXPECT_EQ(testError.toStdString(), error.toStdString()) << text.toStdString();
    }
}
