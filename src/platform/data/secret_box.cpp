#include "platform/data/secret_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace gig::platform {

namespace {

const QString Marker = QStringLiteral("$gsb1$");
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool readKey(const QString &path, Key &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(qint64(key.size()) + 1);
    if (bytes.size() != qsizetype(key.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return true;
}

// Made with O_EXCL and mode 0600 from the start, so the key is never readable by others, and a
// key that another program made at the same moment wins rather than being overwritten.
bool makeKey(const QString &path, Key &key)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return readKey(path, key);
    randombytes_buf(key.data(), key.size());
    const bool written = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        QFile::remove(path);
        return false;
    }
    return true;
}

bool userKey(bool create, Key &key)
{
    if (sodium_init() < 0)
        return false;
    const QString path = SecretBox::keyFilePath();
    if (readKey(path, key))
        return true;
    return create && !QFileInfo::exists(path) && makeKey(path, key);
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

std::optional<QString> SecretBox::protect(const QString &clear)
{
    if (clear.isEmpty())
        return QString();
    Key key;
    if (!userKey(true, key))
        return std::nullopt;
    const QByteArray message = clear.toUtf8();
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    return Marker + QString::fromLatin1(sealed.toBase64(QByteArray::OmitTrailingEquals));
}

QString SecretBox::reveal(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(Marker.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray sealed = decoded.decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    Key key;
    if (!decoded || sealed.size() < overhead || !userKey(false, key))
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray message(sealed.size() - overhead, '\0');
    const bool opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                                   nonce + crypto_secretbox_NONCEBYTES,
                                                   quint64(sealed.size()) - crypto_secretbox_NONCEBYTES,
                                                   nonce, key.data())
                        == 0;
    sodium_memzero(key.data(), key.size());
    return opened ? QString::fromUtf8(message) : QString();
}

} // namespace gig::platform
