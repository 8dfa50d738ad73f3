#include "platform/settings/settings_manager.h"

#include "platform/core/file_error.h"
#include "platform/core/regular_file.h"
#include "platform/core/set_aside.h"
#include "platform/errors/error_manager.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace gig::platform {

namespace {

// How long a writer waits for another to finish; a write takes milliseconds.
constexpr int kLockWaitMs = 10000;

// Why a settings file was not read, and what follows its name once it is set aside for it.
enum class Unread { No, Oversized, NotAFile };
const QString kOversizedSuffix = QStringLiteral(".oversized");
const QString kNotAFileSuffix = QStringLiteral(".notafile");

// What tells one state of a file on disk from another: a write here renames a new file over
// the old one (a new identity), and anything else that writes changes its size or its times.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp of(const struct stat &info)
    {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// The content last read or written of each file, by absolute path; and the state of each file
// that was too large and could not be set aside, when the user has been told.
class ContentCache {
public:
    std::shared_ptr<const IniDocument> find(const QString &path, const FileStamp &stamp)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_files.find(path);
        return found != m_files.end() && found->second.stamp == stamp ? found->second.content : nullptr;
    }
    void keep(const QString &path, const FileStamp &stamp, std::shared_ptr<const IniDocument> content)
    {
        std::lock_guard guard(m_lock);
        m_files[path] = {stamp, std::move(content)};
    }
    // True the first time for each state of the file.
    bool firstNotSetAside(const QString &path, const FileStamp &stamp)
    {
        std::lock_guard guard(m_lock);
        const auto [told, first] = m_notSetAside.try_emplace(path, stamp);
        if (!first && told->second == stamp)
            return false;
        told->second = stamp;
        return true;
    }
    // True the first time for each reason a file was not written, until a write succeeds: a
    // file that cannot be written fails every window's save for the same reason.
    bool firstNotWritten(const QString &path, const QString &why)
    {
        std::lock_guard guard(m_lock);
        return m_notWritten[path].insert(why).second;
    }
    void written(const QString &path)
    {
        std::lock_guard guard(m_lock);
        m_notWritten.erase(path);
    }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const IniDocument> content;
    };
    std::mutex m_lock;
    std::map<QString, Entry> m_files;
    std::map<QString, FileStamp> m_notSetAside;
    std::map<QString, std::set<QString>> m_notWritten;
};

ContentCache &cache()
{
    static ContentCache files;
    return files;
}

const std::shared_ptr<const IniDocument> &emptyContent()
{
    static const auto empty = std::make_shared<const IniDocument>();
    return empty;
}

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp::of(info);
}

// What a read of a file found: its content (a missing file reads as empty), or none when it
// exists but cannot be read, or was not read for being larger than its bound or not a file at
// all (a folder, a named pipe, a device).
struct Read {
    std::shared_ptr<const IniDocument> content;
    Unread unread = Unread::No;
    QString errorText = {}; // why a file that exists could not be read
};

Read load(const QString &path, qint64 maxBytes)
{
    const std::optional<FileStamp> now = stampOf(path);
    if (!now)
        return {errno == ENOENT ? emptyContent() : nullptr};
    // Only a file read whole is kept: a named pipe's stamp is never found here. Whether what
    // stands there is a file at all is known once it is opened, before its size counts.
    if (std::shared_ptr<const IniDocument> kept = now->size <= maxBytes ? cache().find(path, *now) : nullptr)
        return {kept};
    QFile file;
    QString errorText;
    switch (openRegularFile(path, &file, &errorText)) {
    case FileRead::Ok: break;
    case FileRead::NotRegular: return {nullptr, Unread::NotAFile};
    default: return QFile::exists(path) ? Read{nullptr, Unread::No, errorText} : Read{emptyContent()};
    }
    // The stamp of the file opened, which may be newer than the one looked at above.
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        return {nullptr, Unread::No, QString::fromLocal8Bit(std::strerror(errno))};
    if (info.st_size > maxBytes)
        return {nullptr, Unread::Oversized};
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {nullptr, Unread::Oversized};
    auto content = std::make_shared<const IniDocument>(IniDocument::parse(bytes));
    cache().keep(path, FileStamp::of(info), content);
    return {content};
}

