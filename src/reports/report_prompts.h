#pragma once

#include "platform/core/value.h"

#include <QString>

#include <map>

namespace gig::platform {
class NameScope;
class SettingsManager;
} // namespace gig::platform

namespace gig::system {

// The prompts that report expressions call. Each opens a small window on the calling logical
// thread, offers the answer last given to the same prompt text and remembers the new answer in
// "invntory.ini" (section "InputDate" or "InputUser", keyed by the prompt text). There is no
// cancel: however the window closes, the entry's accepted value is kept and returned.

// A date (day serial); the first time a prompt text is asked it offers today.
qint64 InputDate(const QString &prompt);
// A text of up to 30 characters: a number when it spells one ("2024" gives 2024), else the text
// itself, so that it can also be joined into a filter text.
platform::Value InputUser(const QString &prompt);

// The file of remembered answers, "invntory.ini" in the current folder.
platform::SettingsManager &inventorySettings();

// The prompts as one report run binds them: "InputDate" and "InputUser", each with an optional
// prompt text (the window's own prompt when none is given). Within the run each function asks
// once per prompt text, however often its expression is evaluated (a field on every record).
class RunPrompts {
public:
    void bind(platform::NameScope &scope);

private:
    std::map<QString, platform::Value> m_dates;
    std::map<QString, platform::Value> m_users;
};

} // namespace gig::system
