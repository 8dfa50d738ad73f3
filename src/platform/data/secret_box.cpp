/*
 * Encrypts and decrypts text fields with libsodium secretbox under a per-user key kept in a file
 * of its own. Both protect and reveal get the key through userKey. userKey opens the key file,
 * checks that it is this user's regular, private file, repairs or remakes the key where it can,
 * and reports what it found through a KeyNotice. The key bytes are wiped from memory after each
 * use. The stored form is the marker followed by base64 of the nonce and then the box.
 */
#include "platform/data/secret_box.h"

#include "platform/core/set_aside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace gig::platform {

namespace {

// The prefix that tells a protected value from clear text, tested by isProtected.
const QString Marker = QStringLiteral("$gsb1$");
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;
using Notice = SecretBox::KeyNotice;

QString systemError()
{
    // Reads errno, so it must be called right after the failing system call.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads exactly a key's bytes from an open key file; false when it holds more or fewer.
bool readKeyBytes(int fd, Key &key)
{
    // One byte more than a key is read so that a file that is too long is noticed; a 33-byte file
    // fills got to 33 and is refused, as is a 31-byte one.
    std::array<unsigned char, crypto_secretbox_KEYBYTES + 1> bytes{};
    std::size_t got = 0;
    for (;;) {
        const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
        // Reading stops at end of file, on an error, or when the buffer is full and the next read
        // asks for zero bytes.
        if (read <= 0)
            break;
        got += std::size_t(read);
    }
    const bool whole = got == key.size();
    if (whole)
        std::copy_n(bytes.begin(), key.size(), key.begin());
    // The buffer is wiped whatever the outcome, since it may hold key bytes.
    sodium_memzero(bytes.data(), bytes.size());
    return whole;
}

// Made with O_EXCL and mode 0600 from the start, so the key is never readable by others, and a
// key that another program made at the same moment wins rather than being overwritten.
bool makeKey(const QString &path, Key &key, QString &error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot be made: the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Another maker got there first, so its key is read and used instead, without following a
    // symbolic link.
    if (fd < 0 && errno == EEXIST) {
        const int other = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool read = other >= 0 && readKeyBytes(other, key);
        if (other >= 0)
            ::close(other);
        if (!read)
            error = QStringLiteral("cannot be read");
        return read;
    }
    if (fd < 0) {
        error = QStringLiteral("cannot be made: ") + systemError();
        return false;
    }
    // A fresh random key is written and flushed to disk before it is used; a failed write removes
    // the partial file, so a later call makes the key again.
    randombytes_buf(key.data(), key.size());
    const bool written = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    if (!written)
        error = QStringLiteral("cannot be written: ") + systemError();
    ::close(fd);
    if (!written)
        QFile::remove(path);
    return written;
}

// The user's key, looked after as the class says. `sealedWaits`: a protected value is to be
// opened with it, so a key found missing is worth telling about.
bool userKey(Key &key, bool sealedWaits, Notice *notice)
{
    const QString path = SecretBox::keyFilePath();
    Notice found;
    found.keyFile = path;
    // tell fills the caller's notice only when something worth telling was found (kind not None)
    // and otherwise leaves it untouched.
    const auto tell = [&](bool ok) {
        if (notice && found.kind != Notice::Kind::None)
            *notice = found;
        return ok;
    };
    const auto unusable = [&](const QString &reason) {
        found.kind = Notice::Kind::Unusable;
        found.reason = reason;
        return tell(false);
    };
    // anew makes a fresh key and reports MadeAnew, with the path where a damaged key was set
    // aside, or an empty path for a missing key.
    const auto anew = [&](const QString &setAsidePath) {
        QString error;
        if (!makeKey(path, key, error))
            return unusable(error);
        found.kind = Notice::Kind::MadeAnew;
        found.setAside = setAsidePath;
        return tell(true);
    };
    // libsodium must be started before randombytes_buf or secretbox is used.
    if (sodium_init() < 0)
        return unusable(QStringLiteral("cannot be used: the encryption library did not start"));

    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            // When nothing protected waits, a missing key is made with no notice; when a protected
            // value waits, the user is told, because that value was sealed with a key that is now
            // gone.
            if (!sealedWaits) {
                QString error;
                return makeKey(path, key, error) || unusable(error);
            }
            return anew({});
        }
        // ELOOP comes from O_NOFOLLOW when the key path is a symbolic link.
        return unusable(errno == ELOOP ? QStringLiteral("is not a plain file")
                                       : QStringLiteral("cannot be read: ") + systemError());
    }
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0;
    // The reason is built now so the errno of a failing fstat is kept; the branches below replace
    // it.
    QString reason = QStringLiteral("cannot be read: ") + systemError();
    if (usable && !S_ISREG(info.st_mode)) {
        usable = false;
        reason = QStringLiteral("is not a plain file");
    } else if (usable && info.st_uid != ::geteuid()) {
        usable = false;
        reason = QStringLiteral("belongs to another user");
    } else if (usable && (info.st_mode & 077) != 0) {
        usable = ::fchmod(fd, 0600) == 0;
        reason = QStringLiteral("can be read by other users and cannot be made private: ") + systemError();
        if (usable)
            found.kind = Notice::Kind::MadePrivate;
    }
    // Only a usable file is read, and its descriptor is closed before any outcome is reported.
    const bool whole = usable && readKeyBytes(fd, key);
    ::close(fd);
    if (!usable)
        return unusable(reason);
    if (whole)
        return tell(true);
    QString why;
    // A key of the wrong length is set aside with a ".damaged" suffix before a new one is made, so
    // its bytes are kept.
    const QString aside = setAside(path, QStringLiteral(".damaged"), &why);
    if (aside.isEmpty())
        return unusable(QStringLiteral("is damaged and cannot be set aside: ") + why);
    return anew(aside);
}

} // namespace

QString SecretBox::keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Gigdates/field.key");
}

bool SecretBox::isProtected(const QString &stored)
{
    return stored.startsWith(Marker);
}

std::optional<QString> SecretBox::protect(const QString &clear, KeyNotice *notice)
{
    // The empty text needs no key, so no key file is made or checked for it.
    if (clear.isEmpty())
        return QString();
    Key key;
    if (!userKey(key, false, notice))
        return std::nullopt;
    const QByteArray message = clear.toUtf8();
    // The layout is nonce, then MAC, then ciphertext; a 10-byte UTF-8 text gives 24 + 16 + 10 = 50
    // bytes before base64.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    return Marker + QString::fromLatin1(sealed.toBase64(QByteArray::OmitTrailingEquals));
}

QString SecretBox::reveal(const QString &stored, KeyNotice *notice)
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(Marker.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray sealed = decoded.decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    Key key;
    // Malformed base64, or a body shorter than a nonce plus a MAC, gives the empty text before the
    // key file is touched.
    if (!decoded || sealed.size() < overhead || !userKey(key, true, notice))
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray message(sealed.size() - overhead, '\0');
    // The MAC is checked before any message is written, so a wrong key or altered bytes make the
    // call fail and the empty text is returned.
    const bool opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                                   nonce + crypto_secretbox_NONCEBYTES,
                                                   quint64(sealed.size()) - crypto_secretbox_NONCEBYTES,
                                                   nonce, key.data())
                        == 0;
    sodium_memzero(key.data(), key.size());
    return opened ? QString::fromUtf8(message) : QString();
}

} // namespace gig::platform