// Empty when saved, else why not.
QString save(const QString &path, const IniDocument &content, qint64 maxBytes)
{
    const QByteArray bytes = content.serialize();
    if (bytes.size() > maxBytes)
        return QStringLiteral("It would grow past the %1 bytes the program keeps in it").arg(maxBytes);
    if (QString reason = saveWhole(path, bytes); !reason.isEmpty())
        return reason;
    cache().written(path);
    if (const std::optional<FileStamp> stamp = stampOf(path))
        cache().keep(path, *stamp, std::make_shared<const IniDocument>(content));
    return {};
}

// The turn of one writer among every process's: an advisory lock on "<file>.lock", a file that
// stays beside the settings file (it cannot be the settings file itself, which each write
// replaces). The system drops the lock with the process that held it, so a writer that was
// killed never leaves the others waiting.
class WriterTurn {
public:
    explicit WriterTurn(const QString &path)
    {
        const QString lock = path + QStringLiteral(".lock");
        m_fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            m_errorText = QStringLiteral("Its lock file %1 cannot be opened (%2)")
                              .arg(QDir::toNativeSeparators(lock), QString::fromLocal8Bit(std::strerror(errno)));
        const QDeadlineTimer deadline(kLockWaitMs);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                m_errorText = errno == EWOULDBLOCK ? QStringLiteral("Another program keeps it locked")
                                                   : QString::fromLocal8Bit(std::strerror(errno));
                ::close(m_fd);
                m_fd = -1;
            } else {
                QThread::msleep(2);
            }
        }
    }
    ~WriterTurn()
    {
        if (m_fd >= 0)
            ::close(m_fd); // drops the lock
    }
    WriterTurn(const WriterTurn &) = delete;
    WriterTurn &operator=(const WriterTurn &) = delete;
    bool held() const { return m_fd >= 0; }
    // Why the turn was not had.
    QString errorText() const { return m_errorText; }

private:
    int m_fd = -1;
    QString m_errorText;
};

// Serialises the writers of this process on one file; WriterTurn does it between processes.
std::mutex &writerLockOf(const QString &path)
{
    static std::mutex registryLock;
    static std::map<QString, std::unique_ptr<std::mutex>> locks;
    std::lock_guard guard(registryLock);
    std::unique_ptr<std::mutex> &lock = locks[path];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

// Moves a file that is still not read for the same reason once this writer has its turn out of
// the way, and then, holding nothing (the user may take a while), says which file went where.
void setAsideUnread(const QString &path, qint64 maxBytes, Unread why)
{
    const bool oversized = why == Unread::Oversized;
    MessageTexts texts{.file = QDir::toNativeSeparators(path)};
    {
        std::lock_guard writers(writerLockOf(path));
        // Without the turn the move is still safe: it replaces nothing and keeps every byte.
        const WriterTurn turn(path);
        const std::optional<FileStamp> now = stampOf(path);
        if (!now || load(path, maxBytes).unread != why)
            return; // another writer got there first
        const QString aside = setAside(path, oversized ? kOversizedSuffix : kNotAFileSuffix, &texts.errorText);
        if (aside.isEmpty() && !cache().firstNotSetAside(path, *now))
            return;
        texts.message = QDir::toNativeSeparators(aside);
    }
    const bool moved = !texts.message.isEmpty();
    appErrors().raise(oversized ? (moved ? Message::SettingsSetAside : Message::SettingsNotSetAside)
                                : (moved ? Message::SettingsNotAFileSetAside : Message::SettingsNotAFileNotSetAside),
                      texts);
}

// The file's content, once a file too large for its bound, or no file at all, has been set
// aside.
Read loadSettingAside(const QString &path, qint64 maxBytes)
{
    const Read read = load(path, maxBytes);
    if (read.unread == Unread::No)
        return read;
    setAsideUnread(path, maxBytes, read.unread);
    return load(path, maxBytes);
}

// What an edit came to. A file not read for being too large or no file at all, which could not
// be set aside, is NotRead: the user was told then that it is not saved until it is moved away.
enum class Edit { Done, Refused, NotRead, Failed };

// An edit, once this writer has the turn; *why says why the file was not written.
Edit editHeld(const QString &path, qint64 maxBytes, const std::function<bool(IniDocument &)> &change, QString *why)
{
    const Read now = load(path, maxBytes);
    if (!now.content) {
        switch (now.unread) {
        case Unread::Oversized: *why = QStringLiteral("It is larger than this program ever makes it"); return Edit::NotRead;
        case Unread::NotAFile: *why = QStringLiteral("It is no plain file"); return Edit::NotRead;
        case Unread::No: *why = QStringLiteral("It cannot be read (%1)").arg(now.errorText); return Edit::Failed;
        }
    }
    IniDocument changed = *now.content;
    if (!change(changed))
        return Edit::Refused;
    if (!changed.modified())
        return Edit::Done;
    *why = save(path, changed, maxBytes);
    return why->isEmpty() ? Edit::Done : Edit::Failed;
}

} // namespace

