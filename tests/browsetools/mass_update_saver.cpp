// The second program of the tests that kill a mass update while it saves its stored sets, or
// run two of them at once: saves sets into "massupdate.ini" in its current folder.
//
//   mass_update_saver rewrite <generation> <sets> <rows>
//       saves the sets "Set 1" ... "Set <sets>" over and over until killed, every row of every
//       save holding its generation (counting up from <generation>);
//   mass_update_saver add <prefix> <sets> <rows>
//       saves the sets "<prefix>1" ... "<prefix><sets>" once each, then ends.
#include "browsetools/mass_update_class.h"
#include "mass_update_saver.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString mode = args[1];
    const int sets = args[3].toInt();
    const int rows = args[4].toInt();

    gig::system::MassUpdateClass update;
    update.setId(gig::test::kSaverSection);
    update.setIni(QStringLiteral(".\\massupdate.ini"));
    const auto save = [&](const QString &name, qint64 generation) {
        update.rows() = gig::test::saverRows(rows, generation);
        QString why;
        if (!update.saveSet(name, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return false;
        }
        return true;
    };
    if (mode == QLatin1String("rewrite")) {
        for (qint64 generation = args[2].toLongLong();; ++generation) {
            for (int set = 1; set <= sets; ++set) {
                if (!save(QStringLiteral("Set %1").arg(set), generation))
                    return 1;
            }
        }
    }
    if (mode == QLatin1String("add")) {
        for (int set = 1; set <= sets; ++set) {
            if (!save(args[2] + QString::number(set), set))
                return 1;
        }
        return 0;
    }
    return 2;
}
