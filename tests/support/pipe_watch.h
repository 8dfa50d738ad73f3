#pragma once

#include "late_watch.h"
#include "wait_limit.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gig::test {

// While it lives, a watcher on a thread of its own stands by a named pipe that no writer opens,
// which the code under test must never wait on. Once `limit` has passed, any reader found
// waiting on the pipe (a reader's open waits for a writer; so does its read) is let go: the
// watcher opens the writing end and closes it at once, so the reader meets the end of the
// pipe. Code that waits there then goes on, late, and the test fails on readerWaited() instead
// of hanging.
class PipeWatch {
public:
    explicit PipeWatch(const QString &path, std::chrono::milliseconds limit = WaitLimit)
        : m_path(QFile::encodeName(QDir::current().absoluteFilePath(path)))
        , m_watch(limit, [this] { letReaderGo(); })
    {
    }

    bool readerWaited() const { return m_waited; }

private:
    // Opening the writing end without waiting succeeds only while a reader has the pipe open.
    void letReaderGo()
    {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
            m_waited = true;
        ::close(fd);
    }

    const QByteArray m_path;
    std::atomic<bool> m_waited = false;
    LateWatch m_watch; // last: it starts once the members it uses are there
};

} // namespace gig::test
