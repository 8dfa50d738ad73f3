#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace gig::platform {

// A prompt read aloud as the name of its control: without its letter mark and closing colon.
QString spokenName(QString prompt);

// The prompt labels `control`: its letter reaches the control, and a screen reader names the
// control by it.
void labelControl(QLabel *prompt, QWidget *control);

// A new prompt of `text`, beside `control` in its parent, that labels it as labelControl() does.
QLabel *newPrompt(const QString &text, QWidget *control);

// Shows a new text in a prompt; the control it labels is named by it from then on.
void changePrompt(QLabel *prompt, const QString &text);

} // namespace gig::platform
