#pragma once

#include "platform/report/report_structure.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCloseEvent;
class QGraphicsScene;
class QGraphicsView;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace gig::platform {

class LogicalThread;
class NameResolver;

// The report designer: the report's bands on a canvas, one under the other, each with its
// controls. Controls are placed from the tool buttons or the field list (a double click adds the
// field to the band chosen), moved and sized with the mouse (drag the body to move, the bottom
// right corner to size; a band's lower edge sizes the band) or through the property sheet.
// The report's name, filter, order and page are edited at the top; the filter, the order and any
// expression are checked as they are typed. Every change can be undone and redone.
class ReportDesigner : public QDialog {
    Q_OBJECT

public:
    // `fieldDictionary`: the report type's field list ("text|n|n|expression|picture|" entries);
    // `names`: what expressions are checked against (nullptr: the thread's bound names);
    // `folder`: where Save As puts a new report.
    ReportDesigner(const ReportStructure &report, const QString &fileName, const QString &folder,
                   const QString &fieldDictionary, const NameResolver *names,
                   QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Runs the designer modal for the calling logical thread; true when the report was saved at
    // least once (then *report and *fileName hold what was saved last).
    static bool edit(ReportStructure *report, QString *fileName, const QString &folder,
                     const QString &fieldDictionary, const NameResolver *names = nullptr);

    const ReportStructure &report() const { return m_report; }
    const QString &fileName() const { return m_fileName; }
    bool isModified() const { return m_report != m_saved; }
    bool wasSaved() const { return m_savedOnce; }

    // What the sheet and the canvas act on.
    void selectBand(int band);
    void selectControl(int band, int control);
    int currentBand() const { return m_band; }
    int currentControl() const { return m_control; }

    // The edits the canvas, the tools and the sheet make; each is one step of undo.
    void addControl(ReportControlKind kind, const QString &text = {}, const QString &picture = {});
    void moveControl(int band, int control, const QRect &rect);
    void setBandHeight(int band, int height);
    void deleteControl();
    void addGroup();
    void deleteGroup();
    void undo();
    void redo();
    bool canUndo() const { return m_step > 0; }
    bool canRedo() const { return m_step + 1 < int(m_history.size()); }
    bool save();
    bool saveAs();

    // The fault of an expression, a filter or an order, or an empty text when it is sound.
    QString checkExpression(const QString &text) const;
    QString checkFilter(const QString &filter) const;
    QString checkOrder(const QString &order) const;

    // Asks to close: with unsaved changes the user is asked whether to save them first.
    // Needs the logical thread that runs the designer (see edit()).
    void requestClose();
    bool isFinished() const { return m_finished; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReportBand *band(int index);
    ReportControl *control();
    void commit();
    // Shows the report as it was at that step of the undo history.
    void showStep(int step);
    void scheduleRefresh(bool sheet);
    void rebuild();
    void rebuildSheet();
    void rebuildHeader();
    void updateTitle();
    void fillFieldList(const QString &fieldDictionary);
    bool saveTo(const QString &fileName);
    // Names each fault of the filter and the order and asks whether to save all the same; true
    // when there is none or the user says yes.
    bool confirmFaults();
    void warn(const QString &text);
    // Work that opens windows of its own runs on the designer's logical thread, never inside a
    // Qt event handler: the handler posts it.
    void post(int command);
    void handle(int command);
    // What the focused entry holds is taken into the report, as leaving the entry would.
    void takeTyping();
    // A change made from the header or the sheet, as one step of undo.
    std::function<void()> applied(std::function<void()> change);
    QLineEdit *checkedEdit(const QString &text, const char *name, QLabel *status,
                           QString (ReportDesigner::*check)(const QString &) const);

    ReportStructure m_report;
    ReportStructure m_saved;
    QString m_fileName;
    QString m_folder;
    const NameResolver *m_names;
    bool m_savedOnce = false;
    std::vector<ReportStructure> m_history;
    int m_step = 0;
    int m_band = 0;
    int m_control = -1;
    bool m_sheetEditing = false;
    bool m_finished = false;
    bool m_refreshPending = false;
    bool m_refreshSheet = false;
    LogicalThread *m_thread = nullptr;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QTreeWidget *m_fields = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_sheet = nullptr;
    QFormLayout *m_sheetLayout = nullptr;
};

} // namespace gig::platform
