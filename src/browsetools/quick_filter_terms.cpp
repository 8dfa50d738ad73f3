/*
 * Turns one column gesture into a term of the filter language, and joins the active terms into one
 * filter text. termText picks a template by the term's kind, the column's field type and the
 * useSql and useUpper flags. Every user value passes through quoteFilterValue, so it stays inside
 * its quoted literal. quickFilterTerm and composeQuickFilter keep the term, group and whole-filter
 * limits by returning an empty term or a fault rather than cutting the text.
 */
#include "browsetools/quick_filter_terms.h"

#include "platform/core/decimal.h"
#include "platform/core/text.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace gig::system {

namespace {

// A typed bound as plain number text.
QString numberText(const QString &typed)
{
    const platform::Decimal number = platform::Decimal::fromString(typed.trimmed());
    // An unreadable bound becomes "0", so INRANGE always receives number text, for example "abc"
    // as low gives INRANGE(L,0,high).
    return number.isValid() ? number.toString() : QStringLiteral("0");
}

QString termText(const QuickFilterTermInput &input)
{
    // The label and picture go in unquoted; only the value is quoted.
    const QString l = platform::clip(input.label);
    const QString p = platform::clip(input.picture);
    const QString v = quoteFilterValue(input.value);
    // Text columns (type 5) are matched directly; other types are first FORMATted through the
    // picture, so the match runs on the displayed text.
    const bool text = input.fieldType == 5;
    switch (input.kind) {
    case QuickFilterKind::Equate:
        if (input.useUpper && !input.useSql)
            return QStringLiteral("UPPER(%1) = UPPER('%2')").arg(l, v);
        return QStringLiteral("%1 = '%2'").arg(l, v);
    case QuickFilterKind::Instring:
        // For a date or time column, both the value and the field are formatted through the
        // picture and compared for equality, not containment.
        if (input.fieldType == 1 || input.fieldType == 2)
            return QStringLiteral("FORMAT('%1',%2) = FORMAT(%3,%2)").arg(v, p, l);
        if (input.useSql || !input.useUpper)
            return QStringLiteral("INSTRING('%1', %2, 1, 1)").arg(v, l);
        return QStringLiteral("INSTRING(UPPER('%1'), UPPER(%2), 1, 1)").arg(v, l);
    case QuickFilterKind::User:
        if (input.range)
            return QStringLiteral("INRANGE(%1,%2,%3)").arg(l, numberText(input.low), numberText(input.high));
        if (input.useSql)
            return QStringLiteral("INSTRING('%1', %2, 1, 1)").arg(v, l);
        if (input.useUpper && text)
            return QStringLiteral("INSTRING(UPPER('%1'), UPPER(%2), 1, 1)").arg(v, l);
        if (input.useUpper)
            return QStringLiteral("INSTRING(UPPER('%1'), UPPER(FORMAT(%2,%3)), 1, 1)").arg(v, l, p);
        return QStringLiteral("INSTRING('%1', FORMAT(%2,%3), 1, 1)").arg(v, l, p);
    case QuickFilterKind::WildCard:
        if (input.useSql)
            return QStringLiteral("MATCH(%1,'%2', 1)").arg(l, v);
        if (input.useUpper && text)
            return QStringLiteral("MATCH(UPPER(%1), UPPER('%2'), 1)").arg(l, v);
        if (input.useUpper)
            return QStringLiteral("MATCH(UPPER(FORMAT(%1,%2)),UPPER('%3'), 1)").arg(l, p, v);
        return QStringLiteral("MATCH(FORMAT(%1,%2),'%3', 1)").arg(l, p, v);
    }
    return {};
}

} // namespace

int quickFilterFieldType(const QString &picture)
{
    const QString upper = platform::clip(picture).toUpper();
    if (upper.size() < 2)
        return 4;
    // The second character of the trimmed, uppercased picture decides the type: "@d6" gives 'D',
    // so 1; "@n10.2" gives 'N', so 3; "@s20" gives 5.
    switch (upper.at(1).unicode()) {
    case u'D': return 1;
    case u'T': return 2;
    case u'N': return 3;
    case u'S':
    case u'P': return 5;
    default: return 4;
    }
}

QString quoteFilterValue(const QString &value)
{
    // For example "O'Brien  " becomes "O''Brien".
    return platform::clip(value).replace(u'\'', QStringLiteral("''"));
}

QString quickFilterTerm(const QuickFilterTermInput &input)
{
    const QString term = termText(input);
    // An over-long term yields an empty string rather than a truncated one.
    return term.size() > kMaxFilterTerm ? QString() : term;
}

ComposedQuickFilter composeQuickFilter(const std::vector<QuickFilterTermRow> &active, const QString &loaded,
                                       bool loadedWithOr)
{
    ComposedQuickFilter result;
    QStringList plain;
    // std::map orders the groups by name, so groups are appended alphabetically, whatever order
    // their columns were turned on; terms inside a group keep the given order.
    std::map<QString, QStringList> groups;
    for (const QuickFilterTermRow &row : active) {
        if (row.group.isEmpty())
            plain << platform::clip(row.term);
        else
            groups[row.group] << platform::clip(row.term);
    }
    QString filter = plain.join(QStringLiteral(" AND "));
    for (const auto &[name, terms] : groups) {
        const QString group = terms.join(QStringLiteral(" OR "));
        // Only each group's OR-joined text is held to kMaxFilterGroup; ungrouped terms meet only
        // the whole-filter limit.
        if (group.size() > kMaxFilterGroup) {
            result.fault = ComposedQuickFilter::Fault::GroupTooLong;
            return result;
        }
        // For example, plain terms A and B with group terms C and D give "A AND B AND (C OR D)";
        // with no plain terms, "(C OR D)".
        filter += filter.isEmpty() ? u'(' + group + u')' : QStringLiteral(" AND (") + group + u')';
    }
    const QString load = platform::clip(loaded);
    if (!load.isEmpty())
        filter = filter.isEmpty() ? load
                                  : u'(' + filter + QStringLiteral(") ")
                                        + (loadedWithOr ? QStringLiteral("OR") : QStringLiteral("AND")) + QStringLiteral(" (")
                                        + load + u')';
    // The limit is checked after the loaded filter is joined, so its text counts too.
    if (filter.size() > kMaxFilterText) {
        result.fault = ComposedQuickFilter::Fault::FilterTooLong;
        return result;
    }
    result.text = filter;
    return result;
}

} // namespace gig::system
