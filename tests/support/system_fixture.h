#pragma once

// The process's managers as the program sets them up, for tests of the system's windows and
// procedures: messages recorded instead of shown, the settings file in the test's folder, the
// dictionary's tables per thread; a test body runs as the main thread with its dictionary set up.

#include "dictionary/dictionary.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/settings/settings_manager.h"
#include "window_test_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace gig::system::test {

using namespace gig::test;

class SystemTest : public ::testing::Test {
protected:
    using Fields = std::initializer_list<std::pair<const char *, platform::Value>>;

    SystemTest()
    {
        platform::appErrors().setPresenter(m_messages);
        platform::appSettings().init(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
        static const bool hooked = [] {
            installDictionaryHook();
            return true;
        }();
        (void)hooked;
    }
    ~SystemTest() override { platform::appErrors().setPresenter(nullptr); }

    static void run(const std::function<void()> &body)
    {
        threads().runMainThread([&] {
            SetupDictionary();
            body();
        });
    }

    // Stores one record with the given fields in a table.
    static void add(Table table, Fields fields)
    {
        platform::FileManager &file = access(table);
        ASSERT_EQ(file.open(), platform::Level::Ok);
        file.buffer().clear();
        for (const auto &[field, value] : fields)
            file.buffer().set(QString::fromLatin1(field), value);
        EXPECT_EQ(file.insert(), platform::Level::Ok);
        file.close();
    }

    // The titles and the texts of the messages shown so far.
    QStringList titles() const
    {
        QStringList result;
        for (const platform::PresentedMessage &m : m_messages->shown())
            result << m.title;
        return result;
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
