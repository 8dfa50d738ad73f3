/*
 * Builds the form that edits one changed-song (FixedSon) record. A static control table lays out
 * one tab of prompts and entries bound to FixedSon fields, and formSetup names the first field,
 * the OK and Cancel buttons and the one calendar button. UpdateFixedSongsWindow puts four drop
 * lists and two acceptance rules on top of StyledWindow's form handling. Picking a title copies
 * that song's details into the record, the step-change spin is checked against its dictionary
 * range, and the status decides the approval date. UpdateFixedSongs runs the window through
 * runFormProcedure.
 */
#include "maintenance/updatefixedsongs.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/core/date.h"
#include "platform/ui/form_window.h"
#include "platform/ui/request_code.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
// Numbers start at 1 and follow the order of the names. windowDecl and formSetup refer to controls
// only by these names, so adding a name in the middle moves every number after it. ProcessedOn
// comes before its prompt here and in the table, and explicit rows and columns place the pair.
enum : int {
    Sheet = 1, GeneralTab, DateEnteredPrompt, DateEntered, TitlePrompt, Title, ArtistPrompt, Artist,
    VocalistPrompt, Vocalist, BpmPrompt, Bpm, KeyPrompt, Key, NewKeyPrompt, NewKey, StepChangesPrompt,
    StepChanges, NotesPrompt, Notes, ProcessedOn, ProcessedOnPrompt, EditingAppPrompt, EditingApp,
    CommentsPrompt, Comments, StatusPrompt, Status, ApprovedDatePrompt, ApprovedDate, DateCompletedPrompt,
    DateCompleted, Calendar, KeyLegend, RecordingStatusPrompt, RecordingStatus, AlbumNamePrompt, AlbumName,
    Ok, Cancel,
};
}

// Each control on the tab names this as its parent. The sheet, OK and Cancel have no parent.
constexpr int kTab = Control::GeneralTab;

