/*
 * Builds the quick filter's input dialog: one entry for a text or pattern, plus a second entry and
 * prompt that are visible only in the range form. The advanced button and F9 both go through
 * setRange, which switches the prompts, the button's icon, accessible name and tooltip, and the
 * window title together. OK answers 1 or 0 by the form showing when it is clicked, while Cancel,
 * Escape and the close box answer 2. In the range form low() and high() read each entry through
 * the column's picture, and refusal() names a bound too long to read as a number.
 */
#include "browsetools/quick_filter_input.h"

#include "platform/core/picture.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <utility>

namespace gig::system {

namespace {

// Each entry accepts at most 200 typed characters.
constexpr int kMaxTyped = 200;

// Makes a line edit owned by `parent`, named by `use`, with the typed-length cap already applied.
QLineEdit *entry(const char *use, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QString::fromLatin1(use));
    platform::limitInput(line, kMaxTyped);
    return line;
}

// A button that shows only its icon: `name` is what a screen reader says for it.
QPushButton *button(const char *use, QStyle::StandardPixmap icon, const char *name, const char *tip, QWidget *parent)
{
    // `parent` must not be null, because its style supplies the standard icon.
    auto *push = new QPushButton(parent);
    push->setObjectName(QString::fromLatin1(use));
    push->setIcon(parent->style()->standardIcon(icon));
    push->setAccessibleName(QString::fromLatin1(name));
    push->setToolTip(QString::fromLatin1(tip));
    return push;
}

// Reads the displayed text back through the picture into its stored form, for example a typed date
// into its day serial.
QString typedValue(const QString &picture, const QString &typed)
{
    return platform::Picture(picture).deformat(typed).toString();
}

} // namespace

QuickFilterInput::QuickFilterInput(bool wildcard, const QString &picture, bool canRange, QWidget *parent)
    : QDialog(parent),
      m_picture(picture),
      m_wildcard(wildcard),
      m_low(entry("?STRLOW", this)),
      m_high(entry("?STRHIGH", this)),
      m_lowPrompt(new QLabel(QStringLiteral("Enter string:"), this)),
      m_highPrompt(new QLabel(QStringLiteral("High value:"), this)),
      m_advanced(button("?BADV", QStyle::SP_ArrowDown, "Show Advanced Options", "Show advanced options [F9]", this))
{
    setObjectName(QStringLiteral("P22$ISWINDOW"));
    m_lowPrompt->setObjectName(QStringLiteral("?XLOWVAL:STRING1"));
    m_highPrompt->setObjectName(QStringLiteral("?XHIGHVAL:STRING"));
    platform::labelControl(m_lowPrompt, m_low);
    platform::labelControl(m_highPrompt, m_high);
    QPushButton *ok = button("?BXOK", QStyle::SP_DialogApplyButton, "OK", "Apply filter", this);
    QPushButton *cancel = button("?BXCANCEL", QStyle::SP_DialogCancelButton, "Cancel", "Cancel operation", this);
    ok->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_lowPrompt, 0, 0);
    layout->addWidget(m_low, 0, 1);
    layout->addWidget(m_highPrompt, 1, 0);
    layout->addWidget(m_high, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_advanced);
    layout->addLayout(buttons, 0, 2, 2, 1, Qt::AlignTop);
    // Gives the low entry room for about 30 average characters.
    m_low->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    // The answer is decided at click time, so a dialog switched to the range form and back answers
    // 0.
    connect(ok, &QPushButton::clicked, this, [this] { done(m_range ? 1 : 0); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { setRange(!m_range); });
    // The button is disabled as well as hidden, and setRange checks isEnabled, so F9 cannot open
    // the range form either.
    if (!canRange) {
        m_advanced->setEnabled(false);
        m_advanced->hide();
    }
    setRange(false);
    // Starts as cancelled, so a dialog ended by any path other than OK reads as 2.
    setResult(2);
}

void QuickFilterInput::setRange(bool range)
{
    // A request for the range form is ignored while the advanced button is disabled; switching
    // back to the text form always goes through.
    if (range && !m_advanced->isEnabled())
        return;
    m_range = range;
    m_high->setVisible(range);
    m_highPrompt->setVisible(range);
    platform::changePrompt(m_lowPrompt, range ? QStringLiteral("Low value:") : QStringLiteral("Enter string:"));
    m_advanced->setIcon(style()->standardIcon(range ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    m_advanced->setAccessibleName(range ? QStringLiteral("Hide Advanced Options") : QStringLiteral("Show Advanced Options"));
    m_advanced->setToolTip(range ? QStringLiteral("Hide advanced options [F9]") : QStringLiteral("Show advanced options [F9]"));
    if (range)
        setWindowTitle(QStringLiteral("Inrange Filter"));
    else
        setWindowTitle(m_wildcard ? QStringLiteral("WildCard for Filter") : QStringLiteral("Instring for Filter"));
    // Focus returns to the low entry after each switch, so typing can go on, and adjustSize refits
    // the window to the rows now shown.
    m_low->setFocus();
    adjustSize();
}

void QuickFilterInput::reject()
{
    done(2);
}

QString QuickFilterInput::low() const
{
    // In the text form the raw text is returned, so a search text or wildcard pattern is never
    // deformatted through the picture.
    return m_range ? typedValue(m_picture, m_low->text()) : m_low->text();
}

QString QuickFilterInput::high() const
{
    return m_range ? typedValue(m_picture, m_high->text()) : m_high->text();
}

QString QuickFilterInput::refusal() const
{
    const platform::Picture picture(m_picture);
    // Low is checked before high, so the message names the first bound that cannot be read; in the
    // text form nothing is refused.
    for (const auto &[entry, name] : {std::pair{m_low, "low"}, std::pair{m_high, "high"}}) {
        if (m_range && picture.isUnreadableNumber(entry->text()))
            return QStringLiteral("The %1 value has too many digits to be read as a number.").arg(QLatin1String(name));
    }
    return {};
}

void QuickFilterInput::keyPressEvent(QKeyEvent *event)
{
    // F9 is handled before QDialog sees it; every other key, Escape included, goes on to QDialog.
    if (event->key() == Qt::Key_F9) {
        setRange(!m_range);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace gig::system
