/*
 * Holds the single process-wide RbSettings, built on first use.
 */
#include "platform/report/rb_settings.h"

namespace gig::platform {

RbSettings &rbSettings()
{
    static RbSettings settings;
    return settings;
}

} // namespace gig::platform
