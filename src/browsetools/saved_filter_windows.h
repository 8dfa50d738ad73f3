#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gig::system {

class SavedFilterFiles;

// "Save Filter": a name and whether the filter is the browse's default. Save with no name puts
// the focus back on the name; with a name the window closes accepted, and the caller saves (on
// its own thread, where a refusal can be shown in a message).
class SaveFilterWindow : public QDialog {
public:
    explicit SaveFilterWindow(QWidget *parent = nullptr);

    QString name() const;
    bool asDefault() const;

private:
    void save();

    QLineEdit *m_name;
    QCheckBox *m_default;
};

// "Filter List (Press F2 for set filter as default)": the browse's saved filters by name, the
// default one in bold dark red with a mark. Load (or a double click) takes the chosen filter and
// closes; F2 or Alt+double click makes it the default or no longer the default; Delete asks,
// then deletes and stays open.
//
// The window does no file work itself: each of these closes it with its request, and the caller
// hands the answer of the wait to carryOut() on its own logical thread, where a question or a
// failure can be shown; the window opens again while carryOut() answers true.
class LoadFilterWindow : public QDialog {
public:
    enum Request { Load = QDialog::Accepted, Delete, ToggleDefault };

    // `filtersActive`: column filters are on, so that cancelling them first means something.
    LoadFilterWindow(SavedFilterFiles &files, const QString &owner, int instance, bool filtersActive,
                     QWidget *parent = nullptr);

    // Carries out the request the window closed with; true when it is to be shown again.
    bool carryOut(int request);

    // After the window closed with Load: the filter taken and how it joins the browse's.
    bool loaded() const { return m_loaded; }
    const QString &filterName() const { return m_filterName; }
    const QString &filterText() const { return m_filterText; }
    bool clearAll() const;
    bool withOr() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh(const QString &select);
    QString chosenId() const;
    // Closes the window with a request about the chosen filter.
    void ask(Request request);

    SavedFilterFiles &m_files;
    QString m_owner;
    int m_instance;
    QTreeWidget *m_list;
    QCheckBox *m_clearAll;
    QCheckBox *m_addWithOr;
    QPushButton *m_load;
    QPushButton *m_delete;
    QString m_chosen;
    bool m_loaded = false;
    QString m_filterName;
    QString m_filterText;
};

} // namespace gig::system
