// A second program on the test's data files, for the tests that race one or kill one:
//   data_helper open      prints a line and waits for one on its standard input, then opens
//                         (creating when missing) the tunes file; exits 0 when that went well.
//   data_helper renumber  changes the number of the tune titled "one" over and over, each change
//                         carried to its parts, and prints a line after each, until it is killed.
// Messages go to standard error.
#include "data_test_support.h"

#include "platform/data/relation_manager.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

using namespace gig::platform;

namespace {

int renumber(ErrorManager &errors)
{
    FileManager tunes(test::tunes(), errors);
    FileManager parts(test::parts(), errors);
    RelationManager tuneRelations(tunes);
    RelationManager partRelations(parts);
    tuneRelations.setRelationLoader([&](RelationManager &self) {
        self.addChild(partRelations, "Par:TuneKey", {{"Tun:ID", "Par:TuneID"}}, true, true);
    });
    if (tuneRelations.open() != Level::Ok || partRelations.open() != Level::Ok)
        return 1;
    for (qint64 change = 1;; ++change) {
        tunes.buffer().clear();
        tunes.buffer().set(u"Tun:Title", "one");
        if (tunes.fetch(tunes.table().keyIndex(u"Tun:TitleSort")) != Level::Ok)
            return 1;
        tunes.buffer().set(u"Tun:ID", 1000 + change % 2);
        if (tuneRelations.update() != Level::Ok)
            return 1;
        std::printf("%lld\n", change);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    ErrorManager errors;
    errors.setEndProgramHandler([] {});
    if (mode == "open") {
        std::printf("ready\n");
        std::fflush(stdout);
        std::string go;
        std::getline(std::cin, go);
        FileManager tunes(test::tunes(), errors);
        return tunes.open() == Level::Ok ? 0 : 1;
    }
    if (mode == "renumber")
        return renumber(errors);
    return 2;
}
