#pragma once

#include <QString>

class QWidget;

namespace gig::platform {

class SettingsManager;

// A window's position and size, kept in a settings file in a section named after its
// procedure: "Maximize" and "Minimize" ("Yes" or "No"), "XPos", "YPos", "Width", "Height" (in
// pixels: a top-level window's client area on the desktop, an MDI child's place in its frame).
class WindowPosition {
public:
    // Restores only when the section's "Maximize" reads "Yes" or "No" ("Yes" maximises the
    // window); answers whether it did. A missing number keeps the window's own.
    static bool restore(const SettingsManager &settings, const QString &section, QWidget *window);
    // Writes all six; a maximised or minimised window keeps its normal place and size.
    static void save(SettingsManager &settings, const QString &section, const QWidget *window);
};

} // namespace gig::platform
