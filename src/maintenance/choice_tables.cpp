/*
 * Drives a browse and an update form for each small choice table from a single list of thirteen
 * ChoicePair entries. Each exported entry point finds its pair with pairOf, and runBrowse opens a
 * ChoiceBrowseWindow built from it. That window's callProcedure opens a ChoiceFormWindow over the
 * same table, whose controls formDecl numbers from the pair's fields. Control names derived from
 * field names are kept in a static set so the declarations' pointers stay valid. Each table has
 * one form history per thread.
 */
#include "maintenance/choice_tables.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/threads/per_thread.h"
#include "platform/ui/browse_window.h"
#include "platform/ui/form_window.h"

#include <QByteArray>

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace gig::system {

namespace {

using platform::ControlDecl;
using platform::ControlKind;

// This selects the helpOf address: the default help, the quick start, or none.
enum class Help { None, Folder, QuickStart };

// One field of a choice table: a column of the browse's list and an entry of the form.
struct ChoiceField {
    const char *field;
    const char *prompt;
    const char *picture; // nullptr: a multi-line text box
    const char *tip;     // the entry's tip and status-bar text
};

// What one pair of windows over a choice table declares; everything else is the pattern.
struct ChoicePair {
    // This indexes the per-table histories in runForm and selects the relation.
    Table table;
    // These are used as the browse and form window names. Each equals the name of the entry point
    // that opens the pair.
    const char *browse;
    const char *form;
    const char *browseTitle;
    const char *formTitle;
    const char *tab;
    // The sort key name, looked up through TableDef::key.
    const char *key;
    // The whole list format, pictures included, since choice browses do not go through listFormat.
    // It has one column per entry of fields, in the same order.
    const char *listFormat;
    const char *listTip;
    Help help;
    std::vector<ChoiceField> fields;
};

const std::vector<ChoicePair> &choicePairs()
{
    // Built once on first call. ChoiceBrowseWindow keeps a reference into this vector, which stays
    // valid for the program's life.
    static const std::vector<ChoicePair> pairs = {
        {Table::Provider, "SongProvider", "UpdateProvider", "Browse the Provider file", "Form Provider",
         "&1) Provider Choice", "RRO:PROVIDERSORT", "160L(2)|M~Provider~@s40@", "Browsing the Provider file",
         Help::None, {{"RRO:PROVIDER", "Provider:", "@s40", "Requested From"}}},
        {Table::CusStat, "BrowseCustomStatus", "UpdateCusStat", "Browse the CusStat file", "Add/Edit Custom Status",
         "&1) Status", "CUS1:STATUSSORT", "80L(2)|M~Status~@s20@", "Browsing the CusStat file", Help::None,
         {{"CUS1:STATUS", "Status:", "@s20", "Is this being Used"}}},
        {Table::SongStat, "BrowseSongStatCho", "UpdateSongStat", "Song Status Choices", "Form SongStat",
         "&1) StatusCho", "SST:StatusCho", "80L(2)|M~Status~@s20@", "Browsing the SongStat file", Help::Folder,
         {{"SST:STATUS", "Status:", "@s20", "Song Status Choices"}}},
        {Table::CusForm, "BrowseCustomFormat", "UpdateCusForm", "Browse the CusForm file", "Add/Edit Custom Format",
         "&1) Format Choice", "CUS2:FORMATSORT", "80L(2)|M~Song Format~@s20@", "Browsing the CusForm file",
         Help::None, {{"CUS2:SONGFORMAT", "Song Format:", "@s20", "Song Format"}}},
        {Table::RecCho, "RecordCho", "UpdateRecCho", "Recording Status Choices", "Form RecCho",
         "&1) Recording Status", "REC:STATUSCHO", "80L(2)|M~Status~@s20@", "Browsing the RecCho file",
         Help::QuickStart, {{"REC:STATUS", "Status:", "@s20", "Recording Status"}}},
        {Table::FixCho, "BrowseFixStatCho", "UpdateFixCho", "Browse the FixCho file", "Form FixCho", "&1) StatCho",
         "FSC:StatCho", "80L(2)|M~Status~@s20@", "Browsing the FixCho file", Help::None,
         {{"FSC:STATUS", "Status:", "@s20", "Fixed Status Choices"}}},
        {Table::CopyStat, "CopyStatCho", "UpdateCopyStat", "Copyright Status Choices", "Form CopyStat",
         "&1) StatCho", "COP1:STATCHO", "80L(2)|M~Status~@s20@", "Browsing the CopyStat file", Help::None,
         {{"COP1:STATUS", "Status:", "@s20", "Status"}}},
        {Table::StatusCh, "BrowseStatusCho", "UpdateStatusCho", "Status Choices", "Add/Edit Status Choice",
         "&1) Status", "STA:STATUSCHOICE", "80L(2)|M~Status~@s20@", "Browsing the StatusCho file", Help::Folder,
         {{"STA:STATUS", "Status:", "@s20", "Status Choice"}}},
        // The miles hold two places but show and take whole miles.
        {Table::Venue, "BrowseVenue", "UpdateVenue", "Venues File", "Add/Edit Venue", "&1) Location",
         "VEN:LOC_SORT", "160L(2)|M~Venue~@s40@44R(2)|M~Miles~C(0)@n-10.0@", "Browsing the Venue file",
         Help::Folder,
         {{"VEN:VENUE", "Venue:", "@s40", "Location of Gigdate"},
          {"VEN:MILES", "Miles:", "@n-10.0", "Total Round Trip Miles to Venue"}}},
        {Table::VocalistCho, "BrowseVocalistCho", "UpdateVocalistCho", "Vocalist Choices", "Add/Edit Vocalist",
         "&1) Vocalist Choices", "VOC:VOCALISTSORT", "80L(2)|M~Vocalist~@s20@", "Browsing the VocalistCho file",
         Help::Folder, {{"VOC:VOCALIST", "Vocalist:", "@s20", "Who performs the song"}}},
        {Table::GenreCho, "BrowseGenreCho", "UpdateGenreCho", "Genre Choices", "Add/Edit Genre Choice",
         "&1) Genre Choices", "GEN:GENRESORT", "80L(2)|M~Genre~@s20@", "Browsing the GenreCho file", Help::Folder,
         {{"GEN:GENRE", "Genre:", "@s20", "Song Genre"}}},
        {Table::EditAppCho, "EditAppCho", "UpdateEditAppCho", "Editing Application Choices", "Form EditAppCho",
         "&1) Application", "EDI:APPSORT", "80L(2)|M~Editing App~@s20@400L(2)|M~Notes~@s255@",
         "Browsing the EditAppCho file", Help::QuickStart,
         {{"EDI:EDITINGAPP", "Editing App:", "@s20", "Editing Application"},
          {"EDI:NOTES", "Notes:", nullptr, "Notes"}}},
        {Table::Distrib, "BrowseDist", "UpdateDistrib", "Browse Distributor Choices", "Add/Edit Distributors",
         "&1) Distributor Cho", "DIS:DISTRIBSORT", "80L(2)|M~Distributed By~@s20@", "Browsing the Distrib file",
         Help::None, {{"DIS:DISTRIBUTEDBY", "Distributed By:", "@s20", "Distributor e.g. CD Baby,Routenote"}}},
    };
    return pairs;
}

const ChoicePair &pairOf(Table table)
{
    // A linear search over the thirteen pairs.
    for (const ChoicePair &pair : choicePairs()) {
        if (pair.table == table)
            return pair;
    }
    // Callers must pass a table that has a pair, which the exported entry points all do.
    Q_UNREACHABLE();
}

// Names made from the declared ones ("?RRO:PROVIDER") live as long as the program, like the
// declared ones, since the window declarations point at them.
const char *kept(const QByteArray &text)
{
    static std::set<QByteArray> names;
    // Nodes of a std::set do not move, so constData stays valid. Inserting text already present
    // returns the existing element, so equal names share one pointer.
    return names.insert(text).first->constData();
}

const char *useName(const char *field, const char *suffix = "")
{
    // For example, ("RRO:PROVIDER", ":PROMPT") gives "?RRO:PROVIDER:PROMPT", and ("ven:miles")
    // gives "?VEN:MILES".
    return kept("?" + QByteArray(field).toUpper() + suffix);
}

struct Browse {
    // These are the same numbers as the other browses without Select, so standardBrowseSetup
    // assigns no select control.
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, Tab, Close, Help };
};

namespace Form {
// FirstPrompt is 3. Each field takes the next two numbers, and OK and Cancel follow.
enum : int { Sheet = 1, Tab, FirstPrompt };
}

platform::WindowDecl browseDecl(const ChoicePair &pair)
{
    // Built anew on each call from the pair's title, tab text and list format.
    return {pair.browseTitle,
            {
                {.number = Browse::List, .use = "?BROWSE:1", .kind = ControlKind::List, .format = pair.listFormat,
                 .tip = pair.listTip},
                viewButton(Browse::View, "?VIEW:2"),
                insertButton(Browse::Insert, "?INSERT:3"),
                changeButton(Browse::Change, "?CHANGE:3"),
                deleteButton(Browse::Delete, "?DELETE:3"),
                {.number = Browse::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
                {.number = Browse::Tab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = pair.tab},
                closeButton(Browse::Close),
                helpButton(Browse::Help),
            }};
}

platform::BrowseSetup browseSetup(const ChoicePair &pair)
{
    const platform::TableDef &table = tableDef(pair.table);
    platform::BrowseSetup setup = standardBrowseSetup<Browse>();
    for (const ChoiceField &field : pair.fields)
        setup.fields.push_back(field.field);
    // The first component of the primary key is appended as a hidden last field. Its Latin-1 bytes
    // are kept, since setup.fields holds pointers.
    setup.fields.push_back(kept(table.keys[std::size_t(table.primaryKeyIndex())].components.first().toLatin1()));
    setup.orders = {{table.key(QString::fromLatin1(pair.key)), platform::Locator::Kind::Step,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

platform::HelpAddress helpOf(const ChoicePair &pair)
{
    // None falls out of the switch and gets an empty address.
    switch (pair.help) {
    case Help::Folder: return helpAddress();
    case Help::QuickStart: return quickStartAddress();
    case Help::None: break;
    }
    return {};
}

// Prompt and entry of each field, then OK and Cancel.
platform::WindowDecl formDecl(const ChoicePair &pair)
{
    platform::WindowDecl decl{pair.formTitle,
                              {
                                  {.number = Form::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
                                  {.number = Form::Tab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
                              }};
    // Worked example: Venue's two fields take prompt 3, entry 4, prompt 5 and entry 6, then OK 7
    // and Cancel 8. A one-field pair ends with OK 5 and Cancel 6.
    int number = Form::FirstPrompt;
    for (const ChoiceField &field : pair.fields) {
        decl.controls.push_back({.number = number++, .use = useName(field.field, ":PROMPT"),
                                 .kind = ControlKind::Prompt, .text = field.prompt, .parent = Form::Tab});
        // A null picture makes a multi-line Text control with an empty picture string instead of
        // an Entry.
        decl.controls.push_back({.number = number++, .use = useName(field.field),
                                 .kind = field.picture ? ControlKind::Entry : ControlKind::Text, .field = field.field,
                                 .picture = field.picture ? field.picture : "", .tip = field.tip,
                                 .parent = Form::Tab});
    }
    decl.controls.push_back({.number = number++, .use = "?OK", .kind = ControlKind::Button, .text = "OK"});
    // No increment here, because Cancel is the last number used.
    decl.controls.push_back({.number = number, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"});
    return decl;
}

platform::FormSetup formSetup(const platform::WindowDecl &decl)
{
    platform::FormSetup setup;
    setup.firstField = Form::FirstPrompt;
    // This relies on OK and Cancel being the last two controls, which formDecl always puts there.
    setup.ok = decl.controls[decl.controls.size() - 2].number;
    setup.cancel = decl.controls.back().number;
    return setup;
}

class ChoiceFormWindow : public StyledWindow<platform::FormWindow> {
public:
    ChoiceFormWindow(const ChoicePair &pair, const platform::WindowDecl &decl, std::optional<platform::Record> &history)
        : StyledWindow(QString::fromLatin1(pair.form), decl, formSetup(decl), relate(pair.table),
                       {&relate(pair.table)}, history)
    {
    }
};

void runForm(const ChoicePair &pair)
{
    // One optional record per table, per thread. local() returns the calling thread's one, and the
    // form gets a reference that persists between runs of that table's form on that thread.
    static std::array<platform::PerThread<std::optional<platform::Record>>, TableCount> histories;
    runProcedureWindow<ChoiceFormWindow>(pair, formDecl(pair), histories[std::size_t(pair.table)].local());
}

class ChoiceBrowseWindow : public StyledWindow<platform::BrowseWindow> {
public:
    explicit ChoiceBrowseWindow(const ChoicePair &pair)
        : StyledWindow(QString::fromLatin1(pair.browse), browseDecl(pair), browseSetup(pair), relate(pair.table),
                       {&relate(pair.table)}, helpOf(pair)),
          m_pair(pair)
    {
    }

protected:
    // The procedure number is ignored, so View, Insert, Change and Delete all open the same form
    // for this pair.
    void callProcedure(int) override { runForm(m_pair); }

private:
    // This refers into the static choicePairs vector, so it never dangles.
    const ChoicePair &m_pair;
};

void runBrowse(Table table)
{
    runProcedureWindow<ChoiceBrowseWindow>(pairOf(table));
}

} // namespace

// Each entry point opens the browse for its table and has the same name as that pair's browse.
void SongProvider() { runBrowse(Table::Provider); }
void BrowseCustomStatus() { runBrowse(Table::CusStat); }
void BrowseSongStatCho() { runBrowse(Table::SongStat); }
void BrowseCustomFormat() { runBrowse(Table::CusForm); }
void RecordCho() { runBrowse(Table::RecCho); }
void BrowseFixStatCho() { runBrowse(Table::FixCho); }
void CopyStatCho() { runBrowse(Table::CopyStat); }
void BrowseStatusCho() { runBrowse(Table::StatusCh); }
void BrowseVenue() { runBrowse(Table::Venue); }
void BrowseVocalistCho() { runBrowse(Table::VocalistCho); }
void BrowseGenreCho() { runBrowse(Table::GenreCho); }
void EditAppCho() { runBrowse(Table::EditAppCho); }
void BrowseDist() { runBrowse(Table::Distrib); }

} // namespace gig::system
