// E-mail and FTP of the same CSV of about 100 MB (the song list's export of 1,100,000 songs) to
// local servers (the test peers: python3-aiosmtpd and python3-pyftpdlib), each against the curl
// command line sending the same to the same server, median of three:
//   - mailed as an attachment by the e-mail procedure, from the start of the send to the
//     server's acceptance (target: within 2 times);
//   - uploaded by the FTP procedure, folder change, listing and rename included (target: within
//     2 times);
//   - the longest the windows went unanswered while each procedure ran (target: within 250 ms);
//   - the benchmark's peak memory, the attachment not held whole.
// The procedures run as the program runs them: on a logical thread, their windows open
// (offscreen unless a display platform is named).
#include "bench_support.h"
#include "freeze_watch.h"
#include "local_peer.h"

#include "export/ftp_files_procedure.h"
#include "export/send_email.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace gig;

namespace {

constexpr int Rounds = 3;
constexpr int Songs = 1100000;

// Rows shaped as the song list's CSV export: quoted texts, a comma inside the notes; written as
// they are made, so that the benchmark's own memory stays small beside the procedures'.
void writeSongsCsv(const QString &path, int songs)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Title,Artist,Genre,Vocalist,Key,BPM,Print,Status,Recording,Album,Notes\r\n");
    const char *genres[] = {"Rock", "Pop", "Blues", "Jazz", "Country"};
    for (int i = 0; i < songs; ++i) {
        file.write("\"Song " + QByteArray::number(i) + "\",\"Artist " + QByteArray::number(i % 20000) + "\","
                   + genres[i % 5] + "," + (i % 2 ? "Ann" : "Bob") + ",C#," + QByteArray::number(60 + i % 120) + ","
                   + (i % 3 ? "No" : "Yes") + ",Current,Recorded,\"Album " + QByteArray::number(i % 3000)
                   + "\",\"Notes, " + QByteArray::number(i) + "\"\r\n");
    }
}

double seconds(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

double curlSeconds(const QStringList &arguments)
{
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s"), QStringLiteral("-S")} + arguments);
    curl.waitForFinished(-1);
    const double taken = seconds(clock);
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
    return taken;
}

// How long a procedure took, and the longest the main loop went without a turn meanwhile.
struct Run {
    double seconds = 0;
    double pauseMs = 0;
};

Run mailRun(int port, const QString &file)
{
    Run taken;
    test::FreezeWatch freeze;
    platform::ThreadManager::instance().runMainThread([&] {
        freeze.start();
        QElapsedTimer clock;
        clock.start();
        if (!system::SendEmail(QStringLiteral("127.0.0.1"), port, QStringLiteral("band@example.org"),
                               QStringLiteral("booker@example.org"), QStringLiteral("Song List"), {}, file,
                               QStringLiteral("Please find the attached file.")))
            std::fprintf(stderr, "the e-mail procedure failed\n");
        taken = {seconds(clock), freeze.longestMs()};
    });
    return taken;
}

Run ftpRun(int port, const QString &folder, const QString &name)
{
    Run taken;
    test::FreezeWatch freeze;
    platform::ThreadManager::instance().runMainThread([&] {
        freeze.start();
        system::FtpParameters job;
        job.server = QStringLiteral("127.0.0.1");
        job.port = port;
        job.user = test::FtpPeer::User;
        job.password = test::FtpPeer::Password;
        system::FtpFileRow row;
        row.dir = folder;
        row.localFile = name;
        row.useTempFile = 32;
        system::FtpFilesQueue rows{row};
        QElapsedTimer clock;
        clock.start();
        if (!system::FTP_Files_Procedure(rows, job))
            std::fprintf(stderr, "the FTP procedure failed\n");
        taken = {seconds(clock), freeze.longestMs()};
    });
    return taken;
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    platform::appSettings().init(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);

    const QString csv = work.filePath(QStringLiteral("songs.csv"));
    writeSongsCsv(csv, Songs);
    const qint64 csvBytes = QFile(csv).size();

    test::MailSink sink;
    test::FtpPeer ftp;
    if (!sink.start() || !ftp.start()) {
        std::fprintf(stderr, "the local servers did not start (python3-aiosmtpd, python3-pyftpdlib)\n");
        return 1;
    }
    const QString smtp = QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port());
    const QString ftpUrl = QStringLiteral("ftp://127.0.0.1:%1/").arg(ftp.port());
    const QString user = test::FtpPeer::User + u':' + test::FtpPeer::Password;

    std::vector<double> curlMail, ourMail, curlFtp, ourFtp, mailPause, ftpPause;
    int uploaded = 0; // whole copies found on the server
    const auto countUpload = [&] {
        uploaded += QFile(ftp.path(QStringLiteral("songs.csv"))).size() == csvBytes ? 1 : 0;
        QFile::remove(ftp.path(QStringLiteral("songs.csv")));
    };
    for (int round = 0; round < Rounds; ++round) {
        curlMail.push_back(curlSeconds({QStringLiteral("--url"), smtp, QStringLiteral("--mail-from"),
                                        QStringLiteral("band@example.org"), QStringLiteral("--mail-rcpt"),
                                        QStringLiteral("booker@example.org"), QStringLiteral("-H"),
                                        QStringLiteral("Subject: Song List"), QStringLiteral("-F"),
                                        QStringLiteral("=Please find the attached file.;type=text/plain"),
                                        QStringLiteral("-F"), QStringLiteral("=@%1;encoder=base64").arg(csv)}));
        const Run mail = mailRun(sink.port(), csv);
        ourMail.push_back(mail.seconds);
        mailPause.push_back(mail.pauseMs);
        curlFtp.push_back(curlSeconds({QStringLiteral("-T"), csv, QStringLiteral("--user"), user, ftpUrl}));
        countUpload();
        const Run upload = ftpRun(ftp.port(), work.path(), QStringLiteral("songs.csv"));
        ourFtp.push_back(upload.seconds);
        ftpPause.push_back(upload.pauseMs);
        countUpload();
    }
    const long peakKb = bench::peakKilobytes(); // before the arrived messages are read
    const int arrived = int(sink.messages().size());

    const double mailCurl = bench::median(curlMail), mail = bench::median(ourMail);
    const double ftpCurl = bench::median(curlFtp), upload = bench::median(ourFtp);
    const double megabytes = double(csvBytes) / 1e6;
    std::printf("CSV of %d songs: %.1f MB; messages arrived: %d of %d\n", Songs, megabytes, arrived, 2 * Rounds);
    std::printf("e-mail %.0f MB: curl %.3f s, the e-mail procedure %.3f s, ratio %.2f (target <= 2)\n", megabytes,
                mailCurl, mail, mail / mailCurl);
    std::printf("files uploaded whole: %d of %d\n", uploaded, 2 * Rounds);
    std::printf("FTP %.0f MB: curl %.3f s, the FTP procedure %.3f s, ratio %.2f (target <= 2)\n", megabytes, ftpCurl,
                upload, upload / ftpCurl);
    std::printf("peak memory of the benchmark: %.0f MB (the attachment is read as it goes)\n", double(peakKb) / 1024);
    std::printf("longest pause: e-mail %.0f ms, FTP %.0f ms (target: within 250 ms)\n",
                *std::max_element(mailPause.begin(), mailPause.end()),
                *std::max_element(ftpPause.begin(), ftpPause.end()));
    return 0;
}
