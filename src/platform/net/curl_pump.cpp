#include "platform/net/curl_pump.h"

#include "platform/net/curl_transfer.h"

#include <QElapsedTimer>

#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gig::platform::detail {

namespace {

// libcurl sends one piece of an upload per turn, and a piece it encodes itself (a mail's
// base64 attachment) is a few hundred bytes. While the socket takes them, the transfer is
// turned again at once, for up to this long, before the main loop gets its turn.
constexpr qint64 SendBurstNs = 2'000'000;

// At times libcurl waits on no socket while it could go on (a passive data connection it has
// yet to open, with nothing but a distant time-out set): it is then turned again after this
// long.
constexpr long IdleTurnMs = 5;

curl_off_t bytesSent(CURL *easy)
{
    curl_off_t sent = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    return sent;
}

} // namespace

CurlPump::CurlPump(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { turn(false); });
}

CurlPump::~CurlPump()
{
    reset();
}

void CurlPump::start(std::unique_ptr<CurlTransfer> transfer, std::function<void(CURLcode)> finished)
{
    waitForTurn();
    removeTransfer();
    if (!m_multi)
        m_multi = curl_multi_init();
    m_transfer = std::move(transfer);
    m_finished = std::move(finished);
    CURL *easy = m_transfer->handle();
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &CurlPump::socketOpened);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlPump::closeSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_multi_add_handle(m_multi, easy);
    m_timer.start(0);
}

void CurlPump::reset()
{
    m_timer.stop();
    // A transfer on its way is cut off where it stands: removed as it is, libcurl would end it
    // as if it were whole (a mail's end of data sent) and wait for the server's answer.
    if (m_finished)
        cutConnections();
    waitForTurn();
    m_finished = nullptr;
    removeTransfer();
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
    forgetAll();
}

void CurlPump::removeTransfer()
{
    if (m_transfer && m_multi)
        curl_multi_remove_handle(m_multi, m_transfer->handle());
    m_transfer.reset();
}

void CurlPump::turn(bool writable)
{
    if (!m_multi || !m_finished || m_turn.valid())
        return;
    m_timer.stop();
    for (auto &[socket, watch] : m_sockets) {
        for (QSocketNotifier *notifier : {watch.read.get(), watch.write.get()}) {
            if (notifier)
                notifier->setEnabled(false);
        }
    }
    const unsigned number = ++m_turnNumber;
    m_turn = std::async(std::launch::async, [this, number, writable, multi = m_multi,
                                             easy = m_transfer->handle()] {
        int running = 0;
        curl_multi_perform(multi, &running);
        if (writable) {
            QElapsedTimer burst;
            burst.start();
            while (burst.nsecsElapsed() < SendBurstNs) {
                const curl_off_t before = bytesSent(easy);
                curl_multi_perform(multi, &running);
                if (bytesSent(easy) == before)
                    break;
            }
        }
        QMetaObject::invokeMethod(this, [this, number] { turned(number); }, Qt::QueuedConnection);
    });
}

void CurlPump::turned(unsigned turnNumber)
{
    if (!m_turn.valid() || turnNumber != m_turnNumber)
        return;
    m_turn.get();
    // What libcurl closed in this turn is forgotten before the main loop looks at it again.
    waitForNextTurn();
    if (!finishIfDone())
        emit polled();
}

void CurlPump::cutConnections()
{
    // A turn waiting on a server then sees its connection end, and returns.
    const std::lock_guard lock(m_socketsLock);
    for (const curl_socket_t socket : m_connections)
        ::shutdown(socket, SHUT_RDWR);
}

void CurlPump::waitForTurn()
{
    if (m_turn.valid())
        m_turn.get();
}

int CurlPump::socketOpened(void *self, curl_socket_t socket, curlsocktype purpose)
{
    // A socket libcurl accepts (an active FTP data connection) is closed without our callback.
    if (purpose == CURLSOCKTYPE_IPCXN) {
        auto *pump = static_cast<CurlPump *>(self);
        const std::lock_guard lock(pump->m_socketsLock);
        pump->m_connections.insert(socket);
    }
    return CURL_SOCKOPT_OK;
}

int CurlPump::closeSocket(void *self, curl_socket_t socket)
{
    auto *pump = static_cast<CurlPump *>(self);
    {
        const std::lock_guard lock(pump->m_socketsLock);
        pump->m_connections.erase(socket);
    }
    return ::close(socket);
}

void CurlPump::waitForNextTurn()
{
    fd_set read;
    fd_set write;
    fd_set error;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&error);
    int highest = -1;
    curl_multi_fdset(m_multi, &read, &write, &error, &highest);
    for (auto it = m_sockets.begin(); it != m_sockets.end();) {
        if (it->first > highest || (!FD_ISSET(it->first, &read) && !FD_ISSET(it->first, &write))) {
            forget(it->second);
            it = m_sockets.erase(it);
        } else {
            ++it;
        }
    }
    for (int socket = 0; socket <= highest; ++socket) {
        if (FD_ISSET(socket, &read) || FD_ISSET(socket, &write))
            watch(socket, FD_ISSET(socket, &read), FD_ISSET(socket, &write));
    }
    long milliseconds = -1;
    curl_multi_timeout(m_multi, &milliseconds);
    if (highest < 0 && m_finished && (milliseconds < 0 || milliseconds > IdleTurnMs))
        milliseconds = IdleTurnMs;
    if (milliseconds < 0)
        m_timer.stop();
    else
        m_timer.start(int(milliseconds));
}

void CurlPump::watch(int socket, bool read, bool write)
{
    Watch &watch = m_sockets[socket];
    const auto follow = [this, socket](std::unique_ptr<QSocketNotifier> &notifier, QSocketNotifier::Type type,
                                       bool wanted) {
        if (!notifier && wanted) {
            notifier = std::make_unique<QSocketNotifier>(qintptr(socket), type);
            const bool writable = type == QSocketNotifier::Write;
            connect(notifier.get(), &QSocketNotifier::activated, this, [this, writable] { turn(writable); });
        }
        if (notifier)
            notifier->setEnabled(wanted);
    };
    follow(watch.read, QSocketNotifier::Read, read);
    follow(watch.write, QSocketNotifier::Write, write);
}

void CurlPump::forget(Watch &watch)
{
    // A notifier may be the one whose signal is being handled: it goes once that is over.
    for (std::unique_ptr<QSocketNotifier> *notifier : {&watch.read, &watch.write}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            notifier->release()->deleteLater();
        }
    }
}

void CurlPump::forgetAll()
{
    for (auto &[socket, watch] : m_sockets)
        forget(watch);
    m_sockets.clear();
}

bool CurlPump::finishIfDone()
{
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE || !m_transfer || message->easy_handle != m_transfer->handle())
            continue;
        const CURLcode result = message->data.result;
        emit polled();
        m_timer.stop();
        curl_multi_remove_handle(m_multi, m_transfer->handle());
        // The callback may start the next transfer or reset the pump.
        // The finished transfer stays readable until the next start or reset.
        auto finished = std::move(m_finished);
        m_finished = nullptr;
        finished(result);
        return true;
    }
    return false;
}

} // namespace gig::platform::detail
