/*
 * Runs the Send To dialog and sends a list wherever the dialog chose. SendTo_Window runs
 * SendToWindow over a LocSt of choices. The window reads those choices from the LastSendTo
 * settings section, keeps them in step with its controls and lays itself out for the chosen target
 * and format. Only when the dialog ends with the request completed does dispatch act on them: it
 * saves the choices it uses, then calls the printer procedure, writes the file through exportTo,
 * or has transfer write a temporary file and hand it to the e-mail or FTP procedure.
 * sendToDefaultFileName and sendToSwapExtension build and rename the proposed file name.
 */
#include "export/sendto_window.h"

#include "export/sendto_file.h"
#include "export/sendto_targets.h"
#include "common/styled_window.h"

#include "platform/core/text.h"
#include "platform/report/default_printer.h"
#include "platform/report/print_window.h"
#include "platform/report/printer_system.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/prompt.h"
#include "platform/ui/save_file_dialog.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_manager.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <climits>
#include <utility>

namespace gig::system {

namespace {

using platform::ControlKind;

// Every key the dialog reads or writes lives in this one section of the application's settings.
const QString kSection = QStringLiteral("LastSendTo");

// The longest texts the dialog's entries take, and so the longest it keeps in the settings file:
// a longer value there is not the dialog's and reads as missing. A printer's name is as long as
// the printer system allows (PrinterSystem::MaxNameLength).
constexpr int kMaxPath = PATH_MAX; // a file name, a template
constexpr int kMaxAddress = 255;   // the e-mail recipient
constexpr int kMaxDelimiter = 1;
constexpr int kMaxStartColumn = 2; // Excel's column letters

// Numbered from 1 upward; these numbers appear both in windowDecl and in every control() lookup.
struct Control {
    enum : int {
        SendToWhat = 1, PrinterRadio, FileRadio, EmailRadio, FtpRadio, ClipboardRadio,
        FileFormat, PdfRadio, HtmlRadio, ExcelRadio, WordRadio, CsvRadio, XmlRadio,
        Preview, DelimiterGroup, Delimiter, SuppressGreenBar, SuppressColumnHeaders, ConfigureFtp, Configure,
        PagesWideGroup, PagesAuto, PagesFixed, PagesWide,
        ExcelGroup, StartColumn, StartRow, Template, TemplateLookup, PreserveDates,
        NameGroup, NamePrompt, Email, FileName, Printer, FileNameLookup,
        Start, Cancel, XlsxNote, DelimiterPrompt, StartColumnPrompt, StartRowPrompt, TemplatePrompt,
    };
};

// An event of the dialog's own: text typed into the address, file name or printer entry.
constexpr int kTyped = 900;

// Pairs a radio button with the value it puts in LocSt. kTargets and kFormats drive the checking
// in showChoices and the choosing in takeAccepted.
struct Radio {
    int control;
    int value;
};
constexpr Radio kTargets[] = {{Control::PrinterRadio, SendToPrinterTarget}, {Control::FileRadio, SendToFileTarget},
                              {Control::EmailRadio, SendToEmailTarget}, {Control::FtpRadio, SendToFtpTarget},
                              {Control::ClipboardRadio, SendToClipboardTarget}};
constexpr Radio kFormats[] = {{Control::PdfRadio, FormatPdf},   {Control::HtmlRadio, FormatHtml},
                              {Control::ExcelRadio, FormatExcel}, {Control::WordRadio, FormatWord},
                              {Control::CsvRadio, FormatCsv},   {Control::XmlRadio, FormatXml}};

// Built once. A control's parent places it in that group. The three name entries share row 0,
// column 1, because layoutTarget shows at most one of them.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Send To....",
        {
            {.number = Control::SendToWhat, .use = "?LOCST:SENDTOWHAT", .kind = ControlKind::Group, .text = " Send to "},
            {.number = Control::PrinterRadio, .use = "?LOCST:SENDTOWHAT:PRINTER", .kind = ControlKind::Radio,
             .text = " &Printer", .parent = Control::SendToWhat},
            {.number = Control::FileRadio, .use = "?LOCST:SENDTOWHAT:FILE", .kind = ControlKind::Radio,
             .text = " &File", .parent = Control::SendToWhat},
            {.number = Control::EmailRadio, .use = "?LOCST:SENDTOWHAT:EMAIL", .kind = ControlKind::Radio,
             .text = " &Email", .parent = Control::SendToWhat},
            {.number = Control::FtpRadio, .use = "?LOCST:SENDTOWHAT:FTP", .kind = ControlKind::Radio,
             .text = " F&TP", .parent = Control::SendToWhat},
            {.number = Control::ClipboardRadio, .use = "?LOCST:SENDTOWHAT:CLIPBOARD", .kind = ControlKind::Radio,
             .text = " &Clipboard", .parent = Control::SendToWhat},
            {.number = Control::FileFormat, .use = "?LOCST:FILEFORMAT", .kind = ControlKind::Group,
             .text = " Document Format"},
            {.number = Control::PdfRadio, .use = "?LOCST:FILEFORMAT:PDF", .kind = ControlKind::Radio, .text = " P&DF",
             .parent = Control::FileFormat},
            {.number = Control::HtmlRadio, .use = "?LOCST:FILEFORMAT:HTML", .kind = ControlKind::Radio,
             .text = " &HTML", .parent = Control::FileFormat},
            {.number = Control::ExcelRadio, .use = "?LOCST:FILEFORMAT:EXCEL", .kind = ControlKind::Radio,
             .text = " E&xcel", .parent = Control::FileFormat},
            {.number = Control::WordRadio, .use = "?LOCST:FILEFORMAT:WORD", .kind = ControlKind::Radio,
             .text = " &Word", .parent = Control::FileFormat},
            {.number = Control::CsvRadio, .use = "?LOCST:FILEFORMAT:CSV", .kind = ControlKind::Radio,
             .text = " CS&V", .parent = Control::FileFormat},
            {.number = Control::XmlRadio, .use = "?LOCST:FILEFORMAT:XML", .kind = ControlKind::Radio,
             .text = " XML", .parent = Control::FileFormat},
            {.number = Control::Preview, .use = "?LOCST:PREVIEW", .kind = ControlKind::Check,
             .text = " P&review After Save"},
            {.number = Control::DelimiterGroup, .use = "?LOCST:DELIMITERGROUP", .kind = ControlKind::Group},
            {.number = Control::DelimiterPrompt, .use = "?DELIMITER:PROMPT", .kind = ControlKind::Prompt,
             .text = "Delimiter:", .parent = Control::DelimiterGroup},
            {.number = Control::Delimiter, .use = "?LOCST:DELIMITER", .kind = ControlKind::Entry,
             .parent = Control::DelimiterGroup},
            {.number = Control::SuppressGreenBar, .use = "?LOCST:SUPPRESSGREENBAR", .kind = ControlKind::Check,
             .text = " Suppress &Greenbar"},
            {.number = Control::SuppressColumnHeaders, .use = "?LOCST:SUPPRESSCOLUMNHEADERS",
             .kind = ControlKind::Check, .text = " Suppress Column Headers"},
            {.number = Control::ConfigureFtp, .use = "?LOCST:CONFIGUREFTP", .kind = ControlKind::Check,
             .text = " Configu&re FTP Settings"},
            {.number = Control::Configure, .use = "?LOCST:CONFIGURE", .kind = ControlKind::Check,
             .text = " Configu&re Email Settings"},
            {.number = Control::PagesWideGroup, .use = "?PAGESWIDEGROUP", .kind = ControlKind::Group,
             .text = " Pages Wide"},
            {.number = Control::PagesAuto, .use = "?LOCST:PAGESOPTION:AUTO", .kind = ControlKind::Radio,
             .text = " Calculate &Automatically", .parent = Control::PagesWideGroup},
            {.number = Control::PagesFixed, .use = "?LOCST:PAGESOPTION:FIXED", .kind = ControlKind::Radio,
             .text = " Fi&xed", .parent = Control::PagesWideGroup},
            {.number = Control::PagesWide, .use = "?LOCST:PAGESWIDE", .kind = ControlKind::Entry,
             .tip = "Width (in pages) of report:", .parent = Control::PagesWideGroup},
            {.number = Control::ExcelGroup, .use = "?EXCELSETTINGSGROUP", .kind = ControlKind::Group,
             .text = " Excel Settings"},
            {.number = Control::StartColumnPrompt, .use = "?STARTCOLUMN:PROMPT", .kind = ControlKind::Prompt,
             .text = "Start Column:", .parent = Control::ExcelGroup},
            {.number = Control::StartColumn, .use = "?LOCST:STARTCOLUMN", .kind = ControlKind::Entry,
             .tip = "Start Column:", .parent = Control::ExcelGroup},
            {.number = Control::StartRowPrompt, .use = "?STARTROW:PROMPT", .kind = ControlKind::Prompt,
             .text = "Start Row:", .parent = Control::ExcelGroup},
            {.number = Control::StartRow, .use = "?LOCST:STARTROW", .kind = ControlKind::Entry, .tip = "Start Row:",
             .parent = Control::ExcelGroup},
            {.number = Control::TemplatePrompt, .use = "?TEMPLATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Template:", .parent = Control::ExcelGroup},
            {.number = Control::Template, .use = "?LOCST:TEMPLATE", .kind = ControlKind::Entry, .tip = "Template:",
             .parent = Control::ExcelGroup},
            {.number = Control::TemplateLookup, .use = "?LOCST:EXCELTEMPLATEFILE", .kind = ControlKind::Button,
             .text = "...", .parent = Control::ExcelGroup},
            // Its letter is given here: the name prompt's texts, set per target, take "i".
            {.number = Control::PreserveDates, .use = "?LOCST:PRESERVEDATEDATA", .kind = ControlKind::Check,
             .text = " Dates usi&ng True-date format", .parent = Control::ExcelGroup},
            // A note, not a prompt: it labels no entry and takes no Alt letter.
            {.number = Control::XlsxNote, .use = "?EXCELXLSXNOTE", .kind = ControlKind::String,
             .text = "Saved as .xlsx, the current format (a name ending in .xls too).", .parent = Control::ExcelGroup,
             .row = 3, .column = 1},
            {.number = Control::NameGroup, .use = "?NAMEGROUP", .kind = ControlKind::Group},
            {.number = Control::NamePrompt, .use = "?NAME:PROMPT", .kind = ControlKind::Prompt, .text = "File &Name:",
             .parent = Control::NameGroup},
            {.number = Control::Email, .use = "?LOCST:EMAIL", .kind = ControlKind::Entry,
             .parent = Control::NameGroup, .row = 0, .column = 1},
            {.number = Control::FileName, .use = "?LOCST:FILENAME", .kind = ControlKind::Entry,
             .parent = Control::NameGroup, .row = 0, .column = 1},
            {.number = Control::Printer, .use = "?LOCST:PRINTER", .kind = ControlKind::Entry,
             .parent = Control::NameGroup, .row = 0, .column = 1},
            {.number = Control::FileNameLookup, .use = "?LOCST:FILENAMELOOKUP", .kind = ControlKind::Button,
             .text = "...", .parent = Control::NameGroup, .row = 0, .column = 2},
            {.number = Control::Start, .use = "?START", .kind = ControlKind::Button, .text = "&Send"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "&Cancel"},
        },
    };
    return decl;
}

