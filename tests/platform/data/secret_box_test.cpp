#include "data_test_support.h"

#include "platform/data/secret_box.h"

#include <QDir>
#include <QFile>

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

TEST_F(SecretBoxTest, APasswordOfUpTo146BytesStaysWithinTheFieldWidth)
{
    EXPECT_LE(SecretBox::protect(QString(146, QLatin1Char('x'))).value().size(), 255);
    EXPECT_GT(SecretBox::protect(QString(147, QLatin1Char('x'))).value().size(), 255);
}

} // namespace
} // namespace gig::platform
