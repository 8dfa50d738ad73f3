/*
 * Builds the form that edits one song in the Songlist table. Five drop lists each copy one choice
 * column into a Son field, and a check box sets Son:Print. The window also keeps the song's
 * changed-song record loaded. Each reset outside OK's accept-all pass looks up the FixedSon record
 * linked to the song's ID and loads it, or clears the FixedSon buffer when there is none.
 * UpdateSonglist runs the window through runFormProcedure.
 */
#include "maintenance/updatesonglist.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/ui/form_window.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
// The names run in the order of the table. RecordingStatus and AlbumName come after both of their
// prompts, and explicit rows and columns put each pair on its own line, rows 8 and 9.
enum : int {
    Sheet = 1, GeneralTab, TitlePrompt, Title, ArtistPrompt, Artist, GenrePrompt, Genre, VocalistPrompt,
    Vocalist, KeyPrompt, Key, NotesPrompt, Notes, Print, StatusPrompt, Status, RecordingStatusPrompt,
    AlbumNamePrompt, RecordingStatus, AlbumName, Ok, Cancel,
};
}

constexpr int kTab = Control::GeneralTab;

const platform::WindowDecl &windowDecl()
{
    // Built once and shared by every window of this form. The Print check box is placed at row 6,
    // column 1, and the album prompt and list at row 9.
    static const platform::WindowDecl decl{
        "Add/Edit Song",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::TitlePrompt, .use = "?SON:TITLE:PROMPT", .kind = ControlKind::Prompt, .text = "Title:",
             .parent = kTab},
            {.number = Control::Title, .use = "?SON:TITLE", .kind = ControlKind::Entry, .field = "Son:Title",
             .parent = kTab},
            {.number = Control::ArtistPrompt, .use = "?SON:ARTIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Artist:", .parent = kTab},
            {.number = Control::Artist, .use = "?SON:ARTIST", .kind = ControlKind::Entry, .field = "Son:Artist",
             .parent = kTab},
            {.number = Control::GenrePrompt, .use = "?SON:GENRE:PROMPT", .kind = ControlKind::Prompt, .text = "Genre:",
             .parent = kTab},
            {.number = Control::Genre, .use = "?SON:GENRE:2", .kind = ControlKind::DropList, .field = "Son:Genre",
             .format = "80L(2)|M~Genre~L(0)@s20@", .parent = kTab},
            {.number = Control::VocalistPrompt, .use = "?SON:VOCALIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Vocalist:", .parent = kTab},
            {.number = Control::Vocalist, .use = "?SON:VOCALIST:2", .kind = ControlKind::DropList,
             .field = "Son:Vocalist", .format = "80L(2)|M~Vocalist~L(0)@s20@", .parent = kTab},
            {.number = Control::KeyPrompt, .use = "?SON:KEY:PROMPT", .kind = ControlKind::Prompt, .text = "Key:",
             .parent = kTab},
            {.number = Control::Key, .use = "?SON:KEY", .kind = ControlKind::Entry, .field = "Son:Key", .parent = kTab},
            {.number = Control::NotesPrompt, .use = "?SON:NOTES:PROMPT", .kind = ControlKind::Prompt, .text = "Notes:",
             .parent = kTab},
            {.number = Control::Notes, .use = "?SON:NOTES", .kind = ControlKind::Entry, .field = "Son:Notes",
             .parent = kTab},
            {.number = Control::Print, .use = "?SON:PRINT", .kind = ControlKind::Check, .text = "Print:",
             .field = "Son:Print", .parent = kTab, .row = 6, .column = 1},
            {.number = Control::StatusPrompt, .use = "?SON:STATUS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Status:", .parent = kTab},
            {.number = Control::Status, .use = "?SON:STATUS:2", .kind = ControlKind::DropList, .field = "Son:Status",
             .format = "80L(2)|M~Status~L(0)@s20@", .tip = "Song Status Choices", .parent = kTab},
            {.number = Control::RecordingStatusPrompt, .use = "?SON:RECORDINGSTATUS:PROMPT",
             .kind = ControlKind::Prompt, .text = "Recording Status:", .parent = kTab},
            {.number = Control::AlbumNamePrompt, .use = "?SON:ALBUMNAME:PROMPT", .kind = ControlKind::Prompt,
             .text = "Album Name:", .parent = kTab, .row = 9, .column = 0},
            {.number = Control::RecordingStatus, .use = "?SON:RECORDINGSTATUS:2", .kind = ControlKind::DropList,
             .field = "Son:RecordingStatus", .format = "80L(2)|M~Status~L(0)@s20@", .parent = kTab, .row = 8,
             .column = 1},
            {.number = Control::AlbumName, .use = "?SON:ALBUMNAME:2", .kind = ControlKind::DropList,
             .field = "Son:AlbumName", .format = "120L(2)|M~Album Name~L(0)@s30@", .parent = kTab, .row = 9,
             .column = 1},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
    return decl;
}

