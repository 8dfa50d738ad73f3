#pragma once

#include <QString>

class QWidget;

namespace gig::platform {

// A control that opens a help address with the system's default handler when it is chosen;
// it shows the hand cursor and the address as its tip.
class HelpLink {
public:
    HelpLink(QWidget *control, const QString &address);

    const QString &address() const { return m_address; }
    void open() const;

private:
    QString m_address;
};

} // namespace gig::platform
