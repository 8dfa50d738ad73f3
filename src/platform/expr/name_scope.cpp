/*
 * Keeps bound fields and functions in hashes keyed by the upper-cased name, so binding and lookup
 * ignore case while each entry keeps its name as given.
 */
#include "platform/expr/name_scope.h"

#include "platform/core/text.h"

namespace gig::platform {

void NameScope::bindField(const QString &name, std::function<Value()> getter)
{
    // insert replaces an earlier binding under the same key; "Fee" and later "FEE", for example,
    // share one entry. Expressions compiled earlier keep the old entry alive through their own
    // shared pointers.
    m_fields.insert(upper(name), std::make_shared<const BoundField>(BoundField{name, std::move(getter)}));
}

void NameScope::bindFunction(const QString &name, int minArgs, int maxArgs,
                             std::function<Value(const std::vector<Value> &)> function)
{
    m_functions.insert(upper(name), std::make_shared<const BoundFunction>(
                                        BoundFunction{name, minArgs, maxArgs, std::move(function)}));
}

void NameScope::clear()
{
    m_fields.clear();
    m_functions.clear();
}

std::shared_ptr<const BoundField> NameScope::findField(const QString &name) const
{
    // An unknown name gives a null pointer, which Expression::resolve reports as an unknown name.
    return m_fields.value(upper(name));
}

std::shared_ptr<const BoundFunction> NameScope::findFunction(const QString &name) const
{
    return m_functions.value(upper(name));
}

} // namespace gig::platform
