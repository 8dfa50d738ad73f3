#pragma once

#include "platform/report/page_model.h"
#include "platform/report/report_structure.h"

#include <QProcess>
#include <QStringList>

namespace gig::platform::test {

inline ReportControl textControl(ReportControlKind kind, const QString &text, int x,
                                 int width = 1500, const QString &picture = {})
{
    ReportControl control;
    control.kind = kind;
    control.text = text;
    control.picture = picture;
    control.rect = QRect(x, 0, width, 200);
    return control;
}

// The texts of one page, in drawing order.
inline QStringList pageTexts(const PageDocument &document, std::size_t page)
{
    QStringList texts;
    for (const PageItem &item : document.pages.at(page).items) {
        if (const auto *text = std::get_if<PageText>(&item))
            texts.append(text->text);
    }
    return texts;
}

// Runs a command-line tool and gives what it printed.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace gig::platform::test
