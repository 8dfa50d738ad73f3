// Evaluates a compiled ten-node filter over a million in-memory records and prints the time per
// record. The goal is under 150 ns per record.
#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/expr/expression.h"
#include "platform/expr/name_scope.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace gig::platform;

namespace {

// One record held in memory; the filter never sees it directly, only through the field lambdas
// bound below.
struct Record {
    QString venue;
    Decimal fee;
    qint64 date;
};

} // namespace

int main()
{
    constexpr int Records = 1000000;
    const QString venues[] = {"Town Hall", "Blue Note", "Riverside Pub", "Grand Hotel", "O'Neil's"};
    std::vector<Record> records;
    records.reserve(Records);
    const qint64 firstDay = dateSerial(2020, 1, 1);
    // Each field cycles on its own period: venues repeat every 5 records, fee scales every 90,000
    // and dates every 2,500 days from the first, so record 90,005 has the same fee as record 5.
    for (int i = 0; i < Records; ++i)
        records.push_back({venues[i % 5], Decimal::fromScaled(qint64(i % 90000) * 7, 2), firstDay + i % 2500});

    // Shared cursor that every bound lambda reads through; the timing loop moves it, so each
    // test() sees the next record without copying it.
    std::size_t current = 0;
    NameScope names;
    // The lambdas capture records and current by reference, so both must outlive every call to
    // filter.test().
    names.bindField("gig:Venue", [&] { return Value(records[current].venue); });
    names.bindField("gig:Fee", [&] { return Value(records[current].fee); });
    names.bindField("gig:Date", [&] { return Value(records[current].date); });

    // AND of three comparisons: 1 + 3 + 3 names + 3 literals = 10 nodes.
    const QString text = QStringLiteral("gig:Fee > 100 AND gig:Date >= %1 AND gig:Venue = 'Town Hall'")
                             .arg(dateSerial(2021, 6, 1));
    const Expression filter = Expression::compile(text, names);
    if (!filter.isValid()) {
        std::printf("filter does not compile: %s\n", qPrintable(filter.errorText()));
        return 1;
    }

    int passed = 0;
    const auto start = std::chrono::steady_clock::now();
    // Adding each result to passed gives the loop an output that is printed, so the evaluations
    // are not dead work.
    for (current = 0; current < records.size(); ++current)
        passed += filter.test();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Average over all records: for example, 120 ms in total over a million records gives 120 ns
    // per record.
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / Records;
    std::printf("filter: %s\nrecords: %d, passed: %d\n%.1f ns per record (goal: under 150)\n",
                qPrintable(text), Records, passed, ns);
    return 0;
}
