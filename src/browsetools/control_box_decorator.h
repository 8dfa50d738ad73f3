#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace gig::system {

// Kinds of control as the decoration rules name them.
struct DecorKind {
    enum : int {
        Image = 3, Box = 6, Entry = 8, Button = 9, Prompt = 10, OptionGroup = 11, Group = 13, List = 14,
        Combo = 15, Text = 17, DropList = 33, DropCombo = 34, Panel = 39,
    };
};

// Properties a rule gives an example box, and the one display property a rule may test on the
// control it decorates.
struct DecorProperty {
    enum : int {
        None = 0,
        Round,      // box: 1 rounds the corners
        LineColour, // box: a colour reference
        FillColour, // box and panel: a colour reference, -1 none
        LineWidth,  // box
        Image,      // image: the picture shown, a resource or file name
        BevelOuter, // panel: -1 sunken, 1 raised, 0 none
        BevelInner,
        Flat,       // tested on the control: 1 when it draws no frame of its own
    };
};

// One box placed behind a control: a rounded box, an image or a bevelled panel.
class DecorBox : public QWidget {
    Q_OBJECT

public:
    DecorBox(int kind, QWidget *parent);

    int kind() const { return m_kind; }
    void setBoxProperty(int property, const QString &value);
    QString boxProperty(int property) const;
    // A box like this one, in another parent.
    DecorBox *copyInto(QWidget *parent) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_kind;
    bool m_round = false;
    qint32 m_line = -1;
    qint32 m_fill = -1;
    int m_lineWidth = 0;
    QString m_image;
    int m_bevelOuter = 0;
    int m_bevelInner = 0;
};

// Gives a window a softer look: behind every control of the kinds its rules name it places a
// copy of an example box built from the rules, makes the control transparent, and keeps the box
// behind the control as it moves, resizes, hides or shows. A group with a caption also gets a
// prompt above it. Controls of one kind and condition share one example.
class ControlBoxDecorator : public QObject {
public:
    ControlBoxDecorator();
    ~ControlBoxDecorator() override;

    // A rule: controls of `controlKind` (whose `ifProperty` equals `isValue` when one is given)
    // get a box of `boxKind`, and that kind's example gets `property` := `value`.
    void addBoxRule(int controlKind, int boxKind, int property, const QString &value, int isValue = 0,
                    int ifProperty = DecorProperty::None);
    // Decorates the window's controls, once each.
    void decorateWindow(QWidget *window);
    // Puts every box back behind its control.
    void refresh();
    // Removes the boxes and prompts and forgets the window.
    void release();

    void setSupportDropLists(bool on) { m_supportDropLists = on; }
    void setRemoveIcon(bool on) { m_removeIcon = on; }

    // The examples made so far, and the box behind a control (nullptr when undecorated).
    int created() const { return m_created; }
    DecorBox *boxOf(const QWidget *control) const;
    DecorBox *exampleOf(const QWidget *control) const;
    QLabel *promptOf(const QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Rule {
        int entryType;
        int boxType;
        int property;
        QString value;
        int ifProperty;
        int isValue;
        QPointer<DecorBox> box;
    };
    struct Decorated {
        QPointer<QWidget> entry;
        QPointer<DecorBox> example;
        QPointer<DecorBox> box;
        QPointer<QLabel> newPrompt;
        int promptHeight = 0;
    };

    DecorBox *exampleFor(QWidget *control, int kind);
    void decorate(QWidget *control, int kind, DecorBox *example);
    void position(const Decorated &row) const;
    const Decorated *rowOf(const QWidget *control) const;

    QPointer<QWidget> m_window;
    std::vector<Rule> m_rules;
    std::vector<Decorated> m_decorated;
    int m_created = 0;
    bool m_supportDropLists = false;
    bool m_removeIcon = false;
};

// The decoration kind of a control of a window; 0 for the kinds no rule names.
int decorKind(const QWidget *control);

} // namespace gig::system
