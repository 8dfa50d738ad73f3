#pragma once

#include "system_fixture.h"

#include <QPushButton>
#include <QTest>

namespace gig::system::test {

inline bool awaitClosed(const QString &title)
{
    return yieldUntil([&] { return shownWindow(title) == nullptr; });
}

inline void click(QWidget *window, const char *useName)
{
    QTest::mouseClick(child<QPushButton>(window, useName), Qt::LeftButton);
}

class ReportTest : public SystemTest {};

} // namespace gig::system::test
