#pragma once

#include <QDialog>
#include <QtGlobal>

class QCalendarWidget;

namespace gig::platform {

// The "Select a Date" calendar of a form's "..." button. It opens on a date (today for no
// date), shows Saturdays and Sundays in red and other days in black, weeks from Sunday. A click
// on a day, Enter, or its Exit button takes the highlighted day (accepted); closing its window
// otherwise takes nothing (rejected).
class CalendarDialog : public QDialog {
public:
    explicit CalendarDialog(qint64 date, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Select a Date"); }

    // The highlighted day as a day serial.
    qint64 date() const;
    QCalendarWidget *calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar;
};

} // namespace gig::platform
