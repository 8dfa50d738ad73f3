#pragma once

namespace gig::platform {
class BrowseWindow;
}

namespace gig::system {

// The Send To button of a browse (its "?SENDTO" control) with its "SendTo" popup item: enabled
// while the list shows rows; accepted, it hands the whole result set of the browse's current
// order and filter to the Send To dialog. The rows are read from the browse's view as they are
// written, so the browse keeps listing one page at a time.
class BrowseSendTo {
public:
    // Finds the window's "?SENDTO" control; without one the browse sends nothing.
    explicit BrowseSendTo(platform::BrowseWindow &window);

    bool exists() const { return m_control != 0; }
    // After the browse's Init: the popup item.
    void attach();
    // After each event: the button and its item follow the list's rows.
    void update();
    // Sends the rows when `control` is the Send To button; answers whether it was.
    bool takeAccepted(int control);

private:
    platform::BrowseWindow &m_window;
    int m_control = 0;
};

} // namespace gig::system
