// Writes the data files that a new data folder starts with into the folder given (the current
// folder without one): ZIPS.db, the zip-code table that the program never creates, made from
// the program's own definition of the table, with a few rows of public zip-code facts.

#include "dictionary/tables.h"
#include "platform/data/file_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

struct Zip {
    const char *code, *city, *state, *areaCode, *timeZone;
    double longitude, latitude;
};

const Zip kZips[] = {
    {"00501", "Holtsville", "NY", "631", "Eastern", -73.05, 40.81},
    {"02134", "Allston", "MA", "617", "Eastern", -71.13, 42.35},
    {"10001", "New York", "NY", "212", "Eastern", -73.99, 40.75},
    {"20500", "Washington", "DC", "202", "Eastern", -77.04, 38.90},
    {"60601", "Chicago", "IL", "312", "Central", -87.62, 41.89},
    {"80202", "Denver", "CO", "303", "Mountain", -104.99, 39.75},
    {"90210", "Beverly Hills", "CA", "310", "Pacific", -118.41, 34.09},
    {"96813", "Honolulu", "HI", "808", "Hawaii", -157.85, 21.31},
    {"99501", "Anchorage", "AK", "907", "Alaska", -149.88, 61.22},
};

} // namespace

int main(int argc, char **argv)
{
    using gig::platform::Level;
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1 && !QDir::setCurrent(arguments[1])) {
        std::fprintf(stderr, "No folder %s\n", qPrintable(arguments[1]));
        return 1;
    }
    const gig::platform::TableDef &table = gig::system::tableDef(gig::system::Table::Zips);
    // Made anew each time, so that the file holds these rows and nothing else.
    QFile::remove(table.filePath());
    gig::platform::FileManager zips(table);
    zips.setCreateWhenMissing(true);
    if (zips.open() != Level::Ok)
        return 1;
    for (const Zip &zip : kZips) {
        gig::platform::Record &row = zips.buffer();
        row.clear();
        row.set(u"ZIP:ZIPCODE", zip.code);
        row.set(u"ZIP:CITY", zip.city);
        row.set(u"ZIP:STATE", zip.state);
        row.set(u"ZIP:AREACODE", zip.areaCode);
        row.set(u"ZIP:TIMEZONE", zip.timeZone);
        row.set(u"ZIP:LONGITUDE", zip.longitude);
        row.set(u"ZIP:LATITUDE", zip.latitude);
        if (zips.insert() != Level::Ok)
            return 1;
    }
    zips.close();
    std::printf("%s\n", qPrintable(QDir::current().absoluteFilePath(table.filePath())));
    return 0;
}
