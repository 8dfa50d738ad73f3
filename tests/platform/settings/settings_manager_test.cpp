#include "platform/settings/settings_manager.h"

#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"

#include "pipe_watch.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>

using gig::platform::IniDocument;
using gig::platform::PresentedMessage;
using gig::platform::RecordingPresenter;
using gig::platform::SettingsManager;

namespace {

// More than any file here holds.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file as people and other programs leave them: a leading comment and entry outside any
// section, blank lines, comments inside sections, odd spacing and Windows line endings.
const QByteArray kSample = "; window positions\r\n"
                           "stray=1\r\n"
                           "\r\n"
                           "[Main]\r\n"
                           "XPos=10\r\n"
                           "  YPos = 20  \r\n"
                           "; kept by hand\r\n"
                           "\r\n"
                           "[LastSendTo]\r\n"
                           "Target=2\r\n"
                           "Unknown=a=b\r\n";

} // namespace

TEST(SettingsManager, WritesKeepTheRestOfTheFile)
{
    struct Case {
        const char *what;
        std::function<bool(SettingsManager &)> op;
        QByteArray expected;
    };
    const std::vector<Case> cases = {
        {"change a value",
         [](SettingsManager &s) { return s.putInt("main", "ypos", 25); },
         "; window positions\r\nstray=1\r\n\r\n[Main]\r\nXPos=10\r\nYPos=25\r\n; kept by hand\r\n\r\n"
         "[LastSendTo]\r\nTarget=2\r\nUnknown=a=b\r\n"},
        {"add a key after the section's last entry",
         [](SettingsManager &s) { return s.put("MAIN", "Width", "300"); },
         "; window positions\r\nstray=1\r\n\r\n[Main]\r\nXPos=10\r\n  YPos = 20  \r\nWidth=300\r\n"
         "; kept by hand\r\n\r\n[LastSendTo]\r\nTarget=2\r\nUnknown=a=b\r\n"},
        {"add a section at the end",
         [](SettingsManager &s) { return s.put(" InputDate ", "Start date", "80000"); },
         kSample + "[InputDate]\r\nStart date=80000\r\n"},
        {"remove a key",
         [](SettingsManager &s) { return s.removeKey("Main", "XPOS"); },
         "; window positions\r\nstray=1\r\n\r\n[Main]\r\n  YPos = 20  \r\n; kept by hand\r\n\r\n"
         "[LastSendTo]\r\nTarget=2\r\nUnknown=a=b\r\n"},
        {"remove a section",
         [](SettingsManager &s) { return s.removeSection("main"); },
         "; window positions\r\nstray=1\r\n\r\n[LastSendTo]\r\nTarget=2\r\nUnknown=a=b\r\n"},
        {"remove what is not there",
         [](SettingsManager &s) { return s.removeKey("Main", "Height") && s.removeSection("Nowhere"); },
         kSample},
    };
    for (const Case &c : cases) {
        writeFile("Gigdates.INI", kSample);
        SettingsManager settings(".\\Gigdates.INI", kMaxBytes);
        EXPECT_TRUE(c.op(settings)) << c.what;
        EXPECT_EQ(readFile("Gigdates.INI"), c.expected) << c.what;
    }
}

TEST(SettingsManager, WritesLinesEndingAsTheFirstLineDoes)
{
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"[Main]\r\n", "[Main]\r\nXPos=1\r\n"},
        {"[Main]\n", "[Main]\nXPos=1\n"},
        {"[Main]", "[Main]\nXPos=1\n"},
        {"[Main]\nA=2\r\n", "[Main]\nA=2\nXPos=1\n"},
    };
    for (const Case &c : cases) {
        writeFile("Gigdates.INI", c.before);
        EXPECT_TRUE(SettingsManager("Gigdates.INI", kMaxBytes).put("Main", "XPos", "1"));
        EXPECT_EQ(readFile("Gigdates.INI"), c.after) << c.before.constData();
    }
}

