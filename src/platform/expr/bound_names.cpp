/*
 * Each logical thread reaches its own BoundNames through current(), so scopes opened on one thread
 * are never seen from another. The constructor puts the base scope in place and closeScope never
 * removes it. As a result m_scopes is never empty, and scope(), baseScope() and the lookups read
 * it without a check. Lookups run from the newest scope down to the base, so a name bound in an
 * inner scope hides the same name below it.
 */
#include "platform/expr/bound_names.h"

#include "platform/threads/per_thread.h"

namespace gig::platform {

namespace {
PerThread<BoundNames> threadNames;
}

BoundNames::BoundNames()
{
    m_scopes.push_back(std::make_unique<NameScope>());
}

BoundNames &BoundNames::current()
{
    return threadNames.local();
}

NameScope &BoundNames::openScope()
{
    m_scopes.push_back(std::make_unique<NameScope>());
    return *m_scopes.back();
}

void BoundNames::closeScope()
{
    if (m_scopes.size() > 1)
        m_scopes.pop_back();
}

NameScope &BoundNames::scope()
{
    return *m_scopes.back();
}

NameScope &BoundNames::baseScope()
{
    return *m_scopes.front();
}

std::shared_ptr<const BoundField> BoundNames::findField(const QString &name) const
{
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        if (auto field = (*scope)->findField(name))
            return field;
    }
    return nullptr;
}

std::shared_ptr<const BoundFunction> BoundNames::findFunction(const QString &name) const
{
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        if (auto function = (*scope)->findFunction(name))
            return function;
    }
    return nullptr;
}

} // namespace gig::platform
