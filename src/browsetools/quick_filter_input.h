#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gig::system {

// The quick filter's input window: a text to look for ("Instring for Filter"), a wildcard pattern
// ("WildCard for Filter"), or, expanded with its advanced button or F9, a low and a high value
// typed as the column shows them ("Inrange Filter"). Accepting answers 0 for a text, 1 for a
// range; cancelling or closing it answers 2.
class QuickFilterInput : public QDialog {
public:
    // `picture`: the column's picture, taken by both entries in the range form; `canRange`:
    // false for a wildcard or a column of no known type, which have no range form.
    QuickFilterInput(bool wildcard, const QString &picture, bool canRange, QWidget *parent = nullptr);

    bool isRange() const { return m_range; }
    void setRange(bool range);
    // As typed; in the range form each bound as its picture reads it, a date as its day serial.
    QString low() const;
    QString high() const;
    // In the range form, what keeps the bounds from being taken: a number too long to read.
    // Empty when both can be taken.
    QString refusal() const;

    // Escape and the close box answer cancelled.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_picture;
    bool m_wildcard;
    bool m_range = false;
    QLineEdit *m_low;
    QLineEdit *m_high;
    QLabel *m_lowPrompt;
    QLabel *m_highPrompt;
    QPushButton *m_advanced;
};

} // namespace gig::system
