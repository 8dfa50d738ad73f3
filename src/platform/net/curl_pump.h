#pragma once

#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <memory>

namespace gig::platform::detail {

class CurlTransfer;

// Runs one libcurl transfer at a time through the multi interface, polled from the main loop,
// so that a window waiting for it stays live. The connections stay open between transfers
// (the pump's connection cache), until reset().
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
    // Drops the running transfer (no callback) and closes every connection.
    void reset();

signals:
    // After each turn of a running transfer: its progress callbacks may have moved.
    void polled();

private:
    void poll();
    void removeTransfer();

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    std::unique_ptr<CurlTransfer> m_transfer;
    std::function<void(CURLcode)> m_finished;
};

} // namespace gig::platform::detail
