#include "platform/net/curl_pump.h"

#include "platform/net/curl_transfer.h"

namespace gig::platform::detail {

namespace {

// How often a running transfer is moved on; the sockets are not blocked on.
constexpr int PollMs = 5;

} // namespace

CurlPump::CurlPump(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &CurlPump::poll);
}

CurlPump::~CurlPump()
{
    reset();
}

void CurlPump::start(std::unique_ptr<CurlTransfer> transfer, std::function<void(CURLcode)> finished)
{
    removeTransfer();
    if (!m_multi)
        m_multi = curl_multi_init();
    m_transfer = std::move(transfer);
    m_finished = std::move(finished);
    curl_multi_add_handle(m_multi, m_transfer->handle());
    m_timer.start();
}

void CurlPump::reset()
{
    m_timer.stop();
    m_finished = nullptr;
    removeTransfer();
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

void CurlPump::removeTransfer()
{
    if (m_transfer && m_multi)
        curl_multi_remove_handle(m_multi, m_transfer->handle());
    m_transfer.reset();
}

void CurlPump::poll()
{
    int running = 0;
    curl_multi_perform(m_multi, &running);
    emit polled();
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE || !m_transfer || message->easy_handle != m_transfer->handle())
            continue;
        const CURLcode result = message->data.result;
        m_timer.stop();
        curl_multi_remove_handle(m_multi, m_transfer->handle());
        // The callback may start the next transfer or reset the pump.
        // The finished transfer stays readable until the next start or reset.
        auto finished = std::move(m_finished);
        m_finished = nullptr;
        finished(result);
        return;
    }
}

} // namespace gig::platform::detail