TEST(SettingsManager, ReadsCaseBlindWithDefaults)
{
    writeFile("Gigdates.INI", kSample);
    SettingsManager settings("Gigdates.INI", kMaxBytes);
    struct Case {
        const char *section;
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        {"Main", "XPos", "10"},
        {"MAIN", "xpos", "10"},
        {" main ", "YPOS ", "20"},
        {"LastSendTo", "Unknown", "a=b"},
        {"Main", "Target", "default"},     // a key of another section
        {"Nowhere", "XPos", "default"},    // missing section
        {"", "stray", "default"},          // entries outside a section are nobody's
    };
    for (const Case &c : cases)
        EXPECT_EQ(settings.get(c.section, c.key, "default"), QString(c.expected)) << c.section << "/" << c.key;

    EXPECT_EQ(settings.getInt("main", "ypos", -1), 20);
    EXPECT_EQ(settings.getInt("LastSendTo", "Unknown", -1), -1);
    EXPECT_EQ(settings.getInt("Main", "Height", 7), 7);
    EXPECT_EQ(settings.keys("lastsendto"), QStringList({"Target", "Unknown"}));
    EXPECT_EQ(settings.sections(), QStringList({"Main", "LastSendTo"}));
}

TEST(SettingsManager, WhenANameRepeatsTheFirstCounts)
{
    writeFile("Gigdates.INI", "[Main]\nX=1\nx=2\n[Other]\nX=5\n[MAIN]\nX=3\nY=4\n");
    SettingsManager settings("Gigdates.INI", kMaxBytes);
    EXPECT_EQ(settings.get("main", "X"), "1");
    EXPECT_EQ(settings.get("main", "Y", "none"), "none") << "a later section of the same name is not read";
    EXPECT_EQ(settings.keys("Main"), QStringList({"X"}));
    EXPECT_EQ(settings.sections(), QStringList({"Main", "Other"}));
    EXPECT_TRUE(settings.put("MAIN", "x", "9"));
    EXPECT_TRUE(settings.put("Main", "Z", "8"));
    EXPECT_EQ(readFile("Gigdates.INI"), "[Main]\nX=9\nx=2\nZ=8\n[Other]\nX=5\n[MAIN]\nX=3\nY=4\n");
    EXPECT_TRUE(settings.removeKey("Main", "X"));
    EXPECT_EQ(readFile("Gigdates.INI"), "[Main]\nZ=8\n[Other]\nX=5\n[MAIN]\nX=3\nY=4\n");
    EXPECT_EQ(settings.get("Other", "x"), "5");
    EXPECT_TRUE(settings.removeSection("main"));
    EXPECT_EQ(readFile("Gigdates.INI"), "[Other]\nX=5\n");
}

TEST(SettingsManager, ACountIsBoundedByTheEntriesOfItsSection)
{
    writeFile("massupdate.ini", "[Sets]\nHuge=2147483647\nTwo=2\nMinus=-5\nWord=many\nA_1=x\n[Next]\nB=1\nC=1\n");
    const std::shared_ptr<const IniDocument> ini = SettingsManager("massupdate.ini", kMaxBytes).content();
    const std::pair<const char *, int> cases[] = {{"Huge", 5}, {"Two", 2}, {"Minus", 0}, {"Word", 0}, {"None", 0}};
    for (const auto &[key, count] : cases)
        EXPECT_EQ(ini->getCount("Sets", key), count) << key;
    EXPECT_EQ(ini->getCount("Nowhere", "Huge"), 0);
}

// A text is read no longer than its reader says the program writes it: a longer value reads as
// missing, whatever its length, and blanks around it do not count.
TEST(SettingsManager, ATextLongerThanItsBoundReadsAsMissing)
{
    writeFile("Gigdates.INI", "[S]\nFour=abcd\nPadded=  abcd  \nFive=abcde\nHuge=" + QByteArray(5'000'000, 'h')
                                  + "\nWide=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n");
    SettingsManager settings("Gigdates.INI", kMaxBytes);
    const std::pair<const char *, const char *> cases[] = {
        {"Four", "abcd"}, {"Padded", "abcd"}, {"Five", "none"}, {"Huge", "none"}, {"Wide", "\u00e9\u00e9\u00e9\u00e9"},
        {"Missing", "none"},
    };
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(settings.text("S", key, 4, "none"), QString::fromUtf8(expected)) << key;
    EXPECT_EQ(settings.content()->text("S", "Five", 4), std::nullopt);
    EXPECT_EQ(settings.content()->text("S", "Five", 5), std::optional<QString>("abcde"));
}

