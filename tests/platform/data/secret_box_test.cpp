#include "data_test_support.h"

#include "platform/data/secret_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace gig::platform {
namespace {

using test::DataTest;
using test::RawFile;
using test::tunes;

class SecretBoxTest : public DataTest {
protected:
    void SetUp() override { ASSERT_EQ(m_file.open(), Level::Ok); }

    QString stored() { return RawFile("TUNES.db").column("SELECT Secret FROM Tunes").value(0); }

    static void writeKey(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    FileManager m_file{tunes(), m_errors};
};

TEST_F(SecretBoxTest, AProtectedFieldIsNeverStoredInClear)
{
    m_file.buffer().set(u"Tun:Secret", "hunter2");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    EXPECT_TRUE(stored().startsWith("$gsb1$"));
    EXPECT_FALSE(stored().contains("hunter2"));
    QFile raw(m_file.table().filePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("hunter2"));

    m_file.buffer().clear();
    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "hunter2");

    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(SecretBox::keyFilePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(SecretBox::keyFilePath().startsWith(QDir::current().absoluteFilePath("config")));
}

TEST_F(SecretBoxTest, AClearValueFromAnOlderFileIsReadAndProtectedAtTheNextSave)
{
    addTune(m_file, "old");
    RawFile("TUNES.db").exec("UPDATE Tunes SET Secret = 'plain pw'");
    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "plain pw");
    ASSERT_EQ(m_file.update(), Level::Ok);
    EXPECT_TRUE(SecretBox::isProtected(stored()));
    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "plain pw");
}

TEST_F(SecretBoxTest, AValueProtectedForAnotherKeyOpensToNothing)
{
    const QString sealed = SecretBox::protect("pw").value();
    EXPECT_NE(SecretBox::protect("pw").value(), sealed); // a fresh nonce each time
    EXPECT_EQ(SecretBox::reveal(sealed), "pw");
    ASSERT_TRUE(QFile::remove(SecretBox::keyFilePath()));
    EXPECT_EQ(SecretBox::reveal(sealed), "");
    EXPECT_EQ(SecretBox::reveal("$gsb1$not base64!"), "");
    EXPECT_EQ(SecretBox::protect("").value(), "");
}

// A damaged key does not block saving: it is set aside, a new one is made, and the user is told
// which file it was and that the password must be typed again.
TEST_F(SecretBoxTest, ADamagedKeyIsSetAsideAndMadeAnew)
{
    m_file.buffer().set(u"Tun:Secret", "hunter2");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    const QString key = SecretBox::keyFilePath();
    writeKey(key, "damaged");

    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "");
    ASSERT_EQ(shownNumbers(), std::vector<int>{int(Message::ProtectionKeyMadeAnew)});
    const QString text = lastShown().text;
    EXPECT_TRUE(text.contains(key + " was damaged (it is kept as " + key + ".damaged)")) << text.toStdString();
    EXPECT_TRUE(text.contains("please type it again")) << text.toStdString();
    EXPECT_EQ(fileBytes(key + ".damaged"), "damaged");

    // The password typed again is kept with the new key.
    m_file.buffer().set(u"Tun:Secret", "hunter3");
    ASSERT_EQ(m_file.update(), Level::Ok);
    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "hunter3");
    EXPECT_EQ(shownNumbers().size(), 1u);
    EXPECT_EQ(QFileInfo(key).size(), 32);
}

// A key that other users can read is made private again, and the user is told so.
TEST_F(SecretBoxTest, AKeyOthersCanReadIsMadePrivateAgain)
{
    m_file.buffer().set(u"Tun:Secret", "hunter2");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    const QByteArray key = QFile::encodeName(SecretBox::keyFilePath());
    ASSERT_EQ(chmod(key.constData(), 0644), 0);

    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "hunter2");
    struct stat info {};
    ASSERT_EQ(stat(key.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(shownNumbers(), std::vector<int>{int(Message::ProtectionKeyMadePrivate)});
    EXPECT_TRUE(lastShown().text.contains(SecretBox::keyFilePath() + " could be read by other users"));
    EXPECT_TRUE(lastShown().text.contains("made private again"));
}

// A key that cannot be used never blocks the rest of the record: the other values are saved,
// the protected one is never stored in clear and keeps what the file held, and the user is told
// which key it is and what to do.
TEST_F(SecretBoxTest, AnUnusableKeyNeverBlocksTheRestOfTheRecord)
{
    m_file.buffer().set(u"Tun:Title", "first");
    m_file.buffer().set(u"Tun:Secret", "hunter2");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    const QString sealed = stored();
    const QString key = SecretBox::keyFilePath();
    ASSERT_TRUE(QFile::remove(key));
    ASSERT_TRUE(QDir().mkdir(key));

    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "");
    ASSERT_EQ(shownNumbers(), std::vector<int>{int(Message::ProtectedValueNotRead)});
    EXPECT_TRUE(lastShown().text.contains("the protection key " + key + " is not a plain file"))
        << lastShown().text.toStdString();

    m_file.buffer().set(u"Tun:Title", "changed");
    m_file.buffer().set(u"Tun:Secret", "new pw");
    ASSERT_EQ(m_file.update(), Level::Ok);
    EXPECT_EQ(lastShown().number, int(Message::ProtectedValueNotKept));
    const QString text = lastShown().text;
    EXPECT_TRUE(text.contains("Tun:Secret was not saved: the protection key " + key)) << text.toStdString();
    EXPECT_TRUE(text.contains("Everything else was saved")) << text.toStdString();
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList{"changed"});
    EXPECT_EQ(stored(), sealed);

    m_file.buffer().clear();
    m_file.buffer().set(u"Tun:Title", "second");
    m_file.buffer().set(u"Tun:Secret", "other pw");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Secret FROM Tunes WHERE Title = 'second'"), QStringList{""});
    QFile raw(m_file.table().filePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("new pw"));
    EXPECT_FALSE(bytes.contains("other pw"));
}

TEST_F(SecretBoxTest, APasswordOfUpTo146BytesStaysWithinTheFieldWidth)
{
    EXPECT_LE(SecretBox::protect(QString(146, QLatin1Char('x'))).value().size(), 255);
    EXPECT_GT(SecretBox::protect(QString(147, QLatin1Char('x'))).value().size(), 255);
}

} // namespace
} // namespace gig::platform