// Empty for a format with no entry and for Excel, whose entry has an empty extension.
QString extensionOf(int format)
{
    const SendToFormat *entry = sendToFormat(format);
    return entry ? QString::fromLatin1(entry->extension) : QString();
}

// Both slash kinds count: for "C:\out/a.csv" it is the index of '/'. It is -1 when the name has
// neither.
qsizetype lastSeparator(const QString &name)
{
    return std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
}

bool hasExtension(const QString &name)
{
    // Only a dot in the last part counts: "old.d/report" has none, "report.csv" has one. With no
    // dot at all, -1 is not greater than the separator index.
    return name.lastIndexOf(u'.') > lastSeparator(name);
}

QString bareName(const QString &name)
{
    // "C:\out\a.csv" gives "a.csv"; a name with no separator comes back whole, because mid(0) is
    // the entire string.
    return name.mid(lastSeparator(name) + 1);
}

bool writerBuilt(int format)
{
    const SendToFormat *entry = sendToFormat(format);
    // False for a format with no entry, and for text, PDF and XML, which have no create function.
    return entry && entry->create;
}

// The Send To dialog. It edits the caller's LocSt in place, so its choices are still there for
// dispatch after the window is gone.
class SendToWindow : public StyledWindow<platform::WindowManager> {
public:
    SendToWindow(const LocSendTo &loc, LocSt &st)
        : StyledWindow(QStringLiteral("SendTo_Window"), windowDecl())
        , m_loc(loc)
        , m_st(st)
    {
    }

