#pragma once

namespace gig::system {

// The main routine, run as the main logical thread: brings the system up, runs the main frame
// until it closes, takes the system down.
void RunProgram();

} // namespace gig::system
