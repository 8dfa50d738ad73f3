/*
 * Describes the layout of every data file the system uses: for each table a TableDef with its
 * label, field prefix and file name, its fields and keys, any default values for new records and
 * any field checks. Small helpers build the parts, and one builder per table assembles a TableDef
 * from them. buildTables lists the builders in the order of the Table values, and tables() runs it
 * once on first use and keeps the array for the life of the process. tableDef picks an entry by
 * Table value, and findTable picks one by label.
 */
#include "dictionary/tables.h"

#include <QString>

#include <array>

namespace gig::system {

using platform::Decimal;
using platform::FieldCheck;
using platform::FieldDefault;
using platform::KeyDef;
using platform::KeyKind;
using platform::TableDef;
using platform::Value;
using platform::byteField;
using platform::cstringField;
using platform::dateField;
using platform::decimalField;
using platform::longField;
using platform::realField;
using platform::stringField;
using platform::ushortField;

namespace {

// Passed as table()'s create argument and key()'s caseSensitive argument; only zipsTable uses
// either of them.
constexpr bool NeverCreated = false;
constexpr bool CaseSensitive = true;

TableDef table(const char *label, const char *prefix, const char *fileName, bool create = true)
{
    TableDef t;
    t.label = QString::fromLatin1(label);
    t.prefix = QString::fromLatin1(prefix);
    t.fileName = QString::fromLatin1(fileName);
    t.createWhenMissing = create;
    return t;
}

// Keys are case-blind unless said otherwise.
KeyDef key(const char *name, std::initializer_list<const char *> components, KeyKind kind,
           const char *description, bool caseSensitive = false)
{
    KeyDef k;
    k.name = QString::fromLatin1(name);
    // Components keep the order in which they are listed, so Son:SongSort has Son:Title as its
    // first component and Son:Artist as its second.
    for (const char *component : components)
        k.components << QString::fromLatin1(component);
    k.kind = kind;
    k.caseSensitive = caseSensitive;
    k.description = QString::fromLatin1(description);
    return k;
}

// A default refers to its field only by name, so renaming a field in a builder's field list means
// renaming it in that builder's defaults as well.
FieldDefault fixed(const QString &field, const Value &value)
{
    return FieldDefault{field, value, FieldDefault::Kind::Fixed};
}

FieldDefault todays(const QString &field)
{
    // Holds no value of its own, only Kind::Today, so the stored Value is left empty.
    return FieldDefault{field, Value(), FieldDefault::Kind::Today};
}

Value decimal(const char *text)
{
    // Goes through Decimal::fromString on the text, so a default such as 0.3 is never written as a
    // floating-point literal.
    return Value(Decimal::fromString(QString::fromLatin1(text)));
}

// Engagements.
TableDef gigdatesTable()
{
    // Fifteen fields, three keys and two defaults; the commission default comes from
    // decimal("0.3") rather than a number literal.
    TableDef t = table("gigdates", "gig", "GIGDATES");
    t.fields = {
        longField("gig:ID", "@n-14", "ID"),
        dateField("gig:Date", "@d17", "Date"),
        stringField("gig:Venue", 40, "@s40", "Location of Gigdate"),
        decimalField("gig:BeginningMileage", 13, 2, "@N12", "Mileage at Beginning of Trip"),
        decimalField("gig:MilesDriven", 7, 2, "@n-10.2", "Miles Driven"),
        decimalField("gig:EndingMileage", 13, 2, "@N12", "Mileage at Ending of Trip"),
        stringField("gig:Status", 20, "@s20", "Status of Event"),
        decimalField("gig:Revenue", 7, 2, "@n$10.2", "Revenue"),
        decimalField("gig:Rent", 7, 2, "@n$10.2", "Rental Expense"),
        decimalField("gig:Misc", 7, 2, "@n$10.2", "Miscellaneous Expense"),
        decimalField("gig:Mileage", 7, 2, "@n$10.2", "Total Miles Driven"),
        decimalField("gig:Lodging", 7, 2, "@n$10.2", "Lodging Expense"),
        decimalField("gig:Commission", 7, 2, "@n-10.2", "Comission Paid"),
        decimalField("gig:Meals", 7, 2, "@n$10.2", "Meal Expense"),
        decimalField("gig:NetRevenue", 7, 2, "@n$-10.2", "Profit or Loss"),
    };
    // Only the primary key is one of a kind; the date and venue keys are Duplicates, so any number
    // of engagements may share a date or a venue.
    t.keys = {
        key("gig:Primary", {"gig:ID"}, KeyKind::Primary, "gig:Primary"),
        key("GIG:DATESORT", {"gig:Date"}, KeyKind::Duplicates, "Date"),
        key("GIG:LOC_SORT", {"gig:Venue"}, KeyKind::Duplicates, "Location"),
    };
    // gig:Status starts as "Definite" and gig:Commission as 0.3; the other money fields get no
    // default.
    t.defaults = {
        fixed("gig:Status", Value("Definite")),
        fixed("gig:Commission", decimal("0.3")),
    };
    return t;
}

// Venues.
TableDef venueTable()
{
    // Fields are given by name and size alone, without the picture and heading that the main
    // tables pass.
    TableDef t = table("Venue", "Ven", "VENUE");
    t.fields = {
        longField("VEN:ID"),
        stringField("VEN:VENUE", 40),
        decimalField("VEN:MILES", 7, 2),
    };
    // VEN:LOC_SORT carries the description "Location", the same text as GIG:LOC_SORT in gigdates.
    t.keys = {
        key("Ven:Primary", {"VEN:ID"}, KeyKind::Primary, "Ven:Primary"),
        key("VEN:LOC_SORT", {"VEN:VENUE"}, KeyKind::Duplicates, "Location"),
    };
    return t;
}

// Engagement status choices.
TableDef statusChTable()
{
    TableDef t = table("StatusCh", "Sta", "STATUSCH");
    t.fields = {
        longField("STA:ID"),
        stringField("STA:STATUS", 20),
    };
    t.keys = {
        key("Sta:Primary", {"STA:ID"}, KeyKind::Primary, "Sta:Primary"),
        key("STA:STATUSCHOICE", {"STA:STATUS"}, KeyKind::Duplicates, "Status"),
    };
    return t;
}

// E-mail and FTP settings.
TableDef sendToTempFileTable()
{
    // Holds settings rather than a list, and it is the only table that declares no key at all.
    TableDef t = table("SendToTempFile", "SEN2TMP", "SENDTOTE");
    t.fields = {
        stringField("SEN2TMP:EMAILSERVER", 80),
        ushortField("SEN2TMP:EMAILPORT"),
        stringField("SEN2TMP:EMAILFROM", 255),
        stringField("SEN2TMP:FTP_SERVER", 255),
        stringField("SEN2TMP:FTP_USER", 255),
        stringField("SEN2TMP:FTP_PASSWORD", 255, {}, "FTP password"),
        stringField("SEN2TMP:FTP_DIR", 255),
        longField("SEN2TMP:FTP_PORT"),
        byteField("SEN2TMP:ActiveOrPassive"),
    };
    // The FTP password is kept encrypted with the user's own key, never in clear.
    t.fields[5].protectedAtRest = true;
    // SEN2TMP:ActiveOrPassive accepts only the values 0 and 1, so any other byte fails the check;
    // messageText lists two names, one for each allowed value.
    FieldCheck mode;
    mode.field = QStringLiteral("SEN2TMP:ActiveOrPassive");
    mode.kind = FieldCheck::Kind::InList;
    mode.allowed = {Value(0), Value(1)};
    mode.fieldText = QStringLiteral("SEN2TMP:ActiveOrPassive");
    mode.messageText = QStringLiteral("'Passive','Active'");
    t.checks = {mode};
    return t;
}

// Song list.
TableDef songlistTable()
{
    // Son:ID is the value that Fix:SonglistID in the changed-songs table points back to.
    TableDef t = table("Songlist", "Son", "SONGLIST");
    t.fields = {
        longField("Son:ID", "@n-14", "ID"),
        longField("Son:SonglistID", "@n-14", "ID"),
        stringField("Son:Title", 40, "@s40", "Song Title"),
        stringField("Son:Artist", 40, "@s40", "Original Artist"),
        stringField("Son:Genre", 20, "@s20", "Song Genre"),
        stringField("Son:Vocalist", 20, "@s20", "Who performs the song"),
        decimalField("Son:BPM", 7, 3, "@n-10.3", "Beats Per Minute"),
        stringField("Son:Key", 6, "@s6", "Original Key"),
        stringField("Son:NewKey", 5, "@s5", "Changed to Key"),
        stringField("Son:Status", 20, "@s20", "Current or To Be Learned"),
        stringField("Son:RecordingStatus", 20, "@s20", "Recording Status"),
        stringField("Son:AlbumName", 30, "@s30", "Name of Album"),
        stringField("Son:Print", 3, "@s3", "Print This Song for SongList"),
        stringField("Son:Notes", 80, "@s80", "Additonal Notes"),
    };
    // Son:SongSort has two components, so songs with the same title are told apart by artist; all
    // four keys are case-blind by default.
    t.keys = {
        key("Son:Primary", {"Son:ID"}, KeyKind::Primary, "Son:Primary"),
        key("Son:FixedForgein", {"Son:SonglistID"}, KeyKind::Duplicates, "Son:FixedForgein"),
        key("Son:SongSort", {"Son:Title", "Son:Artist"}, KeyKind::Duplicates, "Son:SongSort"),
        key("Son:GenreSort", {"Son:Genre"}, KeyKind::Duplicates, "Son:GenreSort"),
    };
    // New songs start with Son:Status "To Be Worked" and Son:Print "Yes".
    t.defaults = {
        fixed("Son:Status", Value("To Be Worked")),
        fixed("Son:Print", Value("Yes")),
    };
    return t;
}

// Genre choices.
TableDef genreChoTable()
{
    TableDef t = table("GenreCho", "Gen", "GENRECHO");
    t.fields = {
        longField("GEN:ID"),
        stringField("GEN:GENRE", 20),
    };
    t.keys = {
        key("Gen:Primary", {"GEN:ID"}, KeyKind::Primary, "Gen:Primary"),
        key("GEN:GENRESORT", {"GEN:GENRE"}, KeyKind::Duplicates, "Genre Choices"),
    };
    return t;
}

// Vocalist choices.
TableDef vocalistChoTable()
{
    TableDef t = table("VocalistCho", "Voc", "VOCALIST");
    t.fields = {
        longField("VOC:ID"),
        stringField("VOC:VOCALIST", 20),
    };
    t.keys = {
        key("Voc:Primary", {"VOC:ID"}, KeyKind::Primary, "Voc:Primary"),
        key("VOC:VOCALISTSORT", {"VOC:VOCALIST"}, KeyKind::Duplicates, "Vocalist Choices"),
    };
    return t;
}

// Song status choices.
TableDef songStatTable()
{
    TableDef t = table("SongStat", "SST", "SONGSTAT");
    t.fields = {
        longField("SST:ID"),
        stringField("SST:STATUS", 20),
    };
    t.keys = {
        key("SST:Primary", {"SST:ID"}, KeyKind::Primary, "SST:Primary"),
        key("SST:StatusCho", {"SST:STATUS"}, KeyKind::Duplicates, "SST:StatusCho"),
    };
    return t;
}

// Changed songs (songs being reworked).
TableDef fixedSonTable()
{
    // Fix:SonglistID holds the Son:ID of the song being reworked, and it is the field the song
    // list relation joins on.
    TableDef t = table("FixedSon", "Fix", "FIXEDSON");
    t.fields = {
        longField("Fix:ID", "@n-14", "ID"),
        longField("Fix:SonglistID", "@n-14", "ID"),
        dateField("Fix:DateEntered", "@d17", "Date Entered"),
        stringField("Fix:Title", 40, "@s40", "Song Title"),
        stringField("Fix:Artist", 40, "@s40", "Original Artist"),
        stringField("Fix:Vocalist", 20, "@s20", "Who performs the song"),
        decimalField("Fix:BPM", 7, 3, "@n-10.3", "Beats Per Minute"),
        stringField("Fix:Key", 6, "@s6", "Original Key"),
        stringField("Fix:NewKey", 5, "@s5", "Changed to Key"),
        decimalField("Fix:StepChanges", 3, 0, "@n-3.0", "Half Step Changes"),
        stringField("Fix:Notes", 80, "@s80", "Additonal Notes"),
        stringField("Fix:ProcessedOn", 20, "@s20", "PC where the processing occurs"),
        stringField("Fix:EditingApp", 20, "@s20", "Editing Application"),
        stringField("Fix:Comments", 1000, "@s255", "Notes"),
        stringField("Fix:RecordingStatus", 20, "@s20", "Recording Status"),
        stringField("Fix:AlbumName", 30, "@s30", "Name of Album"),
        stringField("Fix:Status", 20, "@s20", "Current or To Be Fixed"),
        dateField("Fix:ApprovedDate", "@d17", "Date Approval Was Gived"),
        dateField("Fix:DateCompleted", "@d17", "Completed"),
    };
    // Fix:ForgeinSonglist is named as text in SetupDictionary's addChild call, so renaming this
    // key means changing it there too. It is Duplicates, so one song can have several changed
    // records.
    t.keys = {
        key("Fix:Primary", {"Fix:ID"}, KeyKind::Primary, "Fix:Primary"),
        key("Fix:ForgeinSonglist", {"Fix:SonglistID"}, KeyKind::Duplicates, "Fix:ForgeinSonglist"),
        key("FIX:SONGSORT", {"Fix:Title"}, KeyKind::Duplicates, "Song List"),
    };
    // Fix:DateEntered takes the Today kind, while Fix:ProcessedOn and Fix:Status take fixed text.
    // Fix:Status starts as "To Be Worked", the same text a new song's Son:Status gets.
    t.defaults = {
        todays("Fix:DateEntered"),
        fixed("Fix:ProcessedOn", Value("Dorin")),
        fixed("Fix:Status", Value("To Be Worked")),
    };
    // Fix:StepChanges is held between low -12 and high 12. messageText repeats those bounds as
    // text, so changing low or high means editing the message as well.
    FieldCheck steps;
    steps.field = QStringLiteral("Fix:StepChanges");
    steps.kind = FieldCheck::Kind::Range;
    steps.low = Value(-12);
    steps.high = Value(12);
    steps.fieldText = QStringLiteral("Half Step Changes");
    steps.messageText = QStringLiteral("-12 .. 12");
    t.checks = {steps};
    return t;
}

// Editing-application choices.
TableDef editAppChoTable()
{
    // Unlike most of the choice tables, this one ends its second key with Unique instead of
    // Duplicates, and so does the processing-PC table.
    TableDef t = table("EditAppCho", "Edi", "EDITAPPC");
    t.fields = {
        longField("EDI:ID"),
        stringField("EDI:EDITINGAPP", 20),
        stringField("EDI:NOTES", 255),
    };
    t.keys = {
        key("Edi:Primary", {"EDI:ID"}, KeyKind::Primary, "Edi:Primary"),
        key("EDI:APPSORT", {"EDI:EDITINGAPP"}, KeyKind::Unique, "Application"),
    };
    return t;
}

// Processing-PC choices.
TableDef pcChoTable()
{
    // The primary key name PCC:PRIMARYS and its description Pcc:PrimaryS are kept exactly as
    // written.
    TableDef t = table("PcCho", "Pcc", "PCCHO");
    t.fields = {
        longField("PCC:ID"),
        stringField("PCC:PROCESSINGPC", 20),
    };
    t.keys = {
        key("PCC:PRIMARYS", {"PCC:ID"}, KeyKind::Primary, "Pcc:PrimaryS"),
        key("PCC:PCSORT", {"PCC:PROCESSINGPC"}, KeyKind::Unique, "Processing PC"),
    };
    return t;
}

// Albums.
TableDef albumsTable()
{
    // Fifty-two fields: six album fields, then fifteen groups of Track, Cover and License numbered
    // 01 to 15, then Alb:Notes.
    TableDef t = table("Albums", "Alb", "ALBUMS");
    t.fields = {
        longField("Alb:ID", "@n-14", "ID"),
        stringField("Alb:AlbumName", 30, "@s30", "Name of Album"),
        stringField("Alb:Genre", 20, "@s20", "Album Genre"),
        stringField("Alb:Published", 3, "@s3", "Has this album been published to a CD"),
        dateField("Alb:DatePublished", "@d17", "Date the Album was Published"),
        stringField("Alb:Registered", 3, "@s3", "Have All of the songs been registered with BMI"),
        stringField("Alb:Track01", 40, "@s40", "Track 01"),
        stringField("Alb:Cover01", 3, "@s3", "Cover Song"),
        stringField("Alb:License01", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track02", 40, "@s40", "Track 02"),
        stringField("Alb:Cover02", 3, "@s3", "Cover Song"),
        stringField("Alb:License02", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track03", 40, "@s40", "Track 03"),
        stringField("Alb:Cover03", 3, "@s3", "Cover Song"),
        stringField("Alb:License03", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track04", 40, "@s40", "Track 04"),
        stringField("Alb:Cover04", 3, "@s3", "Cover Song"),
        stringField("Alb:License04", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track05", 40, "@s40", "Track 05"),
        stringField("Alb:Cover05", 3, "@s3", "Cover Song"),
        stringField("Alb:License05", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track06", 40, "@s40", "Track 06"),
        stringField("Alb:Cover06", 3, "@s3", "Cover Song"),
        stringField("Alb:License06", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track07", 40, "@s40", "Track 07"),
        stringField("Alb:Cover07", 3, "@s3", "Cover Song"),
        stringField("Alb:License07", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track08", 40, "@s40", "Track 08"),
        stringField("Alb:Cover08", 3, "@s3", "Cover Song"),
        stringField("Alb:License08", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track09", 40, "@s40", "Track 09"),
        stringField("Alb:Cover09", 3, "@s3", "Cover Song"),
        stringField("Alb:License09", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track10", 40, "@s40", "Track 10"),
        stringField("Alb:Cover10", 3, "@s3", "Cover Song"),
        stringField("Alb:License10", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track11", 40, "@s40", "Track 11"),
        stringField("Alb:Cover11", 3, "@s3", "Cover Song"),
        stringField("Alb:License11", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track12", 40, "@s40", "Track 12"),
        stringField("Alb:Cover12", 3, "@s3", "Cover Song"),
        stringField("Alb:License12", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track13", 40, "@s40", "Track 13"),
        stringField("Alb:Cover13", 3, "@s3", "Cover Song"),
        stringField("Alb:License13", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track14", 40, "@s40", "Track 14"),
        stringField("Alb:Cover14", 3, "@s3", "Cover Song"),
        stringField("Alb:License14", 3, "@s3", "Mechinal License"),
        stringField("Alb:Track15", 40, "@s40", "Track 15"),
        stringField("Alb:Cover15", 3, "@s3", "Cover Song"),
        stringField("Alb:License15", 3, "@s3", "Mechinal License"),
        stringField("Alb:Notes", 255, "@s255", "Additional Notes"),
    };
    // ALB:ALBUMSORT is Unique, while the genre key allows duplicates.
    t.keys = {
        key("Alb:Primary", {"Alb:ID"}, KeyKind::Primary, "Alb:Primary"),
        key("ALB:ALBUMSORT", {"Alb:AlbumName"}, KeyKind::Unique, "Album"),
        key("ALB:GERESORT", {"Alb:Genre"}, KeyKind::Duplicates, "Alb:GereSort"),
    };
    // The two album-level flags start as "No"; the thirty per-track defaults are added by the loop
    // that follows.
    t.defaults = {fixed("Alb:Published", Value("No")), fixed("Alb:Registered", Value("No"))};
    for (int track = 1; track <= 15; ++track) {
        // Pads the track number to two digits, so track 7 gives "07" and field names Alb:Cover07
        // and Alb:License07, which match the field list. Track 12 gives "12" unchanged.
        const QString number = QStringLiteral("%1").arg(track, 2, 10, QLatin1Char('0'));
        // Each track adds two defaults, Cover "Yes" and License "No", so the loop appends 30
        // entries and the table ends with 32 defaults.
        t.defaults.push_back(fixed(QStringLiteral("Alb:Cover") + number, Value("Yes")));
        t.defaults.push_back(fixed(QStringLiteral("Alb:License") + number, Value("No")));
    }
    return t;
}

// Recording status choices.
TableDef recChoTable()
{
    // Same shape as the other choice tables: an ID with a primary key, and a status text under a
    // Duplicates key.
    TableDef t = table("RecCho", "Rec", "RECCHO");
    t.fields = {
        longField("REC:ID"),
        stringField("REC:STATUS", 20),
    };
    t.keys = {
        key("Rec:Primary", {"REC:ID"}, KeyKind::Primary, "Rec:Primary"),
        key("REC:STATUSCHO", {"REC:STATUS"}, KeyKind::Duplicates, "Recording Status"),
    };
    return t;
}

// Status choices of changed songs.
TableDef fixChoTable()
{
    // Its prefix FSC is unrelated to the FixedSon prefix Fix, even though it holds the status
    // choices for changed songs.
    TableDef t = table("FixCho", "FSC", "FIXCHO");
    t.fields = {
        longField("FSC:ID"),
        stringField("FSC:STATUS", 20),
    };
    t.keys = {
        key("FSC:Primary", {"FSC:ID"}, KeyKind::Primary, "FSC:Primary"),
        key("FSC:StatCho", {"FSC:STATUS"}, KeyKind::Duplicates, "FSC:StatCho"),
    };
    return t;
}

// Copyrights and licences.
TableDef copyrightsTable()
{
    // Twenty-six fields; cop:Title carries the heading "Name of Album", while the song itself is
    // in cop:Song.
    TableDef t = table("copyrights", "cop", "COPYRIGH");
    t.fields = {
        longField("cop:ID", "@n-14", "ID"),
        stringField("cop:Cover", 3, "@s3", "Is This A Cover"),
        stringField("cop:ReleaseID", 20, "@s20", "Release ID"),
        stringField("cop:Artist", 40, "@s40", "Original Artist"),
        stringField("cop:OriginalArtist", 40, "@s40", "Who Made This Popular"),
        stringField("cop:Title", 30, "@s30", "Name of Album"),
        stringField("cop:Format", 40, "@s40", "Type of Licenses"),
        dateField("cop:ApplicationDate", "@d17", "Date of Application"),
        stringField("cop:Licensee", 40, "@s40", "Who Owns This License"),
        stringField("cop:LicenseID", 20, "@s20", "License ID"),
        stringField("cop:IDBLM", 3, "@s3", "Seal Of Authencity"),
        stringField("cop:SealNumber", 10, "@s10", "IDBLM Seal Number"),
        stringField("cop:Song", 40, "@s40", "Song Title"),
        stringField("cop:Publisher", 120, "@s120", "Orig Publisher"),
        stringField("cop:Status", 20, "@s20", "Status"),
        stringField("cop:LicenseFrom", 20, "@s20", "License Purchased From"),
        stringField("cop:Project", 20, "@s20", "Project Name"),
        dateField("cop:LicenseDate", "@d17", "License Date"),
        stringField("cop:Published", 3, "@s3", "Has This Song Been Published"),
        dateField("cop:DatePublished", "@d17", "Date Published"),
        stringField("cop:Soundcloud", 3, "@s3", "Published to Soundcloud"),
        dateField("cop:SoundcloudDate", "@d17", "Date placed on Soundcloud"),
        stringField("cop:Youtube", 3, "@s3", "Published to Youtube"),
        dateField("cop:YoutubeDate", "@d17", "Date Uploaded to YouTube"),
        stringField("cop:DistributedBy", 20, "@s20", "Distributor e.g. CD Baby, Routenote"),
        stringField("cop:Notes", 250, "@s250", "Notes"),
    };
    // COP:SONGSORT and COP:TITLESORT both cover only cop:Song, one as Duplicates and one as
    // Unique, and both use the description "Song Title".
    t.keys = {
        key("cop:Primary", {"cop:ID"}, KeyKind::Primary, "cop:Primary"),
        key("COP:SONGSORT", {"cop:Song"}, KeyKind::Duplicates, "Song Title"),
        key("COP:TITLESORT", {"cop:Song"}, KeyKind::Unique, "Song Title"),
    };
    // Nine fixed text defaults, mostly "No" for the published flags; none of the date fields gets
    // a default here.
    t.defaults = {
        fixed("cop:Cover", Value("Yes")),
        fixed("cop:Format", Value("25 Digital Downloads")),
        fixed("cop:Licensee", Value("Hayloft Sound Works")),
        fixed("cop:IDBLM", Value("No")),
        fixed("cop:Status", Value("Licensed")),
        fixed("cop:LicenseFrom", Value("Easy Song Licensing")),
        fixed("cop:Published", Value("No")),
        fixed("cop:Soundcloud", Value("No")),
        fixed("cop:Youtube", Value("No")),
    };
    return t;
}

// Copyright status choices.
TableDef copyStatTable()
{
    TableDef t = table("CopyStat", "Cop1", "COPYSTAT");
    t.fields = {
        longField("COP1:ID"),
        stringField("COP1:STATUS", 20),
    };
    t.keys = {
        key("Cop1:Primary", {"COP1:ID"}, KeyKind::Primary, "Cop1:Primary"),
        key("COP1:STATCHO", {"COP1:STATUS"}, KeyKind::Duplicates, "Cop1:StatCho"),
    };
    return t;
}

// Custom song requests.
TableDef customTable()
{
    // Cus:DateRequested takes the Today kind and Cus:Received starts as "No"; Cus:ReceivedDate
    // gets no default.
    TableDef t = table("Custom", "Cus", "CUSTOM");
    t.fields = {
        longField("Cus:ID", "@n-14", "ID"),
        stringField("Cus:SongTitle", 60, "@s60", "Song Title"),
        stringField("Cus:Artist", 40, "@s40", "Original Artist"),
        stringField("Cus:RequestFrom", 40, "@s40", "Requested From"),
        stringField("Cus:SongFormat", 20, "@s20", "Song Format"),
        dateField("Cus:DateRequested", "@d17", "Date of Request"),
        stringField("Cus:Received", 3, "@s3", "Has the song been received"),
        dateField("Cus:ReceivedDate", "@d17", "Date Received"),
        decimalField("Cus:Cost", 7, 2, "@N$10.2", "Price Paid"),
        stringField("Cus:Status", 20, "@s20", "Is this being Used"),
    };
    // Songs are looked up by Cus:SongTitle alone, and duplicates are allowed.
    t.keys = {
        key("Cus:Primary", {"Cus:ID"}, KeyKind::Primary, "Cus:Primary"),
        key("CUS:SONGSORT", {"Cus:SongTitle"}, KeyKind::Duplicates, "Songs"),
    };
    t.defaults = {
        todays("Cus:DateRequested"),
        fixed("Cus:Received", Value("No")),
    };
    return t;
}

// Song-provider choices.
TableDef providerTable()
{
    // Label Provider, with the prefix Rro used as written in every field name.
    TableDef t = table("Provider", "Rro", "PROVIDER");
    t.fields = {
        longField("RRO:ID"),
        stringField("RRO:PROVIDER", 40),
    };
    t.keys = {
        key("Rro:Primary", {"RRO:ID"}, KeyKind::Primary, "Rro:Primary"),
        key("RRO:PROVIDERSORT", {"RRO:PROVIDER"}, KeyKind::Duplicates, "Provider Choice"),
    };
    return t;
}

// Custom-request status choices.
TableDef cusStatTable()
{
    // Cus1, Cus2 and Cus3 are separate prefixes, each for its own table, next to Cus for custom
    // requests.
    TableDef t = table("CusStat", "Cus1", "CUSSTAT");
    t.fields = {
        longField("CUS1:ID"),
        stringField("CUS1:STATUS", 20),
    };
    t.keys = {
        key("CUS1:PRIMARY", {"CUS1:ID"}, KeyKind::Primary, "Cus1:Primary"),
        key("CUS1:STATUSSORT", {"CUS1:STATUS"}, KeyKind::Duplicates, "Status"),
    };
    return t;
}

// Song-format choices.
TableDef cusFormTable()
{
    TableDef t = table("CusForm", "Cus2", "CUSFORM");
    t.fields = {
        longField("CUS2:ID"),
        stringField("CUS2:SONGFORMAT", 20),
    };
    t.keys = {
        key("CUS2:PRIMARY", {"CUS2:ID"}, KeyKind::Primary, "Cus2:Primary"),
        key("CUS2:FORMATSORT", {"CUS2:SONGFORMAT"}, KeyKind::Duplicates, "Format Choice"),
    };
    return t;
}

// Customers and their purchases.
TableDef customerTable()
{
    // Twenty fields, covering the buyer, the order, and payment and refund.
    TableDef t = table("Customer", "Cus3", "CUSTOMER");
    t.fields = {
        longField("Cus3:ID", "@n-14", "ID"),
        stringField("Cus3:OrderNumber", 20, "@s20", "Order Number"),
        stringField("Cus3:FirstName", 20, "@s20", "First Name"),
        stringField("Cus3:LastName", 40, "@s40", "Last Name"),
        stringField("Cus3:MailingAddress", 60, "@s60", "Mailing Address"),
        stringField("Cus3:Address2", 60, "@s60", "Address 2"),
        stringField("Cus3:City", 20, "@s20", "City"),
        stringField("Cus3:State", 2, "@s2", "State"),
        stringField("Cus3:Zip", 20, "@s20", "Zip"),
        stringField("Cus3:EmailAddress", 60, "@s60", "Email Address"),
        stringField("Cus3:Phone", 20, "@s20", "Contact Phone"),
        dateField("Cus3:PurchaseDate", "@d17", "Purchase Date"),
        stringField("Cus3:Paid", 3, "@s3", "Has this been Paid"),
        stringField("Cus3:Mailed", 3, "@s3", "Has Item been Mailed"),
        stringField("Cus3:ItemsPurchased", 200, "@s200", "Items Purchased"),
        decimalField("Cus3:Quanity", 5, 0, "@n4.0", "Quanity Ordered"),
        decimalField("Cus3:AmountPaid", 7, 2, "@n$-10.2", "Amount Paid"),
        stringField("Cus3:Refunded", 3, "@s3", "Has this been Refunded"),
        decimalField("Cus3:RefundAmount", 7, 2, "@n$-10.2", "Amount Refunded"),
        dateField("Cus3:RefundDate", "@d17", "Date Refunded"),
    };
    // CUS3:CUSTOMERSORT lists Cus3:LastName first and Cus3:FirstName second.
    t.keys = {
        key("Cus3:Primary", {"Cus3:ID"}, KeyKind::Primary, "Cus3:Primary"),
        key("Cus3:Ordersort", {"Cus3:OrderNumber"}, KeyKind::Duplicates, "Cus3:Ordersort"),
        key("CUS3:CUSTOMERSORT", {"Cus3:LastName", "Cus3:FirstName"}, KeyKind::Duplicates, "Customer"),
        key("CUS3:ITEMSORT", {"Cus3:ItemsPurchased"}, KeyKind::Duplicates, "Items Purchased"),
    };
    // All three yes-or-no flags of a new customer record start as "No".
    t.defaults = {
        fixed("Cus3:Paid", Value("No")),
        fixed("Cus3:Mailed", Value("No")),
        fixed("Cus3:Refunded", Value("No")),
    };
    return t;
}

// Zip codes.
TableDef zipsTable()
{
    // The only table built with createWhenMissing false. Its fields are cstring and real types,
    // and it has no ID field.
    TableDef t = table("ZIPS", "ZIP", "ZIPS", NeverCreated);
    t.fields = {
        cstringField("ZIP:ZIPCODE", 11),
        cstringField("ZIP:CITY", 81),
        cstringField("ZIP:STATE", 3),
        cstringField("ZIP:AREACODE", 21),
        cstringField("ZIP:TIMEZONE", 21),
        realField("ZIP:LONGITUDE"),
        realField("ZIP:LATITUDE"),
    };
    // No key is Primary, so no field is one of a kind. Every key except ZIP:ByCityState is built
    // case-sensitive.
    t.keys = {
        key("ZIP:ByZipcode", {"ZIP:ZIPCODE"}, KeyKind::Duplicates, "ZIP:ByZipcode", CaseSensitive),
        key("ZIP:ByCityState", {"ZIP:CITY", "ZIP:STATE"}, KeyKind::Duplicates, "ZIP:ByCityState"),
        key("ZIP:ByState", {"ZIP:STATE"}, KeyKind::Duplicates, "ZIP:ByState", CaseSensitive),
        key("ZIP:ByAreaCode", {"ZIP:AREACODE"}, KeyKind::Duplicates, "ZIP:ByAreaCode", CaseSensitive),
        key("ZIP:ByTimeZone", {"ZIP:TIMEZONE"}, KeyKind::Duplicates, "ZIP:ByTimeZone", CaseSensitive),
    };
    return t;
}

// Distributor choices.
TableDef distribTable()
{
    // Same two-field shape as the other choice tables, holding the distributor names.
    TableDef t = table("Distrib", "Dis", "DISTRIB");
    t.fields = {
        longField("DIS:ID"),
        stringField("DIS:DISTRIBUTEDBY", 20),
    };
    t.keys = {
        key("Dis:Primary", {"DIS:ID"}, KeyKind::Primary, "Dis:Primary"),
        key("DIS:DISTRIBSORT", {"DIS:DISTRIBUTEDBY"}, KeyKind::Duplicates, "Distributor Cho"),
    };
    return t;
}
// Position i in this list is the TableDef that tableDef returns for Table(i), so entries must stay
// in the order of the Table values. The array has TableCount slots, and this list fills all 23 of
// them.
std::array<TableDef, TableCount> buildTables()
{
    return {gigdatesTable(), venueTable(), statusChTable(), sendToTempFileTable(), songlistTable(),
            genreChoTable(), vocalistChoTable(), songStatTable(), fixedSonTable(), editAppChoTable(),
            pcChoTable(), albumsTable(), recChoTable(), fixChoTable(), copyrightsTable(), copyStatTable(),
            customTable(), providerTable(), cusStatTable(), cusFormTable(), customerTable(), zipsTable(),
            distribTable()};
}

const std::array<TableDef, TableCount> &tables()
{
    // A function-local static, so buildTables runs on the first call only, and C++ makes that
    // initialisation safe across threads. Later calls return the same array.
    static const std::array<TableDef, TableCount> all = buildTables();
    return all;
}

} // namespace

const TableDef &tableDef(Table table)
{
    // Returns a reference into the static array, which stays valid for the rest of the run.
    return tables()[std::size_t(table)];
}

// Walks the tables in Table order and returns the first one whose label matches, or nullptr when
// none does. The pointer it returns stays valid for the whole run.
const TableDef *findTable(QStringView label)
{
    for (const TableDef &def : tables()) {
        // The compare ignores case, so "SONGLIST" finds the table labelled "Songlist", and
        // "gigdates" is found by "GigDates". A file name such as "COPYRIGH" matches nothing.
        if (label.compare(def.label, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

} // namespace gig::system
