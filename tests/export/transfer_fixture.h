#pragma once

// The e-mail and FTP procedures as Send To calls them: on a thread of their own, with the
// settings table in the test's folder, real local servers, and the windows driven through
// their widgets from the main thread.

#include "platform/data/file_manager.h"
#include "local_peer.h"
#include "system_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <optional>

namespace gig::system::test {

using namespace std::chrono_literals;

class TransferTest : public SystemTest {
protected:
    // Starts `procedure` on a thread of its own, as the Send To dialog's thread would run it;
    // `finished` turns true when it has returned.
    static void start(std::function<void()> procedure, bool &finished)
    {
        finished = false;
        threads().start(
            [procedure, &finished] {
                procedure();
                finished = true;
            },
            QStringLiteral("transfer"), 0);
    }

    static bool finishes(const bool &finished) { return yieldUntil([&] { return finished; }, 60s); }

    // The one settings record, written before the procedure runs.
    static void storeSettings(Fields fields)
    {
        platform::FileManager &file = access(Table::SendToTempFile);
        file.setCreateWhenMissing(true);
        ASSERT_EQ(file.open(), platform::Level::Ok);
        const bool exists = file.first() == platform::Level::Ok;
        if (!exists)
            file.buffer().clear();
        for (const auto &[field, value] : fields)
            file.buffer().set(QString::fromLatin1(field), value);
        EXPECT_EQ(exists ? file.update() : file.insert(), platform::Level::Ok);
        file.close();
    }

    // The settings record as stored now; empty when there is none.
    static std::optional<platform::Record> storedSettings()
    {
        platform::FileManager &file = access(Table::SendToTempFile);
        if (file.open() != platform::Level::Ok)
            return std::nullopt;
        std::optional<platform::Record> record;
        if (file.first() == platform::Level::Ok)
            record = file.buffer();
        file.close();
        return record;
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static void click(QWidget *window, const char *useName)
    {
        QTest::mouseClick(child<QPushButton>(window, useName), Qt::LeftButton);
        settle();
    }
    static void fill(QWidget *window, const char *useName, const QString &text)
    {
        auto *entry = child<QLineEdit>(window, useName);
        ASSERT_TRUE(entry) << useName;
        entry->setText(text);
    }
};

} // namespace gig::system::test