// Built once, on the first call, and returned by reference, so every window of this form shares
// one table. An entry with a .field is bound to the FixedSon field of that name. Controls given a
// row and a column are placed there: for example ProcessedOn sits at row 9, column 1, with its
// prompt at row 9, column 0. KeyLegend is a fixed string beside the key entries that lists the
// twelve note names.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Form FixedSon",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::DateEnteredPrompt, .use = "?FIX:DATEENTERED:PROMPT", .kind = ControlKind::Prompt,
             .text = "Date Entered:", .parent = kTab},
            {.number = Control::DateEntered, .use = "?FIX:DATEENTERED", .kind = ControlKind::Entry,
             .field = "Fix:DateEntered", .parent = kTab},
            {.number = Control::TitlePrompt, .use = "?FIX:TITLE:PROMPT", .kind = ControlKind::Prompt, .text = "Title:",
             .parent = kTab},
            {.number = Control::Title, .use = "?FIX:TITLE", .kind = ControlKind::DropList, .field = "Fix:Title",
             .format = "160L(2)|M~Title~L(0)@s40@", .parent = kTab},
            {.number = Control::ArtistPrompt, .use = "?FIX:ARTIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Artist:", .parent = kTab},
            {.number = Control::Artist, .use = "?FIX:ARTIST", .kind = ControlKind::Entry, .field = "Fix:Artist",
             .parent = kTab},
            {.number = Control::VocalistPrompt, .use = "?FIX:VOCALIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Vocalist:", .parent = kTab},
            {.number = Control::Vocalist, .use = "?FIX:VOCALIST", .kind = ControlKind::Entry, .field = "Fix:Vocalist",
             .parent = kTab},
            {.number = Control::BpmPrompt, .use = "?FIX:BPM:PROMPT", .kind = ControlKind::Prompt, .text = "BPM:",
             .parent = kTab},
            {.number = Control::Bpm, .use = "?FIX:BPM", .kind = ControlKind::Entry, .field = "Fix:BPM", .parent = kTab},
            {.number = Control::KeyPrompt, .use = "?FIX:KEY:PROMPT", .kind = ControlKind::Prompt, .text = "Key:",
             .parent = kTab},
            {.number = Control::Key, .use = "?FIX:KEY", .kind = ControlKind::Entry, .field = "Fix:Key", .parent = kTab},
            {.number = Control::NewKeyPrompt, .use = "?FIX:NEWKEY:PROMPT", .kind = ControlKind::Prompt,
             .text = "New Key:", .parent = kTab},
            {.number = Control::NewKey, .use = "?FIX:NEWKEY", .kind = ControlKind::Entry, .field = "Fix:NewKey",
             .parent = kTab},
            {.number = Control::StepChangesPrompt, .use = "?FIX:STEPCHANGES:PROMPT", .kind = ControlKind::Prompt,
             .text = "Step Changes:", .parent = kTab},
            {.number = Control::StepChanges, .use = "?FIX:STEPCHANGES", .kind = ControlKind::Spin,
             .field = "Fix:StepChanges", .parent = kTab},
            {.number = Control::NotesPrompt, .use = "?FIX:NOTES:PROMPT", .kind = ControlKind::Prompt, .text = "Notes:",
             .parent = kTab},
            {.number = Control::Notes, .use = "?FIX:NOTES", .kind = ControlKind::Entry, .field = "Fix:Notes",
             .parent = kTab},
            {.number = Control::ProcessedOn, .use = "?FIX:PROCESSEDON:2", .kind = ControlKind::DropList,
             .field = "Fix:ProcessedOn", .format = "80L(2)|M~Processing PC~L(0)@s20@",
             .tip = "PC on which processing took placy", .parent = kTab, .row = 9, .column = 1},
            {.number = Control::ProcessedOnPrompt, .use = "?FIX:PROCESSEDON:PROMPT", .kind = ControlKind::Prompt,
             .text = "Processed On:", .parent = kTab, .row = 9, .column = 0},
            {.number = Control::EditingAppPrompt, .use = "?FIX:EDITINGAPP:PROMPT", .kind = ControlKind::Prompt,
             .text = "Editing App:", .parent = kTab, .row = 10, .column = 0},
            {.number = Control::EditingApp, .use = "?FIX:EDITINGAPP:2", .kind = ControlKind::DropList,
             .field = "Fix:EditingApp", .format = "80L(2)|M~Editing App~L(0)@s20@", .parent = kTab},
            {.number = Control::CommentsPrompt, .use = "?FIX:COMMENTS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Notes:", .parent = kTab},
            {.number = Control::Comments, .use = "?FIX:COMMENTS", .kind = ControlKind::Text, .field = "Fix:Comments",
             .parent = kTab},
            {.number = Control::StatusPrompt, .use = "?FIX:STATUS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Status:", .parent = kTab},
            {.number = Control::Status, .use = "?FIX:STATUS:2", .kind = ControlKind::DropList, .field = "Fix:Status",
             .format = "80L(2)|M~Status~L(0)@s20@", .tip = "Fixed Status Choices", .parent = kTab},
            {.number = Control::ApprovedDatePrompt, .use = "?FIX:APPROVEDDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Approved Date:", .parent = kTab},
            {.number = Control::ApprovedDate, .use = "?FIX:APPROVEDDATE", .kind = ControlKind::Entry,
             .field = "Fix:ApprovedDate", .parent = kTab},
            {.number = Control::DateCompletedPrompt, .use = "?FIX:DATECOMPLETED:PROMPT", .kind = ControlKind::Prompt,
             .text = "Date Completed:", .parent = kTab},
            {.number = Control::DateCompleted, .use = "?FIX:DATECOMPLETED", .kind = ControlKind::Entry,
             .field = "Fix:DateCompleted", .parent = kTab},
            {.number = Control::Calendar, .use = "?CALENDAR", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab},
            {.number = Control::KeyLegend, .use = "?STRING1", .kind = ControlKind::String,
             .text = "C, C#, D, D#, E, F, F#, G, G#, A, A#, B", .parent = kTab, .row = 6, .column = 2},
            {.number = Control::RecordingStatusPrompt, .use = "?FIX:RECORDINGSTATUS:PROMPT",
             .kind = ControlKind::Prompt, .text = "Recording Status:", .parent = kTab, .row = 15, .column = 0},
            {.number = Control::RecordingStatus, .use = "?FIX:RECORDINGSTATUS", .kind = ControlKind::Entry,
             .field = "Fix:RecordingStatus", .parent = kTab},
            {.number = Control::AlbumNamePrompt, .use = "?FIX:ALBUMNAME:PROMPT", .kind = ControlKind::Prompt,
             .text = "Album Name:", .parent = kTab},
            {.number = Control::AlbumName, .use = "?FIX:ALBUMNAME", .kind = ControlKind::Entry,
             .field = "Fix:AlbumName", .parent = kTab},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
    return decl;
}

// Builds a fresh setup on each call. Tips are left at the setup's default, unlike the engagement
// form, which turns them off.
platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    setup.firstField = Control::DateEnteredPrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    // Pairs the Calendar button with the Fix:DateCompleted field and its entry. DateEntered has no
    // calendar, and ApprovedDate is set in takeAccepted.
    setup.calendars = {{Control::Calendar, "Fix:DateCompleted", Control::DateCompleted}};
    return setup;
}

