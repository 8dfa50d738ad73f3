#pragma once

#include <QList>
#include <QMainWindow>
#include <QtGlobal>

#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

namespace gig::platform {
class WindowEventPoster;
}

namespace gig::system {

// The procedure of the application frame: runs the frame until it closes and leaves its
// response in LastResponse.
void Main();

// The application frame: the menu that starts every list window on a thread of its own, the
// child windows' area, and a status bar with the day, the date and the time.
class MainFrame : public QMainWindow {
    Q_OBJECT

public:
    MainFrame();
    ~MainFrame() override;

    // Init, the event loop and Kill; answers the frame's response.
    int run();

    // The status bar's sections: "Wednesday, December 16, 2026" and "3:05PM".
    static QString dayAndDateText(qint64 date);
    static QString timeText(qint64 clock);

private:
    int init();
    void ask();
    // Answers false when the chosen item closes the frame.
    bool takeAccepted(int item);
    // Closes every other window of the program, asking where work would be lost; answers
    // whether they all closed.
    bool closeChildren();
    void fillStatusBar();
    void kill();
    void buildMenus();
    void arrangeIcons();
    // Waits, for a while, until every other window of the program has closed.
    void awaitChildren();
    static bool hasOtherWindows();
    void releaseChildren();
    // Puts one item per child window at the end of the Window menu; choosing one activates it.
    void listChildren(QMenu *menu);

    std::unique_ptr<platform::WindowEventPoster> m_events;
    QMdiArea *m_area = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QList<QAction *> m_childActions;
    bool m_opened = false;
};

} // namespace gig::system