// The setup gives no calendar, because the form has no date entry.
platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    setup.firstField = Control::TitlePrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    return setup;
}

class UpdateSonglistWindow : public StyledWindow<platform::FormWindow> {
public:
    explicit UpdateSonglistWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateSonglist"), windowDecl(), formSetup(), relate(Table::Songlist),
                       {&relate(Table::Albums), &relate(Table::GenreCho), &relate(Table::RecCho),
                        &relate(Table::SongStat), &relate(Table::Songlist), &relate(Table::VocalistCho)},
                       history)
    {
        relate(Table::Songlist).setOpenRelated(true);
        // Each choice list passes -1 and an empty filter, and copies only its one column into the
        // matching Son field.
        addDropList({Control::Genre, -1, "", "GEN:GENRE", {{"GEN:GENRE", "Son:Genre"}}}, relate(Table::GenreCho));
        addDropList({Control::Vocalist, -1, "", "VOC:VOCALIST", {{"VOC:VOCALIST", "Son:Vocalist"}}},
                    relate(Table::VocalistCho));
        addDropList({Control::Status, -1, "", "SST:STATUS", {{"SST:STATUS", "Son:Status"}}}, relate(Table::SongStat));
        addDropList({Control::RecordingStatus, -1, "", "REC:STATUS", {{"REC:STATUS", "Son:RecordingStatus"}}},
                    relate(Table::RecCho));
        addDropList({Control::AlbumName, -1, "", "Alb:AlbumName", {{"Alb:AlbumName", "Son:AlbumName"}}},
                    relate(Table::Albums));
    }

    // Every reset but those of OK's accept-all pass brings the song's changed-song record into
    // the thread's FixedSon buffer (cleared when the song has none).
    void reset(bool force) override
    {
        // The base reset is skipped as well here, not only the FixedSon lookup.
        if (acceptingAll())
            return;
        platform::FileManager &changed = access(Table::FixedSon);
        // Puts this song's ID into the link field, so the fetch by the m_bySong key looks for the
        // matching changed-song record.
        changed.buffer().set(m_songlistId, record().value(m_id));
        // Any result other than Ok, including no match, clears the buffer. The previous song's
        // changed-song data then does not stay loaded.
        if (changed.fetch(m_bySong) != Level::Ok)
            changed.buffer().clear();
        // The base reset runs only after FixedSon has been loaded or cleared.
        StyledWindow::reset(force);
    }

private:
    // The song's changed-song record: the one whose link holds the song's ID.
    const platform::FieldId m_id = tableDef(Table::Songlist).field(u"Son:ID");
    const platform::FieldId m_songlistId = tableDef(Table::FixedSon).field(u"Fix:SonglistID");
    // The FixedSon key number, looked up once per window, that reset fetches by.
    const int m_bySong = tableDef(Table::FixedSon).key(u"Fix:ForgeinSonglist");
};

} // namespace

// Entry point: runFormProcedure creates the window and runs it.
void UpdateSonglist()
{
    runFormProcedure<UpdateSonglistWindow>();
}

} // namespace gig::system
