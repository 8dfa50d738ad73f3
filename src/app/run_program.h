#pragma once

namespace gig::system {

// The main routine: brings the system up, runs the main frame until it closes, takes it down.
// Returns the process exit code.
int RunProgram(int argc, char **argv);

} // namespace gig::system
