/*
 * Keeps one set of table managers for each logical thread in a PerThread slot. For every table the
 * slot holds a FileManager built from its TableDef and a RelationManager made over it.
 * SetupDictionary fills the slot, ReleaseDictionary closes and empties it, and access and relate
 * hand managers out through set().
 */
#include "dictionary/dictionary.h"

#include "platform/threads/per_thread.h"
#include "platform/threads/thread_manager.h"

#include <array>
#include <memory>

namespace gig::system {

using platform::FileManager;
using platform::RelationManager;

namespace {

struct ThreadDictionary {
    std::array<std::unique_ptr<FileManager>, TableCount> files;
    std::array<std::unique_ptr<RelationManager>, TableCount> relations;

    ~ThreadDictionary() { release(); }

    // Slot 0 stands for the whole set, because setup fills all slots in one pass and release
    // empties all of them.
    bool isSetUp() const { return files[0] != nullptr; }

    void release()
    {
        for (int i = 0; i < TableCount; ++i) {
            if (!files[std::size_t(i)])
                continue;
            // close repeats until isOpen is false, so a file opened more than once is fully closed
            // before any manager is freed.
            while (files[std::size_t(i)]->isOpen())
                files[std::size_t(i)]->close();
        }
        for (int i = 0; i < TableCount; ++i) {
            files[std::size_t(i)].reset();
            relations[std::size_t(i)].reset();
        }
    }
};

platform::PerThread<ThreadDictionary> threadDictionary;

ThreadDictionary &set()
{
    ThreadDictionary &dictionary = threadDictionary.local();
    // qFatal ends the process, so callers of access and relate never get an empty slot.
    if (!dictionary.isSetUp())
        qFatal("The data dictionary is not set up on this thread");
    return dictionary;
}

} // namespace

void SetupDictionary()
{
    ThreadDictionary &dictionary = threadDictionary.local();
    if (dictionary.isSetUp())
        return;
    for (int i = 0; i < TableCount; ++i) {
        auto file = std::make_unique<FileManager>(tableDef(Table(i)));
        // The relation manager is made from *file before the pointer moves into the array. Moving
        // the pointer keeps the FileManager at the same address.
        dictionary.relations[std::size_t(i)] = std::make_unique<RelationManager>(*file);
        dictionary.files[std::size_t(i)] = std::move(file);
    }
    // The loaders are set only after every slot is filled, because relate itself goes through
    // set().
    relate(Table::Songlist).setRelationLoader([](RelationManager &songs) {
        songs.addChild(relate(Table::FixedSon), QStringLiteral("Fix:ForgeinSonglist"),
                       {{QStringLiteral("Son:ID"), QStringLiteral("Fix:SonglistID")}},
                       /*cascadeUpdate=*/true, /*restrictDelete=*/true);
    });
    relate(Table::FixedSon).setRelationLoader([](RelationManager &changed) {
        changed.addRelated(relate(Table::Songlist));
    });
}

void ReleaseDictionary()
{
    threadDictionary.local().release();
}

bool isDictionarySetUp()
{
    return threadDictionary.local().isSetUp();
}

FileManager &access(Table table)
{
    return *set().files[std::size_t(table)];
}

RelationManager &relate(Table table)
{
    return *set().relations[std::size_t(table)];
}

void installDictionaryHook()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    platform::ThreadManager &threads = platform::ThreadManager::instance();
    threads.addStartHook([] {
        if (platform::ThreadManager::instance().current()->number() != platform::ThreadManager::MainThread)
            SetupDictionary();
    });
    threads.addEndHook([] { ReleaseDictionary(); });
}

} // namespace gig::system