    platform::Level init() override
    {
        nameProcedure();
        // The response starts cancelled; only the Start case in takeAccepted changes it to
        // completed.
        setResponse(platform::RequestCancelled);
        // The controls are laid out for the remembered choices before the window opens, so that
        // it opens at their size over the middle of the browse.
        readSettings();
        const SendToTargets &targets = sendToTargets();
        // The PDF radio stays in sight but greyed; XML is both hidden and greyed.
        control(Control::PdfRadio)->setEnabled(false);
        control(Control::XmlRadio)->hide();
        control(Control::XmlRadio)->setEnabled(false);
        // A target whose procedure is empty is greyed.
        control(Control::PrinterRadio)->setEnabled(bool(targets.printer));
        control(Control::EmailRadio)->setEnabled(bool(targets.email));
        control(Control::FtpRadio)->setEnabled(bool(targets.ftp));
        for (const Radio &radio : kFormats) {
            // PDF and XML keep the state set above, whatever writerBuilt says.
            if (radio.value != FormatPdf && radio.value != FormatXml)
                control(radio.control)->setEnabled(writerBuilt(radio.value));
        }
        // These are the same limits readSettings reads with, so anything typed here can be read
        // back next time.
        const std::pair<int, int> limits[] = {
            {Control::Delimiter, kMaxDelimiter}, {Control::StartColumn, kMaxStartColumn},
            {Control::FileName, kMaxPath},       {Control::Template, kMaxPath},
            {Control::Email, kMaxAddress},       {Control::Printer, platform::PrinterSystem::MaxNameLength},
        };
        for (const auto &[entry, limit] : limits)
            platform::limitInput(control(entry), limit);
        for (const int entry : {Control::Email, Control::FileName, Control::Printer}) {
            // textEdited fires for typing only, not for setText. The posted kTyped event comes
            // back through takeEvent to updateStart, so Start follows the entry as the user types.
            QObject::connect(control<QLineEdit>(entry), &QLineEdit::textEdited, window(),
                             [this, entry] { post(kTyped, entry); });
        }
        control(Control::TemplateLookup)->setAccessibleName(QStringLiteral("Choose Template"));
        // The fixed count has no prompt of its own: its tip says what it counts.
        const QLatin1String pagesWide(controlDecl(Control::PagesWide)->tip);
        control(Control::PagesWide)->setAccessibleName(platform::spokenName(pagesWide));
        showChoices();
        layoutTarget();
        fitToChoices();
        // The remembered name is replaced by one built from its folder, the list's header and the
        // format; for FTP only the bare name is kept.
        m_st.fileName = proposedName();
        control<QLineEdit>(Control::FileName)->setText(m_st.fileName);
        // Start is set before the window is first shown.
        updateStart();
        openWindow();
        alertEndSession();
        applyStyle();
        restorePosition();
        // Sized again once the style and the saved position have been applied.
        fitToChoices();
        setFirstField(Control::SendToWhat);
        setCancelControl(Control::Cancel);
        return platform::Level::Ok;
    }