// Edits FixedSon as the primary relation and also opens the choice tables and FixedSon itself, in
// the list passed to the base. Drop lists are attached in the constructor; takeAccepted and
// modeTitle add to the base behaviour.
class UpdateFixedSongsWindow : public StyledWindow<platform::FormWindow> {
public:
    // The history argument is handed to StyledWindow by reference, unchanged.
    explicit UpdateFixedSongsWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateFixedSongs"), windowDecl(), formSetup(), relate(Table::FixedSon),
                       {&relate(Table::EditAppCho), &relate(Table::FixCho), &relate(Table::FixedSon),
                        &relate(Table::PcCho)},
                       history)
    {
        // The title list reads the song list, which the changed songs open as their related table.
        relate(Table::FixedSon).setOpenRelated(true);
        // The title list reads Songlist in Son:SongSort key order and keeps only rows whose
        // Son:Print is 'Yes'. Picking a row copies six song fields into the matching Fix fields,
        // overwriting whatever the record held in them.
        addDropList({Control::Title, tableDef(Table::Songlist).key(u"Son:SongSort"), "Son:Print = 'Yes'",
                     "Son:Title",
                     {{"Son:Title", "Fix:Title"},
                      {"Son:Artist", "Fix:Artist"},
                      {"Son:Vocalist", "Fix:Vocalist"},
                      {"Son:Key", "Fix:Key"},
                      {"Son:RecordingStatus", "Fix:RecordingStatus"},
                      {"Son:AlbumName", "Fix:AlbumName"}}},
                    relate(Table::Songlist));
        // The choice lists pass -1 and an empty filter where the title list gives a key and a
        // filter. Each copies only its one column into the matching FixedSon field.
        addDropList({Control::ProcessedOn, -1, "", "PCC:PROCESSINGPC", {{"PCC:PROCESSINGPC", "Fix:ProcessedOn"}}},
                    relate(Table::PcCho));
        addDropList({Control::EditingApp, -1, "", "EDI:EDITINGAPP", {{"EDI:EDITINGAPP", "Fix:EditingApp"}}},
                    relate(Table::EditAppCho));
        addDropList({Control::Status, -1, "", "FSC:STATUS", {{"FSC:STATUS", "Fix:Status"}}}, relate(Table::FixCho));
    }

    // The base acceptance runs first, and its level is returned unchanged unless a step-change
    // value fails validation. Only the StepChanges case can turn the result into Notify.
    Level takeAccepted(int control) override
    {
        const Level level = StyledWindow::takeAccepted(control);
        switch (control) {
        case Control::StepChanges: {
            // Out of range stops here, OK's accept-all pass included, with no message: the
            // user corrects the value or cancels.
            platform::FileManager &changed = access(Table::FixedSon);
            // Validates the stored value of the step-change field against its dictionary
            // definition, looked up by the field's index in FixedSon.
            if (changed.validateField(m_stepChanges.index(), false) != Level::Ok) {
                // Focus goes back to the spin, so the user lands on the value to correct.
                select(Control::StepChanges);
                return Level::Notify;
            }
            break;
        }
        // Example: accepting "Approved" sets the approved date to today. Accepting any other
        // status sets it to 0, which clears a date that was there before.
        case Control::Status:
            // Every acceptance, OK's included, stamps the day: an approved song saved again is
            // approved on the day of that save.
            record().set(m_approvedDate, record().value(m_status) == platform::Value(QStringLiteral("Approved"))
                                             ? platform::today()
                                             : 0);
            // The date is written straight into the record, so its entry is redisplayed to show
            // the new value.
            display(Control::ApprovedDate);
            break;
        default:
            break;
        }
        return level;
    }

protected:
    // A new record is marked as such; a changed one carries its title at its full width.
    QString modeTitle() override
    {
        // Starts from the base title and adds the mode text after it.
        const QString title = StyledWindow::modeTitle();
        switch (request()) {
        case platform::InsertRecord: return title + QStringLiteral("  (New)");
        case platform::ChangeRecord:
            // leftJustified pads the title with spaces to the field's declared size and does not
            // cut it short. For example, "Misty" in a 40-character field becomes "Misty" followed
            // by 35 spaces, inside the brackets.
            return title + QStringLiteral("  (") + record().value(m_title).toString().leftJustified(m_title.def().size)
                   + u')';
        default: return title;
        }
    }

private:
    // The fields the handlers above read and write.
    const platform::FieldId m_stepChanges = tableDef(Table::FixedSon).field(u"Fix:StepChanges");
    // Each id is looked up once per window, when the window is built.
    const platform::FieldId m_status = tableDef(Table::FixedSon).field(u"Fix:Status");
    const platform::FieldId m_approvedDate = tableDef(Table::FixedSon).field(u"Fix:ApprovedDate");
    const platform::FieldId m_title = tableDef(Table::FixedSon).field(u"Fix:Title");
};

} // namespace

// Entry point: runFormProcedure creates the window and runs it.
void UpdateFixedSongs()
{
    runFormProcedure<UpdateFixedSongsWindow>();
}

} // namespace gig::system
