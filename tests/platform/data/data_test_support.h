#pragma once

#include "platform/data/file_manager.h"
#include "platform/data/table_def.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/expr/sql_functions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace gig::platform::test {

// A small table with each kind of field, key and rule the data layer handles.
inline const TableDef &tunes()
{
    static const TableDef table = [] {
        TableDef t;
        t.label = QStringLiteral("Tunes");
        t.prefix = QStringLiteral("Tun");
        t.fileName = QStringLiteral("TUNES");
        t.fields = {
            longField("Tun:ID"),
            stringField("Tun:Title", 10),
            stringField("Tun:Artist", 10),
            stringField("Tun:Code", 4),
            decimalField("Tun:Price", 5, 2),
            decimalField("Tun:Step", 3, 0),
            dateField("Tun:Day"),
            byteField("Tun:Mode"),
            stringField("Tun:Secret", 255),
            stringField("Tun:Status", 20),
        };
        t.fields[8].protectedAtRest = true;
        t.keys = {
            {"Tun:Primary", {"Tun:ID"}, KeyKind::Primary, false, "Tun:Primary"},
            {"Tun:TitleSort", {"Tun:Title", "Tun:Artist"}, KeyKind::Duplicates, false, "Title"},
            {"Tun:CodeKey", {"Tun:Code"}, KeyKind::Unique, true, "Code"},
            {"Tun:StatusKey", {"Tun:Status"}, KeyKind::Unique, false, "Status"},
            {"Tun:DaySort", {"Tun:Day"}, KeyKind::Duplicates, false, "Day"},
        };
        t.defaults = {
            {"Tun:Artist", Value("Unknown"), FieldDefault::Kind::Fixed},
            {"Tun:Price", Value(Decimal::fromString(u"0.3")), FieldDefault::Kind::Fixed},
            {"Tun:Day", Value(), FieldDefault::Kind::Today},
        };
        FieldCheck step;
        step.field = QStringLiteral("Tun:Step");
        step.kind = FieldCheck::Kind::Range;
        step.low = Value(-12);
        step.high = Value(12);
        step.fieldText = QStringLiteral("Half Steps");
        step.messageText = QStringLiteral("-12 .. 12");
        FieldCheck mode;
        mode.field = QStringLiteral("Tun:Mode");
        mode.kind = FieldCheck::Kind::InList;
        mode.allowed = {Value(0), Value(1)};
        mode.fieldText = QStringLiteral("Tun:Mode");
        mode.messageText = QStringLiteral("'Passive','Active'");
        t.checks = {step, mode};
        return t;
    }();
    return table;
}

// Records that point at a tune through Par:TuneID.
inline const TableDef &parts()
{
    static const TableDef table = [] {
        TableDef t;
        t.label = QStringLiteral("Parts");
        t.prefix = QStringLiteral("Par");
        t.fileName = QStringLiteral("PARTS");
        t.fields = {longField("Par:ID"), longField("Par:TuneID"), stringField("Par:Name", 10)};
        t.keys = {
            {"Par:Primary", {"Par:ID"}, KeyKind::Primary, false, "Par:Primary"},
            {"Par:TuneKey", {"Par:TuneID"}, KeyKind::Duplicates, false, "Par:TuneKey"},
        };
        return t;
    }();
    return table;
}

// A table whose file is never created.
inline const TableDef &atlas()
{
    static const TableDef table = [] {
        TableDef t;
        t.label = QStringLiteral("Atlas");
        t.prefix = QStringLiteral("Atl");
        t.fileName = QStringLiteral("ATLAS");
        t.createWhenMissing = false;
        t.fields = {cstringField("Atl:Code", 6)};
        t.keys = {{"Atl:CodeKey", {"Atl:Code"}, KeyKind::Duplicates, true, "Atl:CodeKey"}};
        return t;
    }();
    return table;
}

// A fresh error manager per test whose messages are recorded, and whose fatal messages do not
// end the test program. The user's configuration folder (where the protection key is made) is
// one inside the test's own folder.
class DataTest : public ::testing::Test {
protected:
    DataTest()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QDir::current().absoluteFilePath("config").toUtf8());
        m_errors.setPresenter(m_presenter);
        m_errors.setEndProgramHandler([] {});
    }
    ~DataTest() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    std::vector<int> shownNumbers() const
    {
        std::vector<int> numbers;
        for (const PresentedMessage &m : m_presenter->shown())
            numbers.push_back(m.number);
        return numbers;
    }
    // The last message shown; a failure, not a crash, when none was.
    PresentedMessage lastShown() const
    {
        const QList<PresentedMessage> shown = m_presenter->shown();
        if (shown.isEmpty()) {
            ADD_FAILURE() << "no message was shown";
            return {};
        }
        return shown.last();
    }

    // A tune added with the given values; fails the test when it is not written.
    void addTune(FileManager &file, const QString &title, const QString &artist = {}, qint64 id = 0)
    {
        file.buffer().clear();
        file.buffer().set(u"Tun:ID", id);
        file.buffer().set(u"Tun:Title", title);
        file.buffer().set(u"Tun:Artist", artist);
        ASSERT_EQ(file.insert(), Level::Ok) << file.lastErrorText().toStdString();
    }

    QByteArray m_oldConfig;
    ErrorManager m_errors;
    std::shared_ptr<RecordingPresenter> m_presenter = std::make_shared<RecordingPresenter>();
};

// A second connection to a data file, as another program would have.
class RawFile {
public:
    explicit RawFile(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        installSqlFunctions(m_db);
    }
    ~RawFile() { sqlite3_close(m_db); }
    int exec(const QString &sql) { return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    // The first column of every row.
    QStringList column(const QString &sql)
    {
        QStringList values;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return values;
    }

private:
    sqlite3 *m_db = nullptr;
};

#ifdef GIG_DATA_HELPER
// The second program (data_helper.cpp) in `mode`, started in the test's folder.
inline std::unique_ptr<QProcess> startHelper(const QString &mode)
{
    auto helper = std::make_unique<QProcess>();
    helper->start(QStringLiteral(GIG_DATA_HELPER), {mode});
    EXPECT_TRUE(helper->waitForStarted(30000)) << helper->errorString().toStdString();
    return helper;
}

// Waits until the helper has printed `lines` more lines; answers how many it printed.
inline int awaitLines(QProcess &helper, int lines)
{
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    int read = 0;
    while (read < lines && !deadline.hasExpired()) {
        if (helper.canReadLine())
            read += !helper.readLine().isEmpty();
        else if (!helper.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return read;
}
#endif

} // namespace gig::platform::test
