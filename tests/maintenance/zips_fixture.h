#pragma once

// The zip-code table as the sales and zip-code windows meet it: a small ZIPS file made for the
// test, since the program never creates one.

#include "catalog_fixture.h"

namespace gig::system::test {

const QString kZips = QStringLiteral("Browse the ZIPS file");

enum ZipColumn { ZipCode = 0, ZipCity, ZipState, AreaCode, TimeZone };

class ZipsTest : public CatalogTest {
protected:
    // Five codes, one of them ZIP+4, one with lower-case letters in its state and time zone.
    static void makeZips()
    {
        platform::FileManager &zips = access(Table::Zips);
        zips.setCreateWhenMissing(true);
        ASSERT_EQ(zips.open(), platform::Level::Ok);
        zips.close();
        zips.setCreateWhenMissing(false);
        const struct {
            const char *code, *city, *state, *areaCode, *timeZone;
        } rows[] = {
            {"02134", "Allston", "MA", "617", "Eastern"},
            {"10001", "New York", "NY", "212", "Eastern"},
            {"20500-0003", "Washington", "DC", "202", "Eastern"},
            {"92688", "Rancho Santa Margarita", "CA", "949", "Pacific"},
            {"K1A0B1", "Ottawa", "on", "613", "eastern"},
        };
        for (const auto &row : rows)
            add(Table::Zips, {{"ZIP:ZIPCODE", row.code}, {"ZIP:CITY", row.city}, {"ZIP:STATE", row.state},
                              {"ZIP:AREACODE", row.areaCode}, {"ZIP:TIMEZONE", row.timeZone},
                              {"ZIP:LONGITUDE", -71.13}, {"ZIP:LATITUDE", 42.35}});
    }
};

} // namespace gig::system::test