    platform::Level takeEvent(const platform::ThreadEvent &event) override
    {
        // Only the dialog's own event is handled here; every other event goes to the base.
        if (event.code == kTyped) {
            updateStart();
            return platform::Level::Ok;
        }
        return StyledWindow::takeEvent(event);
    }

    platform::Level takeAccepted(int number) override
    {
        // The controls are collected first, because the layout functions below rewrite the file
        // name from m_st and must start from what was typed.
        collect();
        for (const Radio &radio : kTargets) {
            if (number == radio.control) {
                m_st.sendToWhat = radio.value;
                layoutTarget();
                fitToChoices();
            }
        }
        for (const Radio &radio : kFormats) {
            if (number == radio.control) {
                m_st.fileFormat = radio.value;
                layoutFormat();
                fitToChoices();
            }
        }
        switch (number) {
        case Control::PagesAuto:
        case Control::PagesFixed:
            // Fixed stores 1 and Automatic stores 0; the count entry shows only for Fixed.
            m_st.pagesOption = number == Control::PagesFixed ? 1 : 0;
            control(Control::PagesWide)->setVisible(m_st.pagesOption == 1);
            break;
        case Control::FileNameLookup:
            lookUpName();
            break;
        case Control::TemplateLookup:
            lookUpTemplate();
            break;
        case Control::Start:
            // Start closes the dialog only when startAllowed agrees, and it closes with the
            // request completed, so SendTo_Window dispatches.
            if (startAllowed()) {
                setResponse(platform::RequestCompleted);
                closeWindow();
            }
            break;
        case Control::Cancel:
            setResponse(platform::RequestCancelled);
            closeWindow();
            break;
        default:
            break;
        }
        // Recomputed after every control, since a change of target or format can change whether
        // Start is allowed.
        updateStart();
        return StyledWindow::takeAccepted(number);
    }

private:
    bool greenBarOffered() const { return !(m_loc.options & LocSendTo::NoGreenBarOption); }

    // Each choice falls back to the value already in m_st when its key is missing or, for a text,
    // longer than the limit it is read with.
    void readSettings()
    {
        const platform::SettingsManager &ini = platform::appSettings();
        // The comma is set before reading, so it becomes the delimiter's default.
        m_st.delimiter = QStringLiteral(",");
        m_st.sendToWhat = ini.getInt(kSection, QStringLiteral("SendToWhat"), m_st.sendToWhat);
        m_st.fileFormat = ini.getInt(kSection, QStringLiteral("FileFormat"), m_st.fileFormat);
        m_st.fileName = ini.text(kSection, QStringLiteral("FileName"), kMaxPath, m_st.fileName);
        m_st.preview = ini.getInt(kSection, QStringLiteral("Preview"), m_st.preview);
        // Without the green-bar option the bar is always suppressed, and the stored value is not
        // read.
        if (greenBarOffered())
            m_st.suppressGreenBar = ini.getInt(kSection, QStringLiteral("SuppressGreenBar"), 0) != 0;
        else
            m_st.suppressGreenBar = true;
        m_st.startColumn = ini.text(kSection, QStringLiteral("StartColumn"), kMaxStartColumn, m_st.startColumn);
        m_st.startRow = ini.getInt(kSection, QStringLiteral("StartRow"), m_st.startRow);
        m_st.templateFile = ini.text(kSection, QStringLiteral("ExcelTemplate"), kMaxPath, m_st.templateFile);
        m_st.email = ini.text(kSection, QStringLiteral("EmailAddress"), kMaxAddress, m_st.email);
        m_st.printer =
            ini.text(kSection, QStringLiteral("Printer"), platform::PrinterSystem::MaxNameLength, m_st.printer);
        m_st.pagesOption = ini.getInt(kSection, QStringLiteral("PagesWideType"), m_st.pagesOption);
        m_st.pagesWide = ini.getInt(kSection, QStringLiteral("PagesWide"), m_st.pagesWide);
        m_st.delimiter = ini.text(kSection, QStringLiteral("Delimiter"), kMaxDelimiter, m_st.delimiter);
        m_st.suppressColumnHeaders = ini.getInt(kSection, QStringLiteral("SuppressColumnHeaders"), 0) != 0;
    }

