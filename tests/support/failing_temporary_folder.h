#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace gig::test {

// While it lives, the storage engine keeps its temporary files (a sort too large for memory, a
// temporary table or database) in `folder`, and every write to one of them fails with
// `writeResult`: SQLITE_FULL, as the engine's file layer answers when the disk is full, or
// SQLITE_IOERR_WRITE, as it answers any other failed write. Data files are opened and written as
// ever. (The engine reads the environment's temporary folder once, when it starts, so a test
// cannot point it elsewhere through TMPDIR.) For connections opened meanwhile.
class FailingTemporaryFolder {
public:
    FailingTemporaryFolder(const QString &folder, int writeResult)
        : m_folder(QFile::encodeName(folder))
        , m_savedFolder(sqlite3_temp_directory)
        , m_system(sqlite3_vfs_find(nullptr))
        , m_writeResult(writeResult)
    {
        sqlite3_temp_directory = m_folder.data();
        m_vfs = *m_system;
        m_vfs.zName = "gig_failing_temporary_folder";
        m_vfs.szOsFile = int(sizeof(TemporaryFile)) + m_system->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingTemporaryFolder()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_system, 1);
        sqlite3_temp_directory = m_savedFolder;
    }
    FailingTemporaryFolder(const FailingTemporaryFolder &) = delete;
    FailingTemporaryFolder &operator=(const FailingTemporaryFolder &) = delete;

private:
    // A temporary file: the system's own file behind it takes every call but a write.
    struct TemporaryFile {
        sqlite3_file base;
        sqlite3_file *own;
        int writeResult;
    };
    static sqlite3_file *own(sqlite3_file *file) { return reinterpret_cast<TemporaryFile *>(file)->own; }

    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        const auto *self = static_cast<const FailingTemporaryFolder *>(vfs->pAppData);
        sqlite3_vfs *system = self->m_system;
        constexpr int temporary =
            SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;
        if ((flags & temporary) == 0)
            return system->xOpen(system, name, file, flags, outFlags);
        static const sqlite3_io_methods methods = {
            1,
            [](sqlite3_file *f) { return own(f)->pMethods->xClose(own(f)); },
            [](sqlite3_file *f, void *out, int n, sqlite3_int64 at) { return own(f)->pMethods->xRead(own(f), out, n, at); },
            [](sqlite3_file *f, const void *, int, sqlite3_int64) {
                return reinterpret_cast<TemporaryFile *>(f)->writeResult;
            },
            [](sqlite3_file *f, sqlite3_int64 size) { return own(f)->pMethods->xTruncate(own(f), size); },
            [](sqlite3_file *f, int how) { return own(f)->pMethods->xSync(own(f), how); },
            [](sqlite3_file *f, sqlite3_int64 *size) { return own(f)->pMethods->xFileSize(own(f), size); },
            [](sqlite3_file *f, int lock) { return own(f)->pMethods->xLock(own(f), lock); },
            [](sqlite3_file *f, int lock) { return own(f)->pMethods->xUnlock(own(f), lock); },
            [](sqlite3_file *f, int *held) { return own(f)->pMethods->xCheckReservedLock(own(f), held); },
            [](sqlite3_file *f, int op, void *arg) { return own(f)->pMethods->xFileControl(own(f), op, arg); },
            [](sqlite3_file *f) { return own(f)->pMethods->xSectorSize(own(f)); },
            [](sqlite3_file *f) { return own(f)->pMethods->xDeviceCharacteristics(own(f)); },
            nullptr, nullptr, nullptr, nullptr, // no shared memory: a temporary file has none
            nullptr, nullptr,                   // no mapping: every write comes through xWrite
        };
        auto *temporaryFile = reinterpret_cast<TemporaryFile *>(file);
        temporaryFile->own = reinterpret_cast<sqlite3_file *>(temporaryFile + 1);
        temporaryFile->writeResult = self->m_writeResult;
        const int rc = system->xOpen(system, name, temporaryFile->own, flags, outFlags);
        temporaryFile->base.pMethods = rc == SQLITE_OK ? &methods : nullptr;
        return rc;
    }

    QByteArray m_folder;
    char *m_savedFolder;
    sqlite3_vfs *m_system;
    int m_writeResult;
    sqlite3_vfs m_vfs{};
};

} // namespace gig::test
