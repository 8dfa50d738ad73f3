// E-mail and FTP against local servers (the test peers: python3-aiosmtpd and python3-pyftpdlib),
// each against the curl command line sending the same to the same server, median of five:
//   - a CSV of 20,000 songs (about 1.8 MB) mailed as an attachment by the e-mail procedure,
//     from the start of the send to the server's acceptance (target: within 2 times);
//   - a 90 MB file uploaded by the FTP procedure, folder change, listing and rename included
//     (target: within 2 times).
// The procedures run as the program runs them: on a logical thread, their windows open
// (offscreen unless a display platform is named).
#include "bench_support.h"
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

#include <cstdio>

using namespace gig;

namespace {

constexpr int Rounds = 5;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Rows shaped as the song list's CSV export: quoted texts, a comma inside the notes.
QByteArray songsCsv(int songs)
{
    QByteArray csv = "Title,Artist,Genre,Vocalist,Key,BPM,Print,Status,Recording,Album,Notes\r\n";
    const char *genres[] = {"Rock", "Pop", "Blues", "Jazz", "Country"};
    for (int i = 0; i < songs; ++i) {
        csv += "\"Song " + QByteArray::number(i) + "\",\"Artist " + QByteArray::number(i % 20000) + "\","
               + genres[i % 5] + "," + (i % 2 ? "Ann" : "Bob") + ",C#," + QByteArray::number(60 + i % 120) + ","
               + (i % 3 ? "No" : "Yes") + ",Current,Recorded,\"Album " + QByteArray::number(i % 3000)
               + "\",\"Notes, " + QByteArray::number(i) + "\"\r\n";
    }
    return csv;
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

double mailSeconds(int port, const QString &file)
{
    double taken = 0;
    platform::ThreadManager::instance().runMainThread([&] {
        QElapsedTimer clock;
        clock.start();
        if (!system::SendEmail(QStringLiteral("127.0.0.1"), port, QStringLiteral("band@example.org"),
                               QStringLiteral("booker@example.org"), QStringLiteral("Song List"), {}, file,
                               QStringLiteral("Please find the attached file.")))
            std::fprintf(stderr, "the e-mail procedure failed\n");
        taken = seconds(clock);
    });
    return taken;
}

double ftpSeconds(int port, const QString &folder, const QString &name)
{
    double taken = 0;
    platform::ThreadManager::instance().runMainThread([&] {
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
        taken = seconds(clock);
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
    writeFile(csv, songsCsv(20000));
    const QString big = work.filePath(QStringLiteral("big.bin"));
    {
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131) % 251);
        QFile file(big);
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < 90; ++i)
            file.write(block);
    }

    test::MailSink sink;
    test::FtpPeer ftp;
    if (!sink.start() || !ftp.start()) {
        std::fprintf(stderr, "the local servers did not start (python3-aiosmtpd, python3-pyftpdlib)\n");
        return 1;
    }
    const QString smtp = QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port());
    const QString ftpUrl = QStringLiteral("ftp://127.0.0.1:%1/").arg(ftp.port());
    const QString user = test::FtpPeer::User + u':' + test::FtpPeer::Password;

    std::vector<double> curlMail, ourMail, curlFtp, ourFtp;
    int uploaded = 0; // whole copies found on the server
    for (int round = 0; round < Rounds; ++round) {
        curlMail.push_back(curlSeconds({QStringLiteral("--url"), smtp, QStringLiteral("--mail-from"),
                                        QStringLiteral("band@example.org"), QStringLiteral("--mail-rcpt"),
                                        QStringLiteral("booker@example.org"), QStringLiteral("-H"),
                                        QStringLiteral("Subject: Song List"), QStringLiteral("-F"),
                                        QStringLiteral("=Please find the attached file.;type=text/plain"),
                                        QStringLiteral("-F"), QStringLiteral("=@%1;encoder=base64").arg(csv)}));
        ourMail.push_back(mailSeconds(sink.port(), csv));
        curlFtp.push_back(curlSeconds({QStringLiteral("-T"), big, QStringLiteral("--user"), user, ftpUrl}));
        uploaded += QFile(ftp.path(QStringLiteral("big.bin"))).size() == QFile(big).size() ? 1 : 0;
        QFile::remove(ftp.path(QStringLiteral("big.bin")));
        ourFtp.push_back(ftpSeconds(ftp.port(), work.path(), QStringLiteral("big.bin")));
        uploaded += QFile(ftp.path(QStringLiteral("big.bin"))).size() == QFile(big).size() ? 1 : 0;
        QFile::remove(ftp.path(QStringLiteral("big.bin")));
    }
    const int arrived = int(sink.messages().size());

    const double mailCurl = bench::median(curlMail), mail = bench::median(ourMail);
    const double ftpCurl = bench::median(curlFtp), upload = bench::median(ourFtp);
    std::printf("CSV of 20,000 songs: %.2f MB; messages arrived: %d of %d\n", double(QFile(csv).size()) / 1e6,
                arrived, 2 * Rounds);
    std::printf("e-mail: curl %.3f s, the e-mail procedure %.3f s, ratio %.2f (target <= 2)\n", mailCurl, mail,
                mail / mailCurl);
    std::printf("90 MB files uploaded whole: %d of %d\n", uploaded, 2 * Rounds);
    std::printf("FTP 90 MB: curl %.3f s, the FTP procedure %.3f s, ratio %.2f (target <= 2)\n", ftpCurl, upload,
                upload / ftpCurl);
    return 0;
}