// An edit is one write of the whole file, or none: what it changed before it gave up is not
// written, and a change that alters nothing writes nothing.
TEST(SettingsManager, AnEditWritesAllItsChangesAtOnceOrNone)
{
    writeFile("massupdate.ini", kSample);
    SettingsManager settings("massupdate.ini", kMaxBytes);
    EXPECT_FALSE(settings.edit([](IniDocument &ini) {
        return ini.put("Set", "Rows", "2") && ini.put("Set", "Row_1", "a") && ini.put("Set", "Row=2", "b");
    }));
    EXPECT_FALSE(settings.edit([](IniDocument &ini) {
        ini.put("Set", "Rows", "2");
        return false;
    }));
    EXPECT_EQ(readFile("massupdate.ini"), kSample);

    const std::shared_ptr<const IniDocument> before = settings.content();
    EXPECT_TRUE(settings.edit([](IniDocument &ini) {
        ini.put("Main", "XPos", "10");
        ini.removeKey("Main", "Nothing");
        return true;
    }));
    EXPECT_EQ(settings.content(), before) << "nothing changed, nothing written";

    EXPECT_TRUE(settings.edit([](IniDocument &ini) {
        return ini.put("Set", "Rows", "2") && ini.put("Set", "Row_1", "a") && ini.put("Set", "Row_2", "b")
               && ini.removeSection("LastSendTo");
    }));
    EXPECT_EQ(readFile("massupdate.ini"),
              "; window positions\r\nstray=1\r\n\r\n[Main]\r\nXPos=10\r\n  YPos = 20  \r\n; kept by hand\r\n"
              "\r\n[Set]\r\nRows=2\r\nRow_1=a\r\nRow_2=b\r\n");
}

// The file is parsed once per change: reads share one parsed content until the file changes on
// disk, by a write here or by another program, in place or by a new file put over it.
TEST(SettingsManager, TheFileIsReadAgainOnlyWhenItChanged)
{
    writeFile("Gigdates.INI", "[Main]\nXPos=1\n");
    SettingsManager settings("Gigdates.INI", kMaxBytes);
    const std::shared_ptr<const IniDocument> first = settings.content();
    EXPECT_EQ(SettingsManager(".\\Gigdates.INI", kMaxBytes).content(), first) << "shared by every manager of the file";
    EXPECT_EQ(settings.get("Main", "XPos"), "1");
    EXPECT_EQ(settings.content(), first);

    EXPECT_TRUE(settings.put("Main", "XPos", "2"));
    EXPECT_NE(settings.content(), first);
    EXPECT_EQ(settings.get("Main", "XPos"), "2");

    writeFile("Gigdates.INI", "[Main]\nXPos=33\n"); // another program, in place
    EXPECT_EQ(settings.get("Main", "XPos"), "33");
    ASSERT_TRUE(QFile::rename("Gigdates.INI", "old.ini"));
    writeFile("new.ini", "[Main]\nXPos=44\n");
    ASSERT_TRUE(QFile::rename("new.ini", "Gigdates.INI")); // another program, by a new file
    EXPECT_EQ(settings.get("Main", "XPos"), "44");
    ASSERT_TRUE(QFile::remove("Gigdates.INI"));
    EXPECT_EQ(settings.get("Main", "XPos", "none"), "none");
}

TEST(SettingsManager, MissingFileGivesDefaultsAndIsCreatedOnFirstWrite)
{
    SettingsManager settings("invntory.ini", kMaxBytes);
    EXPECT_EQ(settings.get("InputUser", "Name", "blank"), "blank");
    EXPECT_TRUE(settings.keys("InputUser").isEmpty());
    EXPECT_TRUE(settings.removeSection("InputUser"));
    EXPECT_FALSE(QFile::exists("invntory.ini"));

    EXPECT_TRUE(settings.put("InputUser", "Name", "  Dorin  "));
    EXPECT_TRUE(settings.putInt("InputDate", "Start", -5));
    EXPECT_EQ(readFile("invntory.ini"), "[InputUser]\nName=Dorin\n[InputDate]\nStart=-5\n");
    EXPECT_EQ(settings.getInt("inputdate", "start", 0), -5);
}

