#pragma once

#include <utility>
#include <vector>

namespace gig::system {

// One language row of the mass update: the window texts as (English, replacement) pairs, an
// empty replacement leaving the English text; the builder's operators and functions as
// (text inserted, description) pairs.
struct MassUpdateLanguage {
    using Pairs = std::vector<std::pair<const char *, const char *>>;
    const char *name;
    Pairs texts;
    Pairs operators;
    Pairs functions;
};

// The seven rows in order: Default, Danish, Norwegian, PortBrazil, French, Spanish, German.
const std::vector<MassUpdateLanguage> &massUpdateLanguages();

} // namespace gig::system
