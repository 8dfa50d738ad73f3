#include "platform/ui/window_builder.h"

#include "platform/core/picture.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/drop_list_box.h"
#include "platform/ui/list_format.h"
#include "platform/ui/prompt.h"
#include "platform/ui/text_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace gig::platform::detail {

namespace {

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// The controls a screen reader names by the text they show.
bool namedByText(ControlKind kind)
{
    return kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Radio
           || kind == ControlKind::Group;
}

bool takesLetter(ControlKind kind)
{
    return kind == ControlKind::Prompt || kind == ControlKind::Button || kind == ControlKind::Check
           || kind == ControlKind::Tab || kind == ControlKind::Radio;
}

// The letter after a text's "&", upper case; a null character when it has none.
QChar letterOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&')
                return text[i + 1].toUpper();
            ++i;
        }
    }
    return {};
}

// The texts of the controls that carry a keyboard letter. A letter the declaration gives with
// "&" is the window's own and stays; every other control gets the first letter of its text
// (word starts first) that no other control of the window has, buttons before the rest, so
// that Alt and one letter always reach one control only.
std::map<int, QString> lettered(const WindowDecl &decl)
{
    std::map<int, QString> texts;
    QSet<QChar> taken;
    for (const ControlDecl &c : decl.controls) {
        texts[c.number] = latin1(c.text);
        if (takesLetter(c.kind) && !letterOf(texts[c.number]).isNull())
            taken.insert(letterOf(texts[c.number]));
    }
    const auto give = [&](const ControlDecl &c) {
        QString &text = texts[c.number];
        if (!takesLetter(c.kind) || text.contains(u'&'))
            return;
        std::vector<qsizetype> candidates;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber()))
                candidates.push_back(i);
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isLetterOrNumber())
                candidates.push_back(i);
        }
        for (const qsizetype at : candidates) {
            if (!taken.contains(text[at].toUpper())) {
                taken.insert(text[at].toUpper());
                text.insert(at, u'&');
                return;
            }
        }
    };
    for (const ControlDecl &c : decl.controls) {
        if (c.kind == ControlKind::Button)
            give(c);
    }
    for (const ControlDecl &c : decl.controls)
        give(c);
    return texts;
}

QWidget *makeControl(const ControlDecl &decl, const QString &text)
{
    switch (decl.kind) {
    case ControlKind::Sheet: return new QTabWidget;
    case ControlKind::Tab: return new QWidget;
    case ControlKind::Prompt: return new QLabel(text);
    case ControlKind::String: {
        // A string shows its text as it stands: a value that looks like markup is not drawn as
        // such, and setting it skips the toolkit's guess at its format.
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::Entry: {
        // An entry takes only what its picture can read: a number its digits, sign and
        // separators; a date its digits, separators and month names.
        auto *entry = new QLineEdit;
        const Picture picture(latin1(decl.picture));
        QString allowed;
        if (picture.kind() == Picture::Kind::Number)
            allowed = QStringLiteral("[-+$0-9., ]*");
        else if (picture.kind() == Picture::Kind::Date)
            allowed = QStringLiteral("[-0-9A-Za-z/., ]*");
        if (!allowed.isEmpty())
            entry->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), entry));
        return entry;
    }
    case ControlKind::Button: return new QPushButton(text);
    case ControlKind::Check: return new QCheckBox(text);
    case ControlKind::List: return new BrowseList(ListFormat::parse(latin1(decl.format)));
    case ControlKind::DropList: return new DropListBox;
    case ControlKind::Spin: {
        auto *spin = new QSpinBox;
        const Picture picture(latin1(decl.picture));
        const int digits = std::clamp(picture.width() > 0 ? picture.width() : 9, 1, 9);
        const int highest = int(std::pow(10, digits)) - 1;
        spin->setRange(latin1(decl.picture).contains(u'-') ? -highest : 0, highest);
        return spin;
    }
    case ControlKind::Text: {
        // Tab leaves the box as it leaves every other control; Enter makes the new line.
        auto *box = new TextBox;
        box->setTabChangesFocus(true);
        return box;
    }
    case ControlKind::Group: return new QGroupBox(text);
    case ControlKind::Radio: return new QRadioButton(text);
    case ControlKind::Progress: {
        auto *bar = new QProgressBar;
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    }
    return new QWidget;
}