TEST(SettingsManager, RefusesWhatWouldReadBackAsSomethingElse)
{
    writeFile("massupdate.ini", kSample);
    SettingsManager settings("massupdate.ini", kMaxBytes);
    struct Case {
        const char *section;
        const char *key;
        const char *value;
    };
    const Case cases[] = {
        {"", "Key", "v"},         {"Main", " ", "v"},        {"Ma]in", "Key", "v"},
        {"Main", "a=b", "v"},     {"Main", ";Key", "v"},     {"Main", "[Key]", "v"},
        {"Main", "Key", "1\n[X]"}, {"Main", "K\rey", "v"},   {"Ma\nin", "Key", "v"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(settings.put(c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(readFile("massupdate.ini"), kSample);
}

TEST(SettingsManager, FileIsFoundInTheFolderCurrentAtEachOperation)
{
    SettingsManager settings(".\\Gigdates.INI", kMaxBytes);
    ASSERT_TRUE(QDir().mkdir("other"));
    EXPECT_TRUE(settings.put("Main", "XPos", "1"));
    ASSERT_TRUE(QDir::setCurrent("other"));
    EXPECT_EQ(settings.get("Main", "XPos", "none"), "none");
    EXPECT_TRUE(settings.put("Main", "XPos", "2"));
    ASSERT_TRUE(QDir::setCurrent(".."));
    EXPECT_EQ(settings.get("Main", "XPos"), "1");
    EXPECT_EQ(readFile("other/Gigdates.INI"), "[Main]\nXPos=2\n");
}

TEST(SettingsManager, ConcurrentWritersLoseNothing)
{
    // Two managers on one file, as when two threads' windows close at the same time.
    SettingsManager first("Gigdates.INI", kMaxBytes);
    SettingsManager second("Gigdates.INI", kMaxBytes);
    constexpr int kWrites = 40;
    auto writer = [](SettingsManager *settings, QString section) {
        for (int i = 0; i < kWrites; ++i)
            settings->putInt(section, QString::number(i), i);
    };
    std::thread a(writer, &first, QStringLiteral("A"));
    std::thread b(writer, &second, QStringLiteral("B"));
    a.join();
    b.join();
    EXPECT_EQ(first.keys("A").size(), kWrites);
    EXPECT_EQ(first.keys("B").size(), kWrites);
}

// The messages the error manager shows while it lives.
class ShownMessages {
public:
    ShownMessages() { gig::platform::appErrors().setPresenter(m_recorder); }
    ~ShownMessages() { gig::platform::appErrors().setPresenter(nullptr); }
    QList<PresentedMessage> all() const { return m_recorder->shown(); }

private:
    std::shared_ptr<RecordingPresenter> m_recorder = std::make_shared<RecordingPresenter>();
};

// A file larger than its bound is no file the program wrote: it is not read but set aside whole,
// under a name that no earlier one took, the user is told where, and the settings start again.
// A file at the bound is read; an edit that would pass the bound is refused, and told of.
TEST(SettingsManager, AFileLargerThanItsBoundIsSetAsideWholeAndTheSettingsStartAgain)
{
    const ShownMessages messages;
    const QByteArray atBound = "[Main]\nXPos=1\n; padding to the bound\n";
    SettingsManager settings("Gigdates.INI", atBound.size());
    writeFile("Gigdates.INI", atBound);
    EXPECT_EQ(settings.get("Main", "XPos"), "1");
    EXPECT_FALSE(settings.put("Main", "YPos", "2")) << "the file would pass its bound";
    EXPECT_EQ(readFile("Gigdates.INI"), atBound);
    ASSERT_EQ(messages.all().size(), 1);
    EXPECT_EQ(messages.all()[0].title, "Settings Not Saved");
    EXPECT_TRUE(messages.all()[0].text.contains(QStringLiteral("grow past the %1 bytes").arg(atBound.size())));

    const QByteArray oversized = atBound + "x";
    writeFile("Gigdates.INI", oversized);
    EXPECT_EQ(settings.get("Main", "XPos", "default"), "default");
    EXPECT_FALSE(QFile::exists("Gigdates.INI"));
    EXPECT_EQ(readFile("Gigdates.INI.oversized"), oversized);
    ASSERT_EQ(messages.all().size(), 2);
    EXPECT_EQ(messages.all()[1].title, "Settings Set Aside");
    EXPECT_TRUE(messages.all()[1].text.contains(QDir::current().filePath("Gigdates.INI ")));
    EXPECT_TRUE(messages.all()[1].text.contains(QDir::current().filePath("Gigdates.INI.oversized.")));

    // Met by a write, the next one goes beside the first, and the write starts a new file.
    const QByteArray second = atBound + "yz";
    writeFile("Gigdates.INI", second);
    EXPECT_TRUE(settings.put("Main", "XPos", "5"));
    EXPECT_EQ(readFile("Gigdates.INI"), "[Main]\nXPos=5\n");
    EXPECT_EQ(readFile("Gigdates.INI.oversized"), oversized);
    EXPECT_EQ(readFile("Gigdates.INI.oversized2"), second);
    ASSERT_EQ(messages.all().size(), 3);
    EXPECT_TRUE(messages.all()[2].text.contains(QDir::current().filePath("Gigdates.INI.oversized2.")));
}

// A file that is not read (too large for its bound, or no plain file at all) and cannot be set
// aside (here, its name cannot grow) reads as empty, is told of once, and is never written over;
// nothing waits on a named pipe.
TEST(SettingsManager, AFileNotReadThatCannotBeSetAsideIsToldOfOnceAndKept)
{
    const QString name(250, u'n');
    const QByteArray oversized = "[Main]\nXPos=1\n";
    const auto isPipe = [&] {
        struct stat status {};
        return ::lstat(QFile::encodeName(name).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    };
    const struct {
        const char *what;
        std::function<void()> make;
        std::function<bool()> kept;
    } cases[] = {
        {"too large", [&] { writeFile(name, oversized); }, [&] { return readFile(name) == oversized; }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0); }, isPipe},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ShownMessages messages;
        c.make();
        const gig::test::PipeWatch watch(name);
        SettingsManager settings(name, oversized.size() - 1);
        EXPECT_EQ(settings.get("Main", "XPos", "default"), "default");
        EXPECT_EQ(settings.get("Main", "XPos", "default"), "default");
        EXPECT_FALSE(settings.put("Main", "XPos", "2"));
        EXPECT_TRUE(c.kept());
        EXPECT_FALSE(watch.readerWaited()) << "a read waited on the named pipe";
        ASSERT_EQ(messages.all().size(), 1);
        EXPECT_EQ(messages.all()[0].title, "Settings Not Read");
        EXPECT_TRUE(messages.all()[0].text.contains(QDir::current().filePath(name)));
        EXPECT_TRUE(messages.all()[0].text.contains("File name too long"));
        QFile::remove(name);
    }
}

// A file that cannot be written is told of, naming it and the reason, once for each reason until
// a write succeeds again, however many windows save meanwhile; a caller that asks for the
// reason is left to say it. What an edit itself refuses is no failure to write.
TEST(SettingsManager, AFileThatCannotBeWrittenIsToldOfOnceForEachReason)
{
    const QString name = QStringLiteral("Gigdates.INI");
    const struct {
        const char *what;
        std::function<bool()> make;
        const char *reason;
    } cases[] = {
        {"its lock file a folder",
         [&] { return QFile::remove(name + ".lock") && QDir().mkdir(name + ".lock"); }, "Is a directory"},
        {"a link to a file in a missing folder",
         [&] { return QFile::remove(name) && QFile::link("missing/Gigdates.INI", name); }, "No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ShownMessages messages;
        SettingsManager settings(name, kMaxBytes);
        ASSERT_TRUE(settings.put("Main", "XPos", "1"));
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(settings.put("Main", "XPos", "2"));
        EXPECT_FALSE(settings.putInt("Main", "YPos", 3));
        EXPECT_FALSE(settings.put("Main", "", "refused"));
        QString why;
        EXPECT_FALSE(settings.edit([](IniDocument &ini) { return ini.put("Main", "Width", "4"); }, &why));
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        ASSERT_EQ(messages.all().size(), 1);
        EXPECT_EQ(messages.all()[0].title, "Settings Not Saved");
        EXPECT_TRUE(messages.all()[0].text.contains(QDir::current().filePath(name) + " ")) << messages.all()[0].text.toStdString();
        EXPECT_TRUE(messages.all()[0].text.contains(c.reason));

        // Mended, the file is written again; failing again later, it is told of again.
        ASSERT_TRUE(QDir().rmdir(name + ".lock") || QFile::remove(name));
        EXPECT_TRUE(settings.put("Main", "XPos", "5"));
        EXPECT_EQ(settings.get("Main", "XPos"), "5");
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(settings.put("Main", "XPos", "6"));
        EXPECT_EQ(messages.all().size(), 2);
        QDir().rmdir(name + ".lock");
        QFile::remove(name);
    }
}
