#pragma once

// The engagement browse as a user meets it, with the browse tools on its list: started on a
// thread of its own over real data files, driven through its widgets.

#include "maintenance/browsegigdates.h"
#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/ui/browse_list.h"
#include "system_fixture.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace gig::test {

// Expects `actual` to equal `expected` once the windows' threads have handled what they were
// given: waits for it, then compares (so a failure shows both).
#define EXPECT_SOON_EQ(actual, expected)                                                            \
    do {                                                                                           \
        ::gig::test::yieldUntil([&] { return (actual) == (expected); });                              \
        EXPECT_EQ(actual, expected);                                                               \
    } while (false)

// Records messages, and checks that each comes from a browse's own logical thread, where a real
// message box can wait for the user. The test's clicks run on the test's thread (the main one):
// a message shown from a signal handler of a window comes there, as in the program it would come
// on the main loop's stack, where no wait is possible.
class WindowThreadPresenter : public platform::RecordingPresenter {
public:
    platform::MessageAnswer show(const platform::PresentedMessage &message) override
    {
        const platform::LogicalThread *thread = platform::ThreadManager::instance().current();
        EXPECT_TRUE(thread && thread->number() != platform::ThreadManager::MainThread)
            << "shown outside the browse's thread: " << message.text.toStdString();
        return RecordingPresenter::show(message);
    }
};

class BrowseToolsTest : public system::test::SystemTest {
protected:
    enum Column { DateColumn = 1, VenueColumn, RevenueColumn, StatusColumn, NetRevenueColumn };

    // From here on, every message must come from a browse's thread.
    void expectMessagesFromWindows()
    {
        m_messages = std::make_shared<WindowThreadPresenter>();
        platform::appErrors().setPresenter(m_messages);
    }

    static void addGig(qint64 date, const QString &venue, const char *netRevenue = "100")
    {
        add(system::Table::Gigdates, {{"gig:Date", date},
                                      {"gig:Venue", venue},
                                      {"gig:NetRevenue", platform::Decimal::fromString(QString::fromLatin1(netRevenue))}});
    }
    static qint64 day(int month, int dayOfMonth) { return platform::dateSerial(2026, month, dayOfMonth); }

    // Starts the browse and waits until its list shows `rows` rows.
    QWidget *startBrowse(int rows)
    {
        threads().start([] { system::Browsegigdates(); }, QStringLiteral("Browsegigdates"), 50000);
        yieldUntil([&] { return (m_browse = shownWindow(QStringLiteral("Gigdates file"))) != nullptr; });
        yieldUntil([&] { return m_browse && list()->model()->rowCount() == rows; });
        return m_browse;
    }
    platform::BrowseList *list() const { return child<platform::BrowseList>(m_browse, "?BROWSE:1"); }

    QStringList column(int number) const
    {
        QStringList texts;
        const QAbstractItemModel *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->data(model->index(row, number - 1)).toString();
        return texts;
    }
    QString header(int number) const { return list()->headerText(number); }

    void clickHeader(int number, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QHeaderView *head = list()->horizontalHeader();
        const QPoint at(head->sectionViewportPosition(number - 1) + head->sectionSize(number - 1) / 2,
                        head->height() / 2);
        QTest::mouseClick(head->viewport(), Qt::LeftButton, modifiers, at);
    }

    bool closeBrowse()
    {
        const std::size_t count = threads().threads().size();
        QTest::mouseClick(child<QWidget>(m_browse, "?CLOSE"), Qt::LeftButton);
        return yieldUntil([&] { return threads().threads().size() < count; });
    }

    QWidget *m_browse = nullptr;
};

} // namespace gig::test
