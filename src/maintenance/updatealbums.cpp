/*
 * Declares and runs the Add/Edit Albums form over the Albums table. The window declaration is
 * built once: fixed controls for the name, genre and the published and registered flags, then four
 * generated controls for each of fifteen tracks, then the notes and the OK and Cancel buttons, all
 * numbered in one unbroken run. The generated texts are kept in a static store, because the
 * declaration holds pointers into it. The genre drop list is filled from GenreCho, and each thread
 * keeps its own field history between calls.
 */
#include "maintenance/updatealbums.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/ui/form_window.h"

#include <QByteArray>

#include <deque>
#include <optional>

namespace gig::system {

namespace {

using platform::ControlDecl;
using platform::ControlKind;

// The control numbers after the tracks are derived from this count.
constexpr int kTracks = 15;

// The controls before the tracks and after them; the tracks' own controls are numbered in
// between, four to a track (prompt, title, cover, licence).
namespace Control {
// Sheet is 1 and the rest follow it, so FirstTrack is 12.
enum : int {
    Sheet = 1, GeneralTab, MoreTab, AlbumNamePrompt, AlbumName, GenrePrompt, Genre, Published, DatePublishedPrompt,
    DatePublished, Registered, FirstTrack,
};
// The tracks take 4 × 15 = 60 numbers, 12 to 71, so NotesPrompt is 72, Notes 73, Ok 74 and Cancel
// 75; changing kTracks moves all four.
constexpr int NotesPrompt = FirstTrack + 4 * kTracks;
constexpr int Notes = NotesPrompt + 1;
constexpr int Ok = Notes + 1;
constexpr int Cancel = Ok + 1;
} // namespace Control

// Every field control, including the tracks and the notes, is placed on the first tab.
constexpr int kTab = Control::GeneralTab;

// Rows of the tab's grid for the check boxes of the album, which carry their own captions.
enum Row : int { PublishedRow = 2, RegisteredRow = 4 };
// The grid column of the two check boxes; only they carry a row and a column.
constexpr int kValueColumn = 1;

const platform::WindowDecl &windowDecl()
{
    // A deque leaves stored elements in place when more are added, so pointers handed out earlier
    // stay valid, and being static, the texts last as long as the declaration.
    static std::deque<QByteArray> texts; // the generated texts the declaration points to
    // Converts the text to Latin-1 and returns a pointer into the stored copy.
    const auto keep = [](const QString &text) { return texts.emplace_back(text.toLatin1()).constData(); };
    // A static local, so the declaration and all its generated controls are built on the first
    // call only.
    static const platform::WindowDecl decl = [&] {
        platform::WindowDecl d{
            "Add/Edit Albums",
            {
                {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
                {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
                {.number = Control::MoreTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&2) General (cont.)"},
                {.number = Control::AlbumNamePrompt, .use = "?ALB:ALBUMNAME:PROMPT", .kind = ControlKind::Prompt,
                 .text = "Album Name:", .parent = kTab},
                {.number = Control::AlbumName, .use = "?ALB:ALBUMNAME", .kind = ControlKind::Entry,
                 .field = "Alb:AlbumName", .parent = kTab},
                {.number = Control::GenrePrompt, .use = "?ALB:GENRE:PROMPT", .kind = ControlKind::Prompt,
                 .text = "Genre:", .parent = kTab},
                {.number = Control::Genre, .use = "?ALB:GENRE", .kind = ControlKind::DropList, .field = "Alb:Genre",
                 .format = "80L(2)|M~Genre~L(0)@s20@", .tip = "Song Genre", .parent = kTab},
                {.number = Control::Published, .use = "?ALB:PUBLISHED", .kind = ControlKind::Check,
                 .text = "Published:", .field = "Alb:Published", .parent = kTab, .row = PublishedRow,
                 .column = kValueColumn},
                {.number = Control::DatePublishedPrompt, .use = "?ALB:DATEPUBLISHED:PROMPT",
                 .kind = ControlKind::Prompt, .text = "Date Published:", .parent = kTab},
                {.number = Control::DatePublished, .use = "?ALB:DATEPUBLISHED", .kind = ControlKind::Entry,
                 .field = "Alb:DatePublished", .parent = kTab},
                {.number = Control::Registered, .use = "?ALB:REGISTERED", .kind = ControlKind::Check,
                 .text = "Registered:", .field = "Alb:Registered", .parent = kTab, .row = RegisteredRow,
                 .column = kValueColumn},
            },
        };
        // Each track's row: its prompt, its title, then its cover and licence flags.
        for (int track = 1; track <= kTracks; ++track) {
            // Two digits with a leading zero: track 7 gives 07, hence ?ALB:TRACK07, Alb:Track07
            // and the caption Track 07:.
            const QString nn = QStringLiteral("%1").arg(track, 2, 10, QLatin1Char('0'));
            // Track 3 starts at 12 + 4 × 2 = 20: prompt 20, title 21, cover 22, licence 23.
            const int first = Control::FirstTrack + 4 * (track - 1);
            d.controls.push_back({.number = first, .use = keep(QStringLiteral("?ALB:TRACK%1:PROMPT").arg(nn)),
                                  .kind = ControlKind::Prompt, .text = keep(QStringLiteral("Track %1:").arg(nn)),
                                  .parent = kTab});
            d.controls.push_back({.number = first + 1, .use = keep(QStringLiteral("?ALB:TRACK%1").arg(nn)),
                                  .kind = ControlKind::Entry, .field = keep(QStringLiteral("Alb:Track%1").arg(nn)),
                                  .parent = kTab});
            d.controls.push_back({.number = first + 2, .use = keep(QStringLiteral("?ALB:COVER%1").arg(nn)),
                                  .kind = ControlKind::Check, .text = keep(QStringLiteral("Cover %1:").arg(nn)),
                                  .field = keep(QStringLiteral("Alb:Cover%1").arg(nn)), .parent = kTab});
            d.controls.push_back({.number = first + 3, .use = keep(QStringLiteral("?ALB:LICENSE%1").arg(nn)),
                                  .kind = ControlKind::Check, .text = keep(QStringLiteral("License %1:").arg(nn)),
                                  .field = keep(QStringLiteral("Alb:License%1").arg(nn)), .parent = kTab});
        }
        // Pushed after the loop, so their numbers, 72 to 75, follow the last track's 71.
        d.controls.push_back({.number = Control::NotesPrompt, .use = "?ALB:NOTES:PROMPT", .kind = ControlKind::Prompt,
                              .text = "Notes:", .parent = kTab});
        d.controls.push_back({.number = Control::Notes, .use = "?ALB:NOTES", .kind = ControlKind::Text,
                              .field = "Alb:Notes", .parent = kTab});
        d.controls.push_back({.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK",
                              .tip = "Accept data and close the window"});
        d.controls.push_back({.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button,
                              .text = "Cancel", .tip = "Cancel operation"});
        return d;
    }();
    return decl;
}

platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    // The form's first field is the album name prompt, control 4.
    setup.firstField = Control::AlbumNamePrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    return setup;
}

class UpdateAlbumsWindow : public StyledWindow<platform::FormWindow> {
public:
    // runFormProcedure owns the history, per thread, and passes it by reference. GenreCho is
    // opened beside the primary Albums relation for the drop list.
    explicit UpdateAlbumsWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateAlbums"), windowDecl(), formSetup(), relate(Table::Albums),
                       {&relate(Table::Albums), &relate(Table::GenreCho)}, history)
    {
        // Fills the genre list from GenreCho by GEN:GENRE and pairs that field with Alb:Genre.
        addDropList({Control::Genre, -1, "", "GEN:GENRE", {{"GEN:GENRE", "Alb:Genre"}}}, relate(Table::GenreCho));
    }
};

} // namespace

void UpdateAlbums()
{
    // Each thread reuses its own history record across calls; the window's response is left for
    // the caller.
    runFormProcedure<UpdateAlbumsWindow>();
}

} // namespace gig::system
