#pragma once

#include "platform/report/page_model.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace gig::platform {

class SettingsManager;

// The print preview: one page at a time, page 1 first, with page navigation (buttons, page
// number, Page Up / Page Down, Home / End), zoom (whole page, page width or a percentage) and
// the buttons that ask for printing or for the chosen output.
class PrintPreview : public QDialog {
    Q_OBJECT

public:
    enum Answer { Closed = 0, PrintRequested = 1, OutputRequested = 2 };
    static constexpr int FitPage = 0;
    static constexpr int FitWidth = -1;

    struct Options {
        QString title = QStringLiteral("Print Preview");
        bool allowUserZoom = true;
        bool maximize = true;
        int zoom = FitPage; // a percentage, or FitPage / FitWidth
        // The second button: the chosen generator's output ("&Output"); none when empty.
        QString outputText;
        // Where the window's place is restored from and saved to, when given.
        SettingsManager *positionSettings = nullptr;
        QString positionSection;
    };

    PrintPreview(const PageDocument &pages, const Options &options, QWidget *parent = nullptr);

    // Shows the preview modal for the calling logical thread and answers what the user asked.
    static Answer run(const PageDocument &pages, const Options &options);

    int currentPage() const { return m_page; } // from 1
    void showPage(int page);
    void setZoom(int zoom);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();

    const PageDocument &m_pages;
    int m_page = 1;
    int m_zoom = FitPage;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_canvas = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
};

} // namespace gig::platform
