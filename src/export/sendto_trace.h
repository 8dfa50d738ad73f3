#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace gig::system {

// The exporters' command-line switches ("/STDebug", "/STDebugProcedures", "/STDebugSetDetail",
// "/STDebugColors", "/STDebugPrnAll", "/STDebugDeep", "/STDebugDraw", "/CheckFileName"),
// matched case-blind.
bool sendToSwitch(const QString &name);

// Writes one trace line to standard error: "[SendTo] " and the text, cut to 1023 characters.
void sendToTrace(const QString &text);

// For tests: the command line the switches are read from (nothing: the program's own), and
// where the trace lines go (null: standard error).
void setSendToCommandLine(std::optional<QStringList> arguments);
void setSendToTraceSink(std::function<void(const QString &)> sink);

} // namespace gig::system
