#include "browsetools/mass_update_languages.h"

namespace gig::system {

namespace {

// The window texts with no replacement: the English texts themselves.
const MassUpdateLanguage::Pairs kEnglishTexts{
    {"Mass update", ""}, {"Field", ""}, {"=", ""}, {"Expression", ""}, {"Before", ""}, {"After", ""},
    {"Condition", ""}, {"Label", ""}, {"Reset", ""}, {"Apply", ""}, {"Exit", ""}, {"Stored expressions", ""},
    {"Date", ""}, {"Load", ""}, {"Save", ""}, {"Save as:", ""}, {"Assign expression to", ""}, {"Fields", ""},
    {"Header", ""}, {"Operators", ""}, {"Operation", ""}, {"Functions and variables", ""},
    {"Functions and vars", ""}, {"Assign expression:", ""}, {"Condition:", ""}, {"Ok", ""}, {"Cancel", ""},
    {"Are you sure", ""}, {"Confirm mass update", ""},
};

const MassUpdateLanguage::Pairs kEnglishOperators{
    {"=", "Equals"}, {"+", "Add"}, {"-", "Subtract"}, {"*", "Multiplicate"}, {"/", "Divide"},
    {"%", "Modulus divide"}, {"&", "Concatinate string"},
};

const MassUpdateLanguage::Pairs kEnglishFunctions{
    {"Upper( Expression )", "Convert text to uppercase"},
    {"Lower( Expression )", "Convert text to lowercase"},
    {"Left ( Expression )", "Left justify text"},
    {"Center( Expression )", "Center text"},
    {"Clip( Expression )", "Remove empty spaces"},
    {"Right( Expression )", "Right justify text"},
    {"Format( Expression , Picture )", "Change the look of an expression"},
    {"DeFormat( Expression , Picture )", "Get actual value"},
    {"Clock()", "Return current time"},
    {"Today()", "Return current date"},
    {"Int( Expression )", "Give the integer value of an expression or field"},
    {"Sub(Field,Position,Length)", "Gives the part of a text"},
    {"Instring( Text , Field ,1,1)", "Search for text in field"},
};

} // namespace

const std::vector<MassUpdateLanguage> &massUpdateLanguages()
{
    static const std::vector<MassUpdateLanguage> rows{
        {"Default", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"Danish", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"Norwegian", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"PortBrazil", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"French", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"Spanish", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"German", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
    };
    return rows;
}

} // namespace gig::system
