#include "app/run_program.h"

#include <QApplication>
#include <QMainWindow>

namespace gig::system {

int RunProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Gigdates v12.02"));
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}

} // namespace gig::system
