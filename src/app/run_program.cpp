#include "app/run_program.h"

#include "app/main_frame.h"
#include "app/net_start_up_trace.h"
#include "common/window_style_class.h"
#include "dictionary/dictionary.h"

#include "platform/errors/error_manager.h"
#include "platform/net/net_debug_trace.h"
#include "platform/net/net_trace.h"
#include "platform/report/rb_settings.h"
#include "platform/settings/settings_manager.h"
#include "platform/ui/message_box_presenter.h"
#include "platform/ui/win_alert.h"

#include <QCoreApplication>

#include <memory>

namespace gig::system {

namespace {

void trace(const QStringList &lines)
{
    for (const QString &line : lines)
        platform::NetDebugTrace(line);
}

} // namespace

int AnswerEndSession(qint32)
{
    return 1;
}

void OnEndSession(qint32)
{
}

void RunProgram()
{
    // The error manager keeps every thread's status apart by itself; it shows its messages on
    // screen from now on.
    platform::appErrors().setPresenter(std::make_shared<platform::MessageBoxPresenter>());
    platform::appSettings().init(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    // Every thread started from now on sets up its own dictionary; the main thread's is set up
    // here, once the error and settings managers are ready.
    installDictionaryHook();
    SetupDictionary();

    const QStringList arguments = QCoreApplication::arguments();
    const bool tracing = NetStartUpTrace::wanted(arguments);
    platform::NetTrace::setEnabled(tracing);
    if (tracing)
        trace(NetStartUpTrace::startUpLines(arguments));

    platform::rbSettings().styleClass = &appStyle();
    platform::ds_SetOkToEndSessionHandler(AnswerEndSession);
    platform::ds_SetEndSessionHandler(OnEndSession);

    Main();

    if (tracing)
        trace(NetStartUpTrace::closingLines(arguments));
}

} // namespace gig::system
