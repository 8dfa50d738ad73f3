#pragma once

#include "platform/expr/name_scope.h"

#include <memory>
#include <vector>

namespace gig::platform {

// The names a logical thread has bound for expressions: a base scope that lives as long as the
// thread (the data layer binds the fields of the tables it opens there) and a stack of scopes
// that procedures open, fill and close. A name is looked up from the newest scope down.
class BoundNames : public NameResolver {
public:
    BoundNames();

    // The running logical thread's bound names.
    static BoundNames &current();

    // A new, empty scope on top of the others; it is the one bind calls go to until closed.
    NameScope &openScope();
    // Closes the newest scope opened; the base scope is never closed.
    void closeScope();
    // The newest open scope, or the base scope when none is open.
    NameScope &scope();
    NameScope &baseScope();

    std::shared_ptr<const BoundField> findField(const QString &name) const override;
    std::shared_ptr<const BoundFunction> findFunction(const QString &name) const override;

private:
    std::vector<std::unique_ptr<NameScope>> m_scopes;
};

} // namespace gig::platform
