#pragma once

#include <QString>

namespace gig::system {

// The exporters' command-line switches ("/STDebug", "/STDebugProcedures", "/STDebugSetDetail",
// "/STDebugColors", "/STDebugPrnAll", "/STDebugDeep", "/STDebugDraw"), matched case-blind.
bool sendToSwitch(const QString &name);

// Writes one trace line to standard error: "[SendTo] " and the text, cut to 1023 characters.
void sendToTrace(const QString &text);

} // namespace gig::system
