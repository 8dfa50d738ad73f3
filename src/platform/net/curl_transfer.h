#pragma once

#include <QString>
#include <QStringList>

#include <curl/curl.h>

#include <vector>

namespace gig::platform::detail {

// One libcurl transfer: the easy handle, the lists its options point at, and the server's last
// answer, kept so that a failure can be reported with what the server said. Every command the
// client sends is traced (when tracing is on) with the argument of a log-in command masked.
class CurlTransfer {
public:
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    CURL *handle() const { return m_easy; }
    // A string list that lives as long as the transfer.
    curl_slist *list(const QStringList &items);
    // A MIME structure owned by the transfer (freed with it).
    curl_mime *mime();
    // Connect, answer and stall limits in seconds.
    void setTimeout(int seconds);

    long responseCode() const;
    // The server's last reply line, reply code first; empty when it said nothing.
    const QString &lastReply() const { return m_lastReply; }
    // What failed, in words, followed by the server's answer when it gave an error reply.
    QString failureText(CURLcode code) const;
    // The server the transfer went to, with its port: "mail.example.org (port 587)".
    QString serverName() const;

private:
    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *self);
    void traceOut(const QByteArray &line) const;

    CURL *m_easy = nullptr;
    std::vector<curl_slist *> m_lists;
    curl_mime *m_mime = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
    QString m_lastReply;
    bool m_quitting = false;
};

// The text for a line the client sends, with the secret of a log-in command masked.
QString maskedCommand(const QByteArray &line);

} // namespace gig::platform::detail
