#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

namespace gig::platform::detail {

// Watches one window's key presses and mouse clicks and hands the alerted ones, as key codes
// with the widget they went to, to `alerted` instead of to the widget.
class KeyAlertFilter : public QObject {
public:
    KeyAlertFilter(QWidget *window, std::function<void(int, QWidget *)> alerted);
    ~KeyAlertFilter() override;

    void alert(int keyCode) { m_keys.insert(keyCode); }
    bool isAlerted(int keyCode) const { return m_keys.contains(keyCode); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void(int, QWidget *)> m_alerted;
    QSet<int> m_keys;
};

} // namespace gig::platform::detail
