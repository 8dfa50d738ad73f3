/*
 * Shared helpers for report tests: wait until a titled window closes, click a named push button,
 * and reset the report builder's settings before each test.
 */
#pragma once

#include "system_fixture.h"

#include "platform/report/rb_settings.h"

#include <QPushButton>
#include <QTest>

namespace gig::system::test {

inline bool awaitClosed(const QString &title)
{
    return yieldUntil([&] { return shownWindow(title) == nullptr; });
}

inline void click(QWidget *window, const char *useName)
{
    QPushButton *button = child<QPushButton>(window, useName);
    // On failure the assertion returns from this void function, so no click is attempted.
    ASSERT_TRUE(button) << useName << " is not there to click";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each test starts from the report builder's own settings.
class ReportTest : public SystemTest {
protected:
    ReportTest() { platform::rbSettings() = platform::RbSettings(); }
};

} // namespace gig::system::test
