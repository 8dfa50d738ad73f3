/*
 * Shows a date picker. It opens on the given date serial, or on today when the serial does not
 * give a valid QDate. The dialog is accepted when a day is clicked or activated, or when Exit is
 * pressed, and date() gives the selected day back as a serial. Weekends are drawn in red, and the
 * unnamed parts of the calendar get names that a screen reader can say.
 */
#include "platform/ui/calendar_dialog.h"

#include "platform/core/date.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <utility>

namespace gig::platform {

CalendarDialog::CalendarDialog(qint64 date, QWidget *parent)
    : QDialog(parent), m_calendar(new QCalendarWidget(this))
{
    setWindowTitle(title());
    setObjectName(QStringLiteral("CalendarDialog"));
    m_calendar->setObjectName(QStringLiteral("?CALENDAR:DAYS"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    QTextCharFormat weekday;
    weekday.setForeground(Qt::black);
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    // Qt::DayOfWeek runs from Monday (1) to Sunday (7), so only Saturday and Sunday pass the test
    // below.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const auto dayOfWeek = Qt::DayOfWeek(day);
        m_calendar->setWeekdayTextFormat(dayOfWeek, dayOfWeek >= Qt::Saturday ? weekend : weekday);
    }
    const QDate shown = toQDate(date);
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());

    // The toolkit leaves its calendar and these parts of it without a name a screen reader can say.
    m_calendar->setAccessibleName(QStringLiteral("Calendar"));
    for (const auto &[part, name] : {std::pair{"qt_calendar_calendarview", "Days"},
                                     std::pair{"qt_calendar_prevmonth", "Previous Month"},
                                     std::pair{"qt_calendar_nextmonth", "Next Month"},
                                     std::pair{"qt_calendar_yearedit", "Year"}}) {
        // Each part is looked up by its toolkit object name, and a part that is not found is
        // skipped.
        if (auto *control = m_calendar->findChild<QWidget *>(QLatin1String(part)))
            control->setAccessibleName(QLatin1String(name));
    }

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("?CALENDAR:EXIT"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(m_calendar, &QCalendarWidget::clicked, this, &QDialog::accept);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // Exit also accepts rather than rejects, so the selected date stands whichever way the dialog
    // closes.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

qint64 CalendarDialog::date() const
{
    return dateSerial(m_calendar->selectedDate());
}

} // namespace gig::platform
