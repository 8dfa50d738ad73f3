/*
 * Couples a browse window's "?SENDTO" button and popup item to the Send To dialog. The constructor
 * finds the control. attach and update keep the item, and the button's enabled state, in step with
 * the browse's queue. takeAccepted then packs the window title, the list control and a row reader
 * for the dialog.
 */
#include "export/browse_send_to.h"

#include "export/sendto_window.h"

#include "platform/core/text.h"
#include "platform/ui/browse_window.h"

#include <QWidget>

#include <cstring>

namespace gig::system {

BrowseSendTo::BrowseSendTo(platform::BrowseWindow &window)
    : m_window(window)
{
    // When more than one control uses "?SENDTO", the last one found wins; m_control stays 0 when
    // there is none.
    for (const platform::ControlDecl &control : window.decl().controls) {
        if (std::strcmp(control.use, "?SENDTO") == 0)
            m_control = control.number;
    }
}

void BrowseSendTo::attach()
{
    if (exists())
        m_window.browse().addPopupItem(m_control, QStringLiteral("SendTo"));
}

void BrowseSendTo::update()
{
    if (!exists() || !m_window.isWindowOpened())
        return;
    if (QWidget *button = m_window.control(m_control))
        button->setEnabled(!m_window.browse().queue().empty());
}

bool BrowseSendTo::takeAccepted(int control)
{
    if (!exists() || control != m_control)
        return false;
    platform::BrowseManager &browse = m_window.browse();
    // An empty queue still counts as handled, so the press is consumed without opening the dialog.
    if (browse.queue().empty())
        return true;
    LocSendTo loc;
    loc.version = 2;
    loc.listControl = browse.list() ? m_window.controlOf(browse.list()) : 0;
    loc.header = platform::fitToWidth(platform::clip(m_window.window()->windowTitle()), 512);
    loc.options = 0;
    ViewRows rows(browse.view(), [&browse](platform::QueueRow &row, const platform::Record &record) {
        browse.setQueueRecord(row, record);
    });
    SendTo_Window(rows, readListBox(*browse.list(), loc.listControl), loc);
    return true;
}

} // namespace gig::system
