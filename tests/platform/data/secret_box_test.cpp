/*
 * Exercises SecretBox, which seals the protected Tun:Secret field before FileManager stores it and
 * opens it again when a record is read, using a key file under the config folder of the current
 * directory. The fixture opens the tunes file in SetUp. stored reads the raw column through a
 * separate connection, and writeKey and fileBytes let tests damage the key file and inspect what
 * was set aside. Tests cover sealing and reading back, clear values left by older files, damaged,
 * readable or unusable keys, and the longest value the field can hold once sealed.
 */
#include "data_test_support.h"

#include "platform/data/secret_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>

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
        // An unreadable file yields a marker rather than an empty array, so it cannot pass for an
        // empty set-aside key.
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
    // The clear password is searched for in the raw database bytes too, not only in the column.
    EXPECT_FALSE(raw.readAll().contains("hunter2"));

    m_file.buffer().clear();
    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "hunter2");

    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(SecretBox::keyFilePath()).constData(), &info), 0);
    // Only the permission bits are compared: the key must be readable and writable by its owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(SecretBox::keyFilePath().startsWith(QDir::current().absoluteFilePath("config")));
}

TEST_F(SecretBoxTest, AClearValueFromAnOlderFileIsReadAndProtectedAtTheNextSave)
{
    addTune(m_file, "old");
    // Writes a clear value directly, as an older file would hold it.
    RawFile("TUNES.db").exec("UPDATE Tunes SET Secret = 'plain pw'");
    ASSERT_EQ(m_file.first(), Level::Ok);
    // An unsealed value is read as it stands.
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "plain pw");
    ASSERT_EQ(m_file.update(), Level::Ok);
    // The next save seals it, and reading it again still gives the clear text.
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
    // Once the key is gone a new one is made, so the old sealed value cannot be opened and reads
    // as empty, as does a malformed one.
    EXPECT_EQ(SecretBox::reveal(sealed), "");
    EXPECT_EQ(SecretBox::reveal("$gsb1$not base64!"), "");
    // An empty value stays empty, so a blank field is stored blank rather than sealed.
    EXPECT_EQ(SecretBox::protect("").value(), "");
}

// A damaged key does not block saving: it is set aside, a new one is made, and the user is told
// which file it was and that the password must be typed again. A key damaged again is set aside
// beside the first, which stays.
TEST_F(SecretBoxTest, ADamagedKeyIsSetAsideAndMadeAnew)
{
    m_file.buffer().set(u"Tun:Secret", "hunter2");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    const QString key = SecretBox::keyFilePath();
    const struct {
        QByteArray bytes;
        const char *setAside;
    } damages[] = {
        {"damaged", ".damaged"},
        {QByteArray(33, 'k'), ".damaged2"}, // one byte too long
    };
    for (const auto &damage : damages) {
        writeKey(key, damage.bytes);
        // Message counts are taken relative to this round, because the first round's messages
        // remain.
        const size_t before = shownNumbers().size();
        ASSERT_EQ(m_file.first(), Level::Ok);
        // The sealed value belonged to the damaged key, so it reads as blank, and exactly one
        // message is added.
        EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "");
        ASSERT_EQ(shownNumbers().size(), before + 1) << damage.setAside;
        EXPECT_EQ(shownNumbers().back(), int(Message::ProtectionKeyMadeAnew));
        const QString text = lastShown().text;
        EXPECT_TRUE(text.contains(key + " was damaged (it is kept as " + key + damage.setAside + ")")) << text.toStdString();
        EXPECT_TRUE(text.contains("please type it again")) << text.toStdString();
        // The damaged bytes are kept unchanged under the set-aside name, and the new key is 32
        // bytes long.
        EXPECT_EQ(fileBytes(key + damage.setAside), damage.bytes);
        EXPECT_EQ(QFileInfo(key).size(), 32);

        // The password typed again is kept with the new key.
        m_file.buffer().set(u"Tun:Secret", "hunter3");
        ASSERT_EQ(m_file.update(), Level::Ok);
        ASSERT_EQ(m_file.first(), Level::Ok);
        EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "hunter3");
        // The new key works without any further message.
        EXPECT_EQ(shownNumbers().size(), before + 1);
    }
    EXPECT_EQ(fileBytes(key + ".damaged"), "damaged") << "the key set aside first stays";
}

