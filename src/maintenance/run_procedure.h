#pragma once

#include "platform/data/record.h"
#include "platform/threads/handover.h"
#include "platform/threads/per_thread.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace gig::system {

// Runs a procedure's window and leaves its response for the procedure's caller.
template <typename Window, typename... Args>
void runProcedureWindow(Args &&...args)
{
    Window window(std::forward<Args>(args)...);
    platform::lastResponse() = std::uint8_t(window.run());
}

// Runs a form procedure's window with the field history the form keeps on each thread between calls.
template <typename Window>
void runFormProcedure()
{
    static platform::PerThread<std::optional<platform::Record>> history;
    runProcedureWindow<Window>(history.local());
}

} // namespace gig::system