    // A radio is checked only when its value equals the choice, so a remembered value outside the
    // table leaves its group with nothing checked.
    void showChoices()
    {
        for (const Radio &radio : kTargets)
            control<QRadioButton>(radio.control)->setChecked(radio.value == m_st.sendToWhat);
        for (const Radio &radio : kFormats)
            control<QRadioButton>(radio.control)->setChecked(radio.value == m_st.fileFormat);
        // Any pages option other than 1 checks Automatic.
        control<QRadioButton>(m_st.pagesOption == 1 ? Control::PagesFixed : Control::PagesAuto)->setChecked(true);
        control<QLineEdit>(Control::PagesWide)->setText(QString::number(m_st.pagesWide));
        control<QLineEdit>(Control::Email)->setText(m_st.email);
        control<QLineEdit>(Control::FileName)->setText(m_st.fileName);
        control<QLineEdit>(Control::Printer)->setText(m_st.printer);
        control<QLineEdit>(Control::Delimiter)->setText(m_st.delimiter);
        control<QLineEdit>(Control::StartColumn)->setText(m_st.startColumn);
        control<QLineEdit>(Control::StartRow)->setText(QString::number(m_st.startRow));
        control<QLineEdit>(Control::Template)->setText(m_st.templateFile);
        control<QCheckBox>(Control::Preview)->setChecked(m_st.preview != 0);
        control<QCheckBox>(Control::SuppressGreenBar)->setChecked(m_st.suppressGreenBar);
        control<QCheckBox>(Control::SuppressColumnHeaders)->setChecked(m_st.suppressColumnHeaders);
        control<QCheckBox>(Control::Configure)->setChecked(m_st.configure);
        control<QCheckBox>(Control::ConfigureFtp)->setChecked(m_st.configureFtp);
        control<QCheckBox>(Control::PreserveDates)->setChecked(m_st.preserveDateData);
    }

    // The controls' values into the choices.
    void collect()
    {
        const auto text = [this](int number) { return control<QLineEdit>(number)->text(); };
        const auto checked = [this](int number) { return control<QCheckBox>(number)->isChecked(); };
        m_st.email = text(Control::Email);
        m_st.fileName = text(Control::FileName);
        m_st.printer = text(Control::Printer);
        m_st.delimiter = text(Control::Delimiter);
        m_st.startColumn = text(Control::StartColumn);
        // toInt answers 0 for empty or non-numeric text, so such a start row or page count is
        // stored as 0.
        m_st.startRow = text(Control::StartRow).trimmed().toInt();
        m_st.templateFile = text(Control::Template);
        m_st.pagesWide = text(Control::PagesWide).trimmed().toInt();
        m_st.preview = checked(Control::Preview) ? 1 : 0;
        // Without the option the bar stays suppressed, whatever the hidden check box says.
        m_st.suppressGreenBar = greenBarOffered() ? checked(Control::SuppressGreenBar) : true;
        m_st.suppressColumnHeaders = checked(Control::SuppressColumnHeaders);
        m_st.configure = checked(Control::Configure);
        m_st.configureFtp = checked(Control::ConfigureFtp);
        m_st.preserveDateData = checked(Control::PreserveDates);
    }

    QString proposedName() const
    {
        const QString name = sendToDefaultFileName(m_st.fileName, m_loc.header, m_st.fileFormat);
        // FTP keeps only the name part, e.g. "C:\out\List.csv" becomes "List.csv".
        return m_st.sendToWhat == SendToFtpTarget ? bareName(name) : name;
    }

    void layoutTarget()
    {
        const int what = m_st.sendToWhat;
        // Every target after the printer writes a document, so the format group shows for file,
        // e-mail, FTP and clipboard.
        const bool withFormat = what >= SendToFileTarget;
        control(Control::FileFormat)->setVisible(withFormat);
        // Indexed by SendToWhat. The clamp keeps an out-of-range choice inside the array: 7 reads
        // entry 5, the clipboard's empty prompt.
        static const char *const prompts[] = {"", "Pr&int To:", "F&ile Name:", "Ema&il To:", "F&ile Name:", ""};
        auto *prompt = control<QLabel>(Control::NamePrompt);
        prompt->setText(QString::fromLatin1(prompts[std::clamp(what, 0, 5)]));
        // The entry in sight is the one the prompt labels, and is named by it.
        platform::labelControl(prompt, control(what == SendToEmailTarget     ? Control::Email
                                               : what == SendToPrinterTarget ? Control::Printer
                                                                             : Control::FileName));
        // Only printer, file, e-mail and FTP have a name; clipboard and none hide the whole group.
        control(Control::NameGroup)->setVisible(what >= SendToPrinterTarget && what <= SendToFtpTarget);
        control(Control::Email)->setVisible(what == SendToEmailTarget);
        control(Control::FileName)->setVisible(what == SendToFileTarget || what == SendToFtpTarget);
        control(Control::Printer)->setVisible(what == SendToPrinterTarget);
        QWidget *lookup = control(Control::FileNameLookup);
        lookup->setVisible(what == SendToPrinterTarget || what == SendToFileTarget || what == SendToFtpTarget);
        lookup->setAccessibleName(what == SendToPrinterTarget ? QStringLiteral("Choose Printer")
                                                              : QStringLiteral("Choose File"));
        control(Control::Preview)->setVisible(what == SendToPrinterTarget || what == SendToFileTarget);
        setButtonText(Control::Preview,
                      what == SendToPrinterTarget ? QStringLiteral(" P&review") : QStringLiteral(" P&review After Save"));
        control(Control::Configure)->setVisible(what == SendToEmailTarget);
        control(Control::ConfigureFtp)->setVisible(what == SendToFtpTarget);
        setButtonText(Control::Start, what == SendToFileTarget ? QStringLiteral("&Save") : QStringLiteral("&Send"));
        if (what == SendToPrinterTarget) {
            control(Control::SuppressGreenBar)->setVisible(greenBarOffered());
            control(Control::PagesWideGroup)->show();
            control(Control::PagesWide)->setVisible(m_st.pagesOption == 1);
            control(Control::DelimiterGroup)->hide();
            control(Control::ExcelGroup)->hide();
            control(Control::SuppressColumnHeaders)->hide();
        } else if (what == SendToNone) {
            for (const int group : {Control::SuppressGreenBar, Control::PagesWideGroup, Control::DelimiterGroup,
                                    Control::ExcelGroup, Control::SuppressColumnHeaders})
                control(group)->hide();
        } else {
            // For file and FTP, an empty name is proposed afresh and an FTP name loses its folder,
            // e.g. "C:\out\list.csv" becomes "list.csv". The entry is rewritten only when the name
            // changed.
            if (what == SendToFileTarget || what == SendToFtpTarget) {
                // FTP sends a file by its bare name, whatever folder the name proposed before
                // a target was chosen, or remembered, holds.
                const QString name = platform::clip(m_st.fileName).isEmpty() ? proposedName()
                                     : what == SendToFtpTarget              ? bareName(m_st.fileName)
                                                                            : m_st.fileName;
                if (name != m_st.fileName) {
                    m_st.fileName = name;
                    control<QLineEdit>(Control::FileName)->setText(m_st.fileName);
                }
            }
            // layoutFormat then swaps the name's extension for the chosen format.
            layoutFormat();
        }
    }