// Places a tab's controls: a prompt starts a row, other controls follow on the current row.
class TabGrid {
public:
    explicit TabGrid(QWidget *page) : m_grid(new QGridLayout(page))
    {
        m_grid->setColumnStretch(1, 1);
    }
    void place(const ControlDecl &decl, QWidget *control)
    {
        if (decl.row >= 0) {
            m_row = decl.row;
            m_column = std::max(decl.column, 0);
        } else if (decl.kind == ControlKind::Prompt || m_row < 0) {
            ++m_row;
            m_column = decl.kind == ControlKind::Prompt ? 0 : 1;
        }
        // A button keeps its own width where a wider control widens its column ("..." beside a
        // date under a long note).
        m_grid->addWidget(control, m_row, m_column, decl.kind == ControlKind::Button ? Qt::AlignLeft : Qt::Alignment());
        m_cells[{m_row, m_column++}] = control;
    }
    // The control on a prompt's right, in the same row.
    QWidget *rightOf(QWidget *prompt) const
    {
        for (const auto &[cell, control] : m_cells) {
            if (control == prompt) {
                const auto right = m_cells.find({cell.first, cell.second + 1});
                return right == m_cells.end() ? nullptr : right->second;
            }
        }
        return nullptr;
    }
    void finish()
    {
        m_grid->setRowStretch(m_grid->rowCount(), 1);
        // A box without prompts holds a row of choices: they stay together at its left.
        const bool prompted =
            std::any_of(m_cells.begin(), m_cells.end(), [](const auto &cell) { return cell.first.second == 0; });
        if (!prompted && qobject_cast<QGroupBox *>(m_grid->parentWidget())) {
            m_grid->setColumnStretch(1, 0);
            m_grid->setColumnStretch(m_grid->columnCount(), 1);
        }
    }

private:
    QGridLayout *m_grid;
    int m_row = -1;
    int m_column = 0;
    std::map<std::pair<int, int>, QWidget *> m_cells; // (row, column)
};

// A prompt labels the control on its right in its tab's grid; elsewhere, the control declared
// after it. The control takes the prompt as its name for screen readers.
void labelBy(QLabel *prompt, QWidget *control)
{
    if (control)
        labelControl(prompt, control);
}

} // namespace

BuiltWindow buildWindow(const WindowDecl &decl)
{
    BuiltWindow built;
    built.window = new QWidget(nullptr, Qt::Window);
    built.window->setWindowTitle(latin1(decl.title));
    auto *layout = new QVBoxLayout(built.window);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    std::vector<QWidget *> sheets, lists, others;
    std::map<int, TabGrid> grids;
    QTabWidget *sheet = nullptr;
    QLabel *pendingPrompt = nullptr;
    std::vector<std::pair<QLabel *, int>> gridPrompts; // with the tab that holds them
    const std::map<int, QString> texts = lettered(decl);

    for (const ControlDecl &c : decl.controls) {
        const QString &text = texts.at(c.number);
        QWidget *control = makeControl(c, text);
        control->setObjectName(latin1(c.use));
        // Blanks that space a text from its icon or frame are not part of the name.
        if (namedByText(c.kind))
            control->setAccessibleName(spokenName(text));
        if (*c.tip)
            control->setToolTip(latin1(c.tip));
        if (*c.message || *c.tip)
            control->setStatusTip(latin1(*c.message ? c.message : c.tip));
        if (c.disabled)
            control->setEnabled(false);
        built.controls[c.number] = control;
        const bool inGrid = c.parent != 0 && grids.contains(c.parent);
        if (pendingPrompt && c.kind != ControlKind::Prompt) {
            labelBy(pendingPrompt, control);
            pendingPrompt = nullptr;
        }
        if (c.kind == ControlKind::Prompt && inGrid)
            gridPrompts.emplace_back(static_cast<QLabel *>(control), c.parent);
        else if (c.kind == ControlKind::Prompt)
            pendingPrompt = static_cast<QLabel *>(control);

        if (c.kind == ControlKind::Tab) {
            if (sheet)
                sheet->addTab(control, text);
            grids.try_emplace(c.number, control);
        } else if (inGrid) {
            grids.at(c.parent).place(c, control);
            if (c.kind == ControlKind::Group)
                grids.try_emplace(c.number, control);
        } else if (c.kind == ControlKind::Group) {
            grids.try_emplace(c.number, control);
            others.push_back(control);
        } else if (c.kind == ControlKind::Sheet) {
            sheet = static_cast<QTabWidget *>(control);
            sheets.push_back(control);
        } else if (c.kind == ControlKind::List) {
            lists.push_back(control);
        } else if (c.kind == ControlKind::Button) {
            buttons->addWidget(control);
        } else {
            others.push_back(control);
        }
    }
    for (auto &[number, grid] : grids)
        grid.finish();
    for (const auto &[prompt, tab] : gridPrompts)
        labelBy(prompt, grids.at(tab).rightOf(prompt));
    // A list no prompt names lists what its window shows: the window's title names it.
    for (QWidget *list : lists) {
        if (list->accessibleName().isEmpty())
            list->setAccessibleName(latin1(decl.title));
    }
    for (QWidget *w : sheets)
        layout->addWidget(w, lists.empty() ? 1 : 0);
    for (QWidget *w : lists)
        layout->addWidget(w, 1);
    for (QWidget *w : others)
        layout->addWidget(w);
    layout->addLayout(buttons);
    return built;
}

} // namespace gig::platform::detail
