#pragma once

#include "platform/expr/name_resolver.h"

#include <QHash>

namespace gig::platform {

// One set of bound names. Binding a name again replaces it; names are case-blind.
class NameScope : public NameResolver {
public:
    void bindField(const QString &name, std::function<Value()> getter);
    void bindFunction(const QString &name, int minArgs, int maxArgs,
                      std::function<Value(const std::vector<Value> &)> function);
    void clear();
    bool isEmpty() const { return m_fields.isEmpty() && m_functions.isEmpty(); }

    std::shared_ptr<const BoundField> findField(const QString &name) const override;
    std::shared_ptr<const BoundFunction> findFunction(const QString &name) const override;

private:
    QHash<QString, std::shared_ptr<const BoundField>> m_fields;
    QHash<QString, std::shared_ptr<const BoundFunction>> m_functions;
};

} // namespace gig::platform
