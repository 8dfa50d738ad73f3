#pragma once

#include "platform/net/curl_pump.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

namespace gig::platform {

// Sends one e-mail message through an SMTP server without blocking the window that waits for
// it. The message is built by libcurl's MIME builder: a text body, an optional HTML body (the
// two as alternatives) and attached files. Header values (subject, addresses, file names) are
// single-line by construction: line breaks and other control characters never reach the
// header block, and non-ASCII subjects are encoded, so no value can add a header or a
// recipient. Encryption is used whenever the server offers it.
class NetEmailSend : public QObject {
    Q_OBJECT
public:
    explicit NetEmailSend(QObject *parent = nullptr);
    ~NetEmailSend() override;

    QString server;
    int port = 25;
    QString from;
    QString toList;  // addresses separated by "," or ";"
    QString ccList;
    QString bccList; // receives the message, named in no header
    QString subject;
    QString attachmentList; // local files separated by ";"
    QString messageText;
    QString messageHtml;
    int inactiveTimeoutSeconds = 30;

    // Starts sending the message built from the members. It ends with messageSent() once the
    // server has accepted it, or errorTrap() (also for a message that cannot be built: no
    // recipient, an unusable address, an unreadable attachment), always from the main loop.
    void sendMail();
    // True while a message is on its way.
    bool sending() const { return m_pump.busy(); }
    // Abandons a message on its way, even one whose acceptance the server has yet to give;
    // nothing is reported.
    void kill();

    // An address list split into its addresses, blanks trimmed, empty ones dropped.
    static QStringList splitAddresses(const QString &list);
    // The subject as it goes into the header: one line, RFC 2047 encoded when not plain ASCII.
    static QByteArray encodedSubject(const QString &subject);

signals:
    // While the message goes: the bytes sent of the whole (total 0 while it is not known); may
    // be emitted from the thread a transfer's turn runs on.
    void progress(qint64 sent, qint64 total);
    void messageSent();
    void errorTrap(const QString &errorText, const QString &functionName);

private:
    void fail(const QString &text);
    static int transferInfo(void *self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent);

    detail::CurlPump m_pump;
    std::atomic<qint64> m_sentShown = -1;
};

} // namespace gig::platform
