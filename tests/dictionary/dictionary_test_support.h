#pragma once

#include "platform/expr/sql_functions.h"
#include "dictionary/dictionary.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace gig::system::test {

// The main thread's dictionary, set up for each test, with the process's error manager
// recording its messages instead of showing them and not ending the program on a fatal one, and
// the user's configuration folder inside the test's own folder.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QDir::current().absoluteFilePath("config").toUtf8());
        platform::appErrors().setPresenter(m_presenter);
        platform::appErrors().setEndProgramHandler([] {});
        SetupDictionary();
    }
    void TearDown() override
    {
        ReleaseDictionary();
        platform::appErrors().setPresenter(nullptr);
        platform::appErrors().setEndProgramHandler({});
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    std::vector<int> shownNumbers() const
    {
        std::vector<int> numbers;
        for (const platform::PresentedMessage &m : m_presenter->shown())
            numbers.push_back(m.number);
        return numbers;
    }
    platform::PresentedMessage lastShown() const { return m_presenter->shown().back(); }

    QByteArray m_oldConfig;
    std::shared_ptr<platform::RecordingPresenter> m_presenter = std::make_shared<platform::RecordingPresenter>();
};

// The first column of every row of a query on a data file, read as another program would.
inline QStringList query(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    platform::installSqlFunctions(db);
    QStringList values;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

} // namespace gig::system::test
