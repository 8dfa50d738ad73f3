#pragma once

#include "dictionary/tables.h"
#include "platform/data/file_manager.h"
#include "platform/data/relation_manager.h"

namespace gig::system {

// Every logical thread has its own file manager and relation manager for each of the 23 tables
// (its own record buffers, open files and relations); they exist from SetupDictionary to
// ReleaseDictionary on that thread. Windows and reports open a table through its relation
// manager and read and write through its file manager; both report through appErrors().
//
// The relation SonglistToFixedSon: a changed song's Fix:SonglistID holds its song's Son:ID. The
// song list's relation manager carries a change of Son:ID to the changed songs and refuses to
// delete a song that still has any (message 33), each in one transaction over both files.

// Creates and initialises the calling thread's managers; a second call does nothing.
void SetupDictionary();
// Closes and frees the calling thread's managers.
void ReleaseDictionary();
bool isDictionarySetUp();

// The calling thread's managers of a table; the dictionary must be set up on the thread.
platform::FileManager &access(Table table);
platform::RelationManager &relate(Table table);

// Registers with the thread manager: every thread but the main thread sets up its dictionary
// when it starts, and every thread releases it when it ends (after the hooks registered later,
// such as those that close a thread's views). The main thread sets up its own at start-up.
// Installed once; later calls do nothing.
void installDictionaryHook();

} // namespace gig::system