    void layoutFormat()
    {
        const int format = m_st.fileFormat;
        // Each group shows for one format only: the delimiter for CSV, the Excel settings for
        // Excel, the pages-wide group for PDF.
        control(Control::DelimiterGroup)->setVisible(format == FormatCsv);
        control(Control::ExcelGroup)->setVisible(format == FormatExcel);
        control(Control::PagesWideGroup)->setVisible(format == FormatPdf);
        control(Control::SuppressGreenBar)->setVisible((format == FormatHtml || format == FormatPdf) && greenBarOffered());
        control(Control::SuppressColumnHeaders)
            ->setVisible(format == FormatExcel || format == FormatWord || format == FormatCsv);
        // Keeps the name in step with the format: "list.htm" becomes "list.csv" when CSV is
        // chosen, and a name with no extension is left as it is.
        m_st.fileName = sendToSwapExtension(m_st.fileName, format);
        control<QLineEdit>(Control::FileName)->setText(m_st.fileName);
    }

    // The window is as large as the controls the choices show: another target or format shows
    // other groups, and a size kept from an earlier choice would leave them cut or padded.
    void fitToChoices()
    {
        window()->layout()->activate(); // drops the smallest size of the controls hidden now
        window()->adjustSize();
    }

    bool startAllowed() const
    {
        const auto typed = [this](int number) { return control<QLineEdit>(number)->text(); };
        // The written targets include the clipboard, so it too needs a built writer.
        const bool written = m_st.sendToWhat >= SendToFileTarget;
        if (written && !writerBuilt(m_st.fileFormat))
            return false;
        switch (m_st.sendToWhat) {
        case SendToPrinterTarget: return bool(sendToTargets().printer);
        case SendToClipboardTarget: return true;
        case SendToFileTarget:
        // File and FTP need a name that is not empty once clipped; e-mail needs an '@' anywhere in
        // the address.
        case SendToFtpTarget: return !platform::clip(typed(Control::FileName)).isEmpty();
        case SendToEmailTarget: return typed(Control::Email).contains(u'@');
        // SendToNone and any unknown target never allow Start.
        default: return false;
        }
    }

    void updateStart() { control(Control::Start)->setEnabled(startAllowed()); }