SettingsManager::SettingsManager(const QString &fileName, qint64 maxBytes)
{
    init(fileName, maxBytes);
}

void SettingsManager::init(const QString &fileName, qint64 maxBytes)
{
    m_fileName = QString(fileName).replace(u'\\', u'/');
    m_maxBytes = maxBytes;
}

QString SettingsManager::fileName() const
{
    return m_fileName;
}

qint64 SettingsManager::maxBytes() const
{
    return m_maxBytes;
}

std::shared_ptr<const IniDocument> SettingsManager::content() const
{
    std::shared_ptr<const IniDocument> content =
        loadSettingAside(QFileInfo(m_fileName).absoluteFilePath(), m_maxBytes).content;
    return content ? content : emptyContent();
}

bool SettingsManager::edit(const std::function<bool(IniDocument &)> &change, QString *errorText)
{
    if (errorText)
        errorText->clear();
    // A manager given no file yet (before start-up sets it) keeps nothing.
    if (m_fileName.isEmpty())
        return false;
    const QString path = QFileInfo(m_fileName).absoluteFilePath();
    // Setting a file aside takes the writers' turn itself.
    loadSettingAside(path, m_maxBytes);
    Edit done = Edit::Failed;
    QString why;
    {
        std::lock_guard writers(writerLockOf(path));
        const WriterTurn turn(path);
        why = turn.errorText();
        if (turn.held())
            done = editHeld(path, m_maxBytes, change, &why);
    }
    if (done == Edit::Done || done == Edit::Refused)
        return done == Edit::Done;
    if (errorText)
        *errorText = why;
    else if (done == Edit::Failed && cache().firstNotWritten(path, why))
        appErrors().raise(Message::SettingsNotWritten, {.file = QDir::toNativeSeparators(path), .errorText = why});
    return false;
}

QString SettingsManager::get(const QString &section, const QString &key, const QString &defaultValue) const
{
    return content()->get(section, key, defaultValue);
}

QString SettingsManager::text(const QString &section, const QString &key, qsizetype maxLength,
                              const QString &defaultValue) const
{
    return content()->text(section, key, maxLength, defaultValue);
}

int SettingsManager::getInt(const QString &section, const QString &key, int defaultValue) const
{
    return content()->getInt(section, key, defaultValue);
}

QStringList SettingsManager::keys(const QString &section) const
{
    return content()->keys(section);
}

QStringList SettingsManager::sections() const
{
    return content()->sections();
}

bool SettingsManager::put(const QString &section, const QString &key, const QString &value)
{
    return edit([&](IniDocument &ini) { return ini.put(section, key, value); });
}

bool SettingsManager::putInt(const QString &section, const QString &key, int value)
{
    return put(section, key, QString::number(value));
}

bool SettingsManager::removeKey(const QString &section, const QString &key)
{
    return edit([&](IniDocument &ini) {
        ini.removeKey(section, key);
        return true;
    });
}

bool SettingsManager::removeSection(const QString &section)
{
    return edit([&](IniDocument &ini) {
        ini.removeSection(section);
        return true;
    });
}

SettingsManager &appSettings()
{
    static SettingsManager manager;
    return manager;
}

} // namespace gig::platform
