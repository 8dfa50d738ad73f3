#pragma once

#include <chrono>

namespace gig::platform {

// Closes the windows of every logical thread but the running one as their user would with each
// window's close box: the newest thread first and, within a thread, its innermost window first
// (a form before its list, a question before its window). A window that holds unsaved work asks
// its user first, and the wait lasts as long as the user takes to answer.
//
// Answers true once no window of another thread is open. Answers false, leaving the windows
// still open as they are and bringing the one concerned forward, as soon as a window stays open:
// its user kept it (answered No or Cancel), or its thread did not take the request within
// `busyWait` (it is busy with long work). Runs on a logical thread: it yields while it waits.
bool closeOtherThreadsWindows(std::chrono::milliseconds busyWait);

} // namespace gig::platform
