#pragma once

#include <QString>

class QWidget;

namespace gig::platform {

// A help address, and the setting that gives it as the user finds it in the settings file
// (for example "[Help] BaseAddress in Gigdates.INI"), named when the address cannot be opened.
struct HelpAddress {
    QString address;
    QString setting;
};

// Opens a help address with the system's default handler. When it cannot be opened (a local
// file that is not there, or no handler took it), the user is told the address and its setting;
// answers whether it was opened.
bool openHelp(const HelpAddress &help);

// A control that opens a help address when it is chosen; it shows the hand cursor and the
// address as its tip.
class HelpLink {
public:
    HelpLink(QWidget *control, HelpAddress help);

    const QString &address() const { return m_help.address; }
    void open() const { openHelp(m_help); }

private:
    HelpAddress m_help;
};

} // namespace gig::platform