// A key that other users can read, in its group or beyond, is made private again, and the user
// is told so.
TEST_F(SecretBoxTest, AKeyOthersCanReadIsMadePrivateAgain)
{
    m_file.buffer().set(u"Tun:Secret", "hunter2");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    const QByteArray key = QFile::encodeName(SecretBox::keyFilePath());
    // Each mode lets the group, others, or both read the key.
    for (const mode_t mode : {0644, 0640, 0660, 0604}) {
        ASSERT_EQ(chmod(key.constData(), mode), 0);
        const size_t before = shownNumbers().size();
        ASSERT_EQ(m_file.first(), Level::Ok);
        // The value is still opened with the readable key, which is then put back to 0600 and
        // reported once.
        EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "hunter2") << std::oct << mode;
        struct stat info {};
        ASSERT_EQ(stat(key.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << std::oct << mode;
        ASSERT_EQ(shownNumbers().size(), before + 1) << std::oct << mode;
        EXPECT_EQ(shownNumbers().back(), int(Message::ProtectionKeyMadePrivate));
        EXPECT_TRUE(lastShown().text.contains(SecretBox::keyFilePath() + " could be read by other users"));
        EXPECT_TRUE(lastShown().text.contains("made private again"));
    }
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
    // A directory where the key should be makes the key unusable without making it look damaged.
    ASSERT_TRUE(QDir().mkdir(key));

    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Secret").toString(), "");
    // Reading shows only ProtectedValueNotRead and gives a blank secret.
    ASSERT_EQ(shownNumbers(), std::vector<int>{int(Message::ProtectedValueNotRead)});
    EXPECT_TRUE(lastShown().text.contains("the protection key " + key + " is not a plain file"))
        << lastShown().text.toStdString();

    m_file.buffer().set(u"Tun:Title", "changed");
    m_file.buffer().set(u"Tun:Secret", "new pw");
    // The update still succeeds: the title is written, the sealed column keeps its old contents,
    // and ProtectedValueNotKept is shown.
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
    // A new record stores a blank secret rather than the clear text.
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Secret FROM Tunes WHERE Title = 'second'"), QStringList{""});
    QFile raw(m_file.table().filePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("new pw"));
    EXPECT_FALSE(bytes.contains("other pw"));
}

// A key that is not this user's own plain file is left as it is, and named with what is wrong.
TEST_F(SecretBoxTest, AKeyThatCannotBeUsedIsLeftAsItIs)
{
    const QString key = SecretBox::keyFilePath();
    const struct {
        const char *reason;
        std::function<bool()> make; // false when this machine cannot make the case
    } cases[] = {
        {"is not a plain file", [&] { return QDir().mkpath(key); }},
        // Only the superuser can give a file away.
        {"belongs to another user", [&] {
             writeKey(key, QByteArray(32, 'k'));
             return chown(QFile::encodeName(key).constData(), 65534, 65534) == 0;
         }},
    };
    QStringList notMade;
    for (const auto &c : cases) {
        // Each case starts from no key, no set-aside copy and an existing config folder, so
        // nothing is left over from the previous case.
        QFile::remove(key + ".damaged");
        QFile::remove(key);
        QDir(key).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(key).absolutePath()));
        if (!c.make()) {
            notMade << QString::fromLatin1(c.reason);
            continue;
        }
        // Type, owner and size together are enough to show the key was not touched.
        const auto state = [&key] {
            const QFileInfo info(key);
            return std::tuple{info.isDir(), info.ownerId(), info.size()};
        };
        const auto before = state();
        SecretBox::KeyNotice notice;
        // protect returns an empty result and a notice of kind Unusable that names the reason.
        EXPECT_FALSE(SecretBox::protect("pw", &notice)) << c.reason;
        EXPECT_EQ(notice.kind, SecretBox::KeyNotice::Kind::Unusable) << c.reason;
        EXPECT_EQ(notice.reason, QString::fromLatin1(c.reason));
        EXPECT_EQ(state(), before) << c.reason;
        // An unusable key is not set aside the way a damaged one is.
        EXPECT_FALSE(QFileInfo::exists(key + ".damaged")) << c.reason;
    }
    // Cases that could be made were still checked; the skip only says which ones were not.
    if (!notMade.isEmpty())
        GTEST_SKIP() << "this machine cannot make a key that " << notMade.join(", ").toStdString()
                     << " (it takes the superuser)";
}

TEST_F(SecretBoxTest, APasswordOfUpTo146BytesStaysWithinTheFieldWidth)
{
    // Sealed text from 146 characters fits in 255 and from 147 does not, so 146 is the longest
    // password the field keeps.
    EXPECT_LE(SecretBox::protect(QString(146, QLatin1Char('x'))).value().size(), 255);
    EXPECT_GT(SecretBox::protect(QString(147, QLatin1Char('x'))).value().size(), 255);
}

} // namespace
} // namespace gig::platform
