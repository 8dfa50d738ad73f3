/*
 * Ties a QLabel prompt to its control as its buddy and keeps the control's accessible name in step
 * with the prompt's text.
 */
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QRegularExpression>

namespace gig::platform {

QString spokenName(QString prompt)
{
    // Each "&" not followed by another "&" is removed: "&Name:" becomes "Name", and "R&&D" becomes
    // "R&D".
    prompt.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    prompt = prompt.trimmed();
    if (prompt.endsWith(u':'))
        prompt.chop(1);
    return prompt;
}

void labelControl(QLabel *prompt, QWidget *control)
{
    prompt->setBuddy(control);
    control->setAccessibleName(spokenName(prompt->text()));
}

QLabel *newPrompt(const QString &text, QWidget *control)
{
    auto *prompt = new QLabel(text, control->parentWidget());
    labelControl(prompt, control);
    return prompt;
}

void changePrompt(QLabel *prompt, const QString &text)
{
    prompt->setText(text);
    // A prompt without a buddy only changes its text.
    if (prompt->buddy())
        prompt->buddy()->setAccessibleName(spokenName(text));
}

} // namespace gig::platform
