#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace gig::platform::detail {

class CurlTransfer;

// Runs one libcurl transfer at a time through the multi interface, driven by the main loop:
// after each turn the sockets libcurl waits on are watched, and the next turn comes when one of
// them is ready or libcurl's own timer is due, so a window waiting for the transfer stays live
// and nothing is polled while it waits. Each turn runs on a thread of its own while the main
// loop goes on: libcurl waits inside a turn at times (for a mail server's acceptance of the
// message, for an FTP server's answer once a file's data has gone), as long as the server takes.
// The connections stay open between transfers (the pump's connection cache), until reset().
class CurlPump : public QObject {
    Q_OBJECT
public:
    explicit CurlPump(QObject *parent = nullptr);
    ~CurlPump() override;

    // Starts `transfer`; `finished` runs from the main loop when it has ended. Called while the
    // pump is idle.
    void start(std::unique_ptr<CurlTransfer> transfer, std::function<void(CURLcode)> finished);
    // The running transfer, or the one that has just finished while its callback runs.
    CurlTransfer *transfer() const { return m_transfer.get(); }
    bool busy() const { return m_finished != nullptr; }
    // Drops the running transfer (no callback), cut off where it stands, even while it waits
    // on the server; and closes every connection.
    void reset();

signals:
    // After each turn of a running transfer: its progress callbacks may have moved.
    void polled();

private:
    // The notifiers of one socket libcurl waits on.
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    // One turn of the transfer (after a socket became ready to read or, `writable`, to write,
    // or the timer ran out) started on its thread; nothing is watched until it has ended.
    void turn(bool writable);
    // On the pump's thread once a turn has ended: the next wait, and the end reported.
    void turned(unsigned turnNumber);
    // Ends every connection the pump has open, so that nothing more goes over them.
    void cutConnections();
    void waitForTurn();
    // Watches what libcurl now waits on, and sets the timer for its next turn.
    void waitForNextTurn();
    void watch(int socket, bool read, bool write);
    void forget(Watch &watch);
    void forgetAll();
    bool finishIfDone();
    void removeTransfer();

    // The connections' sockets, so that a turn waiting on one can be cut short from here.
    static int socketOpened(void *self, curl_socket_t socket, curlsocktype purpose);
    static int closeSocket(void *self, curl_socket_t socket);

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    std::map<int, Watch> m_sockets;
    std::unique_ptr<CurlTransfer> m_transfer;
    std::function<void(CURLcode)> m_finished;
    std::future<void> m_turn;
    unsigned m_turnNumber = 0; // a turn's end reported after a reset is not taken
    std::mutex m_socketsLock;
    std::set<curl_socket_t> m_connections;
};

} // namespace gig::platform::detail
