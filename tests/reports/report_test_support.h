#pragma once

#include "dictionary/dictionary.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/settings/settings_manager.h"
#include "window_test_helpers.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gig::system::test {

using namespace gig::test;

inline bool awaitClosed(const QString &title)
{
    return yieldUntil([&] { return shownWindow(title) == nullptr; });
}

inline void click(QWidget *window, const char *useName)
{
    QTest::mouseClick(child<QPushButton>(window, useName), Qt::LeftButton);
}

// The process's managers as the program sets them up, messages recorded instead of shown; the
// test runs as the main thread with its dictionary set up.
class ReportTest : public ::testing::Test {
protected:
    ReportTest()
    {
        platform::appErrors().setPresenter(m_messages);
        platform::appSettings().init(QStringLiteral("Gigdates.INI"));
        static const bool hooked = [] {
            installDictionaryHook();
            return true;
        }();
        (void)hooked;
    }
    ~ReportTest() override { platform::appErrors().setPresenter(nullptr); }

    static void run(const std::function<void()> &body)
    {
        threads().runMainThread([&] {
            SetupDictionary();
            body();
        });
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const platform::PresentedMessage &m : m_messages->shown())
            texts << m.text;
        return texts;
    }

    std::shared_ptr<platform::RecordingPresenter> m_messages = std::make_shared<platform::RecordingPresenter>();
};

} // namespace gig::system::test
