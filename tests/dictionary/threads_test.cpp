/*
 * Checks that the dictionary gives each thread its own file managers and record buffers. The main
 * thread sets up the dictionary, opens the song list and writes "main" to its buffer. It then
 * starts two threads that each find the dictionary already set up, get a closed manager of their
 * own, open it and write their own title before yielding. What each thread saw is gathered in
 * arrays captured by reference and checked once runMainThread has returned.
 */
#include "dictionary_test_support.h"

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

namespace gig::system {
namespace {

using platform::Level;
using platform::ThreadManager;

using gig::test::yieldUntil;

TEST(ThreadDictionary, EachThreadHasItsOwnManagersAndBuffers)
{
    installDictionaryHook();
    ThreadManager &threads = ThreadManager::instance();
    int done = 0;
    bool setUpAtStart[2] = {false, false};
    QString seenAfterYield[2];
    platform::FileManager *managers[2] = {nullptr, nullptr};
    platform::FileManager *mainManager = nullptr;
    threads.runMainThread([&] {
        EXPECT_FALSE(isDictionarySetUp()); // the main thread sets up its own, once
        SetupDictionary();
        mainManager = &access(Table::Songlist);
        ASSERT_EQ(relate(Table::Songlist).open(), Level::Ok);
        access(Table::Songlist).buffer().set(u"Son:Title", "main");
        for (int i = 0; i < 2; ++i) {
            threads.start(
                [&, i] {
                    setUpAtStart[i] = isDictionarySetUp();
                    platform::FileManager &songs = access(Table::Songlist);
                    managers[i] = &songs;
                    EXPECT_FALSE(songs.isOpen()); // its own closed instance
                    ASSERT_EQ(relate(Table::Songlist).open(), Level::Ok);
                    EXPECT_EQ(songs.buffer().value(u"Son:Title").toString(), "");
                    songs.buffer().set(u"Son:Title", QStringLiteral("thread %1").arg(i));
                    // The yield lets the other thread write its title before this one reads its
                    // own back; a shared buffer would show the other thread's value here.
                    threads.yield(); // the other thread writes its buffer meanwhile
                    seenAfterYield[i] = songs.buffer().value(u"Son:Title").toString();
                    ++done;
                },
                QStringLiteral("browse"), 25000);
        }
        // Waits until both threads have counted themselves done before checking that the main
        // thread's buffer still reads "main".
        ASSERT_TRUE(yieldUntil([&] { return done == 2; }));
        EXPECT_EQ(access(Table::Songlist).buffer().value(u"Son:Title").toString(), "main");
        relate(Table::Songlist).close();
    });
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(setUpAtStart[i]);
        EXPECT_EQ(seenAfterYield[i], QStringLiteral("thread %1").arg(i));
        EXPECT_NE(managers[i], mainManager);
    }
    EXPECT_NE(managers[0], managers[1]);
}

} // namespace
} // namespace gig::system
