#pragma once

#include <QtGlobal>

namespace gig::system {

// The main routine, run as the main logical thread: brings the system up, runs the main frame
// until it closes, takes the system down.
void RunProgram();

// The desktop session's handlers: the session may always end (answers 1); its end needs
// nothing done. The argument is not used.
int AnswerEndSession(qint32);
void OnEndSession(qint32);

} // namespace gig::system
