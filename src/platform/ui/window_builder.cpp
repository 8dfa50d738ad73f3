#include "platform/ui/window_builder.h"

#include "platform/core/picture.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/list_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace gig::platform::detail {

namespace {

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

QWidget *makeControl(const ControlDecl &decl)
{
    switch (decl.kind) {
    case ControlKind::Sheet: return new QTabWidget;
    case ControlKind::Tab: return new QWidget;
    case ControlKind::Prompt:
    case ControlKind::String: return new QLabel(latin1(decl.text));
    case ControlKind::Entry: return new QLineEdit;
    case ControlKind::Button: return new QPushButton(latin1(decl.text));
    case ControlKind::Check: return new QCheckBox(latin1(decl.text));
    case ControlKind::List: return new BrowseList(ListFormat::parse(latin1(decl.format)));
    case ControlKind::DropList: return new QComboBox;
    case ControlKind::Spin: {
        auto *spin = new QSpinBox;
        const Picture picture(latin1(decl.picture));
        const int digits = std::clamp(picture.width() > 0 ? picture.width() : 9, 1, 9);
        const int highest = int(std::pow(10, digits)) - 1;
        spin->setRange(latin1(decl.picture).contains(u'-') ? -highest : 0, highest);
        return spin;
    }
    case ControlKind::Text: return new QPlainTextEdit;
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
        m_grid->addWidget(control, m_row, m_column++);
    }
    void finish() { m_grid->setRowStretch(m_grid->rowCount(), 1); }

private:
    QGridLayout *m_grid;
    int m_row = -1;
    int m_column = 0;
};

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

    for (const ControlDecl &c : decl.controls) {
        QWidget *control = makeControl(c);
        control->setObjectName(latin1(c.use));
        if (*c.tip)
            control->setToolTip(latin1(c.tip));
        if (*c.message || *c.tip)
            control->setStatusTip(latin1(*c.message ? c.message : c.tip));
        if (c.disabled)
            control->setEnabled(false);
        built.controls[c.number] = control;
        if (pendingPrompt && c.kind != ControlKind::Prompt) {
            pendingPrompt->setBuddy(control);
            pendingPrompt = nullptr;
        }
        if (c.kind == ControlKind::Prompt)
            pendingPrompt = static_cast<QLabel *>(control);

        if (c.kind == ControlKind::Tab) {
            if (sheet)
                sheet->addTab(control, latin1(c.text));
            grids.try_emplace(c.number, control);
        } else if (c.parent != 0 && grids.contains(c.parent)) {
            grids.at(c.parent).place(c, control);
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
