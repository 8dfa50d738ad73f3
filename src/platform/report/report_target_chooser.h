#pragma once

#include <QString>

#include <vector>

namespace gig::platform {

class OutputGenerator;
class SettingsManager;

// Where a report's output goes: the printer, or one of the generators offered. The output
// choice window fills it and the report's output step reads it.
struct ReportTargetChooser {
    int horizontal = 6;          // buttons per row before stretching
    bool stretch = true;         // fit the columns to the number of buttons
    bool withPrinter = false;    // Print is offered as the first button
    bool printSelected = false;  // the user chose Print
    OutputGenerator *pluginSelected = nullptr;
    std::vector<OutputGenerator *> plugins; // offered, in order; not owned
    bool openFile = false;       // open the written file afterwards
    QString outputFileName;      // the written file, filled by the output step
    SettingsManager *iniManager = nullptr; // where the choices are remembered

    void addPlugin(OutputGenerator *generator) { plugins.push_back(generator); }
    // Buttons per row for `buttons` buttons: `horizontal`, fitted when stretching (fewer
    // buttons than columns: one column each; exactly one more: one column more), at least 3.
    int columns(int buttons) const;
};

// Opens a written file in the program the desktop associates with it (never through a shell
// command); false when nothing could open it.
bool shellOpenFile(const QString &fileName);

} // namespace gig::platform
