#pragma once

#include <QString>

#include <vector>

namespace gig::system {

// The kinds of quick-filter term a column can be turned into.
enum class QuickFilterKind { Equate, Instring, User, WildCard };

// The longest term, group of terms and whole filter the quick filter composes. Longer ones are
// refused rather than cut: a cut could split a quoted value and select other rows.
constexpr int kMaxFilterTerm = 1024;
constexpr int kMaxFilterGroup = 2048;
constexpr int kMaxFilterText = 4096;

// A column's type as its picture tells it: 1 date, 2 time, 3 number, 5 text or pattern,
// 4 anything else or no picture.
int quickFilterFieldType(const QString &picture);

// A value as the inside of a quoted literal of the filter language: trailing blanks cut, each
// apostrophe doubled, every other character (leading and inner blanks too) kept.
QString quoteFilterValue(const QString &value);

// What one term is made of.
struct QuickFilterTermInput {
    QuickFilterKind kind = QuickFilterKind::Equate;
    QString label;   // the field label the term tests (trailing blanks cut)
    QString picture; // the column's display picture (trailing blanks cut)
    int fieldType = 4;
    bool useSql = false;
    bool useUpper = false;
    // Equate and Instring: the row's value as text; User and WildCard: the typed text.
    QString value;
    // A User term typed as a range: low and high as numbers.
    bool range = false;
    QString low;
    QString high;
};

// The term, word for word as the filter language reads it, e.g. gig:Venue = 'Town Hall';
// empty when it would be longer than kMaxFilterTerm.
QString quickFilterTerm(const QuickFilterTermInput &input);

// One active term, with the group it belongs to (empty: none).
struct QuickFilterTermRow {
    QString term;
    QString group;
};

// The composed filter, or what was too long to compose.
struct ComposedQuickFilter {
    enum class Fault { None, GroupTooLong, FilterTooLong };
    QString text;
    Fault fault = Fault::None;
};

// Joins the active terms: the terms without a group in the order given, with " AND ", then each
// group's terms with " OR " in parentheses (A AND B AND (C OR D)); then a loaded filter X with
// AND or OR: "(A AND B) OR (X)", or X alone.
ComposedQuickFilter composeQuickFilter(const std::vector<QuickFilterTermRow> &active, const QString &loaded,
                                       bool loadedWithOr);

} // namespace gig::system
