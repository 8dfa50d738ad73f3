#pragma once

#include "platform/report/rb_style.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace gig::system {

// The one look of every window the system opens: a tiled wallpaper (one for the frame, one
// for every other window), light entry and list backgrounds, and prompts, strings, check
// boxes, radio buttons and group boxes that let the wallpaper show through. The report
// builder takes its designer's icons from the same object.
class WindowStyleClass : public platform::RbStyle {
public:
    void setupStyle();
    // Styles an open window; the procedure name is accepted and not used. Sets itself up first
    // when it has not been set up.
    void applyToWindow(const QString &procedureName, QWidget *window);

    bool queryName(const QString &name) override;
    void takeName(const QString &name) override;

    qint32 entryControlsColor() const { return m_entryControlsColor; }
    qint32 listControlsColor() const { return m_listControlsColor; }
    const QString &appFrameBackImage() const { return m_appFrameBackImage; }
    const QString &otherWinBackImage() const { return m_otherWinBackImage; }
    bool initialized() const { return m_initialized; }

private:
    qint32 m_entryControlsColor = 0;
    qint32 m_listControlsColor = 0;
    QString m_appFrameBackImage;
    QString m_otherWinBackImage;
    bool m_initialized = false;
};

// The process-wide window style, shared by all threads.
WindowStyleClass &appStyle();

} // namespace gig::system
