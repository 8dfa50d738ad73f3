#pragma once

namespace gig::platform {

class RbStyle;

// The process-wide settings through which the system and the report builder talk.
struct RbSettings {
    RbStyle *styleClass = nullptr; // the window style the builder draws its designer with
};

RbSettings &rbSettings();

} // namespace gig::platform
