#pragma once

#include <QPlainTextEdit>

namespace gig::platform {

// A multi-line text box that may hold at most a number of characters (0: as many as it likes).
// A paste or a drop is cut to what still fits before it goes in, so that a large one is no
// slower than a small one; anything else that goes past the limit (typing) is taken out again.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    void setMaxChars(int maxChars) { m_maxChars = maxChars; }
    int maxChars() const { return m_maxChars; }

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    void dropOverflow();

    int m_maxChars = 0;
};

} // namespace gig::platform
