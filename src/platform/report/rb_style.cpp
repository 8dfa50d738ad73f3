/*
 * Keeps a style's icons in the order added; duplicate names are kept too.
 */
#include "platform/report/rb_style.h"

namespace gig::platform {

void RbStyle::addIcon(const QString &name, const QString &file)
{
    m_icons.append({name, file});
}

const QList<RbStyle::Icon> &RbStyle::icons() const
{
    return m_icons;
}

} // namespace gig::platform