    void lookUpName()
    {
        if (m_st.sendToWhat == SendToPrinterTarget) {
            platform::PrintWindow::Options options;
            options.title = QStringLiteral("Select Printer");
            // The default printer is passed to the dialog, and the chosen name is read back from
            // that same printer.
            if (platform::PrintWindow::run(platform::defaultPrinter(), options, nullptr, window())) {
                // A PDF printer has no name of its own: the file it writes to tells it apart.
                const QPrinter &printer = platform::defaultPrinter();
                const QString name = platform::printerSystem().selected(printer);
                m_st.printer = name.isEmpty() ? printer.outputFileName() : name;
                control<QLineEdit>(Control::Printer)->setText(m_st.printer);
            }
            return;
        }
        const SendToFormat *format = sendToFormat(m_st.fileFormat);
        // The dialog opens at the current name.
        QFileDialog dialog(window(), QStringLiteral("Save As"), m_st.fileName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (format)
            dialog.setNameFilter(QString::fromLatin1(format->filter));
        if (m_st.fileFormat == FormatExcel)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(m_st.fileName);
        QString name = platform::askSaveFileName(dialog);
        // An empty answer leaves the name as it was.
        if (name.isEmpty())
            return;
        // A name with no dot gets the format's extension: "report" becomes "report.csv", while for
        // Excel it becomes "report." because Excel's extension is empty.
        if (!name.contains(u'.'))
            name += QLatin1Char('.') + extensionOf(m_st.fileFormat);
        m_st.fileName = m_st.sendToWhat == SendToFtpTarget ? bareName(name) : name;
        control<QLineEdit>(Control::FileName)->setText(m_st.fileName);
    }

    void lookUpTemplate()
    {
        QFileDialog dialog(window(), QStringLiteral("Select Excel Template"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral(
            "Excel Files & Templates (*.xls *.xlsx *.xlt *.xltx *.xltm);;All Files (*)"));
        // Only the first of the selected files is taken.
        if (platform::ThreadManager::instance().waitModal(&dialog) == QDialog::Accepted &&
            !dialog.selectedFiles().isEmpty()) {
            m_st.templateFile = dialog.selectedFiles().constFirst();
            control<QLineEdit>(Control::Template)->setText(m_st.templateFile);
        }
    }

    const LocSendTo &m_loc;
    LocSt &m_st;
};

// Writes the export of a file, e-mail, FTP or clipboard target to `fileName`; answers the
// name actually written (a writer may choose its own extension).
QString exportTo(SendToRows &rows, const ListBoxProperties &list, const LocSendTo &loc, LocSt &st,
                 const QString &fileName)
{
    // The choices are saved before any writing, even when the format turns out to have no writer.
    platform::SettingsManager &ini = platform::appSettings();
    ini.putInt(kSection, QStringLiteral("SendToWhat"), st.sendToWhat);
    ini.putInt(kSection, QStringLiteral("FileFormat"), st.fileFormat);
    if (!(loc.options & LocSendTo::NoGreenBarOption))
        ini.putInt(kSection, QStringLiteral("SuppressGreenBar"), st.suppressGreenBar ? 1 : 0);
    ini.putInt(kSection, QStringLiteral("PagesWideType"), st.pagesOption);
    ini.putInt(kSection, QStringLiteral("PagesWide"), st.pagesWide);
    ini.putInt(kSection, QStringLiteral("SuppressColumnHeaders"), st.suppressColumnHeaders ? 1 : 0);

    const SendToFormat *format = sendToFormat(st.fileFormat);
    // An empty answer means nothing was written; dispatch and transfer both treat it that way.
    if (!format || !format->create)
        return {};
    SendToOptions options;
    options.header = loc.header;
    QString name = fileName;
    // The extension is added only when the name lacks one and the format has one: "list" becomes
    // "list.csv", while an Excel name is left for its writer.
    if (!hasExtension(name) && *format->extension)
        name += QLatin1Char('.') + QString::fromLatin1(format->extension);
    std::unique_ptr<SendToBase> exporter = format->create();
    // Only HTML takes the green-bar choice; every format except HTML takes the column-headings
    // choice, and Excel also takes its start cell, template and date choice.
    switch (st.fileFormat) {
    case FormatHtml:
        options.suppressGreenBar = st.suppressGreenBar;
        break;
    case FormatExcel:
        exporter->noColumnHeadings = st.suppressColumnHeaders;
        exporter->preserveDateData = st.preserveDateData;
        options.startColumn = st.startColumn;
        options.startRow = st.startRow;
        options.templateFile = st.templateFile;
        ini.put(kSection, QStringLiteral("StartColumn"), st.startColumn);
        ini.putInt(kSection, QStringLiteral("StartRow"), st.startRow);
        ini.put(kSection, QStringLiteral("ExcelTemplate"), st.templateFile);
        // The Excel export gets no header.
        options.header.clear();
        break;
    case FormatCsv:
        exporter->noColumnHeadings = st.suppressColumnHeaders;
        ini.put(kSection, QStringLiteral("Delimiter"), st.delimiter);
        break;
    default:
        exporter->noColumnHeadings = st.suppressColumnHeaders;
        break;
    }
    // The clipboard target writes through the same path; only this flag tells it apart.
    options.toClipboard = st.sendToWhat == SendToClipboardTarget;
    options.delimiter = st.delimiter;
    // Set for every format from the caller's options.
    exporter->noComInit = (loc.options & LocSendTo::NoComInit) != 0;
    SendTo_File(*exporter, rows, list, st.preview, name, options);
    // The name the exporter reports, which may differ from the name passed in.
    return exporter->fileName;
}

// Sends a transient export to a transfer target. It is written in a folder of its own under the
// name the peer is to see, so that no file of the user's is overwritten or deleted; the folder
// goes once the target has delivered the file, and stays when it has not.
void transfer(SendToRows &rows, const ListBoxProperties &list, const LocSendTo &loc, LocSt &st, const QString &name,
              const std::function<bool(const SendToTransfer &)> &target, bool configure)
{
    // QTemporaryDir removes itself by default, so each early return below deletes the folder
    // together with anything written into it.
    QTemporaryDir folder;
    if (!folder.isValid())
        return;
    // The export goes into the temporary folder under the bare name only.
    const QString written = exportTo(rows, list, loc, st, folder.filePath(bareName(name)));
    // When the export did not end completed, or wrote nothing, the target is never called.
    if (platform::lastResponse() != platform::RequestCompleted || written.isEmpty())
        return;
    // A true from the target keeps auto-removal, so the folder goes; false turns it off, so the
    // folder and its file stay.
    folder.setAutoRemove(target(SendToTransfer{configure, written, loc.header, st.email}));
}

void dispatch(SendToRows &rows, const ListBoxProperties &list, const LocSendTo &loc, LocSt &st)
{
    platform::SettingsManager &ini = platform::appSettings();
    const SendToTargets &targets = sendToTargets();
    switch (st.sendToWhat) {
    case SendToPrinterTarget:
        // Only the printer's own choices are saved; exportTo saves nothing for this target.
        ini.putInt(kSection, QStringLiteral("SendToWhat"), st.sendToWhat);
        ini.putInt(kSection, QStringLiteral("Preview"), st.preview);
        if (!(loc.options & LocSendTo::NoGreenBarOption))
            ini.putInt(kSection, QStringLiteral("SuppressGreenBar"), st.suppressGreenBar ? 1 : 0);
        ini.put(kSection, QStringLiteral("Printer"), st.printer);
        ini.putInt(kSection, QStringLiteral("PagesWideType"), st.pagesOption);
        ini.putInt(kSection, QStringLiteral("PagesWide"), st.pagesWide);
        // The product is 0 for Automatic (pagesOption 0) and the count for Fixed, e.g. 1 × 3 gives
        // 3 pages wide.
        if (targets.printer)
            targets.printer(rows, list, st.preview, st.suppressGreenBar, quint8(st.pagesOption * st.pagesWide),
                            loc.header);
        break;
    case SendToFileTarget: {
        // When the writer answers a name, that name replaces the typed one before it is
        // remembered.
        const QString written = exportTo(rows, list, loc, st, st.fileName);
        if (!written.isEmpty())
            st.fileName = written;
        ini.putInt(kSection, QStringLiteral("Preview"), st.preview);
        ini.put(kSection, QStringLiteral("FileName"), st.fileName);
        break;
    }
    case SendToEmailTarget:
        // Transient exports never preview.
        st.preview = 0;
        ini.put(kSection, QStringLiteral("EmailAddress"), st.email);
        if (targets.email)
            transfer(rows, list, loc, st, sendToDefaultFileName({}, loc.header, st.fileFormat), targets.email,
                     st.configure);
        break;
    case SendToFtpTarget:
        st.preview = 0;
        // The name is remembered before the export, so it is kept even if the transfer fails.
        ini.put(kSection, QStringLiteral("FileName"), st.fileName);
        if (targets.ftp)
            transfer(rows, list, loc, st, st.fileName, targets.ftp, st.configureFtp);
        break;
    case SendToClipboardTarget:
        st.preview = 0;
        // An empty name: nothing is written to a file the user chose.
        exportTo(rows, list, loc, st, {});
        break;
    default:
        break;
    }
}

} // namespace

QString sendToDefaultFileName(const QString &remembered, const QString &header, int format)
{
    QString folder;
    // The remembered name's folder is kept together with its separator, e.g. "/home/u/old.csv"
    // gives "/home/u/"; with no remembered name the default folder is used, with a '/' added when
    // it lacks one.
    if (!platform::clip(remembered).isEmpty()) {
        folder = remembered.left(lastSeparator(remembered) + 1);
    } else {
        folder = platform::ds_GetFolderPath();
        if (!folder.endsWith(u'/'))
            folder += u'/';
    }
    // An empty header gives "SendToOutput"; any other header is cut to 255 characters.
    QString base = platform::clip(header).isEmpty() ? QStringLiteral("SendToOutput") : platform::fitToWidth(header, 255);
    // Every character other than an ASCII letter, a digit, a space or '-' becomes a space: "Sales:
    // North/East" gives "Sales  North East".
    for (QChar &c : base) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                          u == u' ' || u == u'-';
        if (!kept)
            c = u' ';
    }
    // e.g. "/home/u/" + "Sales  North East" + ".csv"; Excel's empty extension leaves a final dot.
    return folder + platform::clip(base) + QLatin1Char('.') + extensionOf(format);
}

QString sendToSwapExtension(const QString &fileName, int format)
{
    // A name with no extension comes back unchanged: "report" stays "report".
    if (!hasExtension(fileName))
        return fileName;
    // Everything up to the last dot is kept: "report.htm" with CSV gives "report.csv", and with
    // Excel gives "report.".
    return fileName.left(fileName.lastIndexOf(u'.') + 1) + extensionOf(format);
}

void SendTo_Window(SendToRows &rows, const ListBoxProperties &list, const LocSendTo &loc)
{
    LocSt st;
    int response = platform::RequestCancelled;
    {
        // The window lives in its own scope, so it is destroyed before dispatch runs.
        SendToWindow window(loc, st);
        response = window.run();
    }
    if (response == platform::RequestCompleted)
        dispatch(rows, list, loc, st);
    // Set after dispatch, so the caller sees the dialog's response rather than any response the
    // exports left behind.
    platform::lastResponse() = std::uint8_t(response);
}

} // namespace gig::system
