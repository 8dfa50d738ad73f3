/*
 * Holds the mass update's translation tables and joins them into the language rows that
 * massUpdateLanguages() hands out. Each language has three tables of pairs: the window texts keyed
 * by their English wording, the builder's operators keyed by the operator sign, and the builder's
 * functions keyed by the call text they insert. The tables sit in an unnamed namespace, so only
 * the row list below reaches them, and each row holds its own copy of the three vectors it names.
 * The English tables serve the Default, Spanish and German rows alike.
 */
#include "browsetools/mass_update_languages.h"

namespace gig::system {

namespace {

// The window texts with no replacement: the English texts themselves.
const MassUpdateLanguage::Pairs kEnglishTexts{
    {"Mass update", ""}, {"Field", ""}, {"=", ""}, {"Expression", ""}, {"Before", ""}, {"After", ""},
    {"Condition", ""}, {"Label", ""}, {"Reset", ""}, {"Apply", ""}, {"Exit", ""}, {"Stored expressions", ""},
    {"Date", ""}, {"Load", ""}, {"Save", ""}, {"Save as:", ""}, {"Assign expression to", ""}, {"Fields", ""},
    {"Header", ""}, {"Operators", ""}, {"Operation", ""}, {"Functions and variables", ""},
    {"Functions and vars", ""}, {"Assign expression:", ""}, {"Condition:", ""}, {"Ok", ""}, {"Cancel", ""},
    {"Are you sure", ""}, {"Confirm mass update", ""},
};

// Operator pairs: the first text is the sign the builder inserts, the second the description shown
// beside it. The signs are the same seven in every language's table; only the descriptions change.
const MassUpdateLanguage::Pairs kEnglishOperators{
    {"=", "Equals"}, {"+", "Add"}, {"-", "Subtract"}, {"*", "Multiplicate"}, {"/", "Divide"},
    {"%", "Modulus divide"}, {"&", "Concatinate string"},
};

// Function pairs: the first text is the call as inserted, with words as argument placeholders, and
// the second its description. All five function tables hold the same thirteen functions in the
// same order; Clock() and Today() take no argument and read alike in every table.
const MassUpdateLanguage::Pairs kEnglishFunctions{
    {"Upper( Expression )", "Convert text to uppercase"},
    {"Lower( Expression )", "Convert text to lowercase"},
    {"Left ( Expression )", "Left justify text"},
    {"Center( Expression )", "Center text"},
    {"Clip( Expression )", "Remove empty spaces"},
    {"Right( Expression )", "Right justify text"},
    {"Format( Expression , Picture )", "Change the look of an expression"},
    {"DeFormat( Expression , Picture )", "Get actual value"},
    {"Clock()", "Return current time"},
    {"Today()", "Return current date"},
    {"Int( Expression )", "Give the integer value of an expression or field"},
    {"Sub(Field,Position,Length)", "Gives the part of a text"},
    {"Instring( Text , Field ,1,1)", "Search for text in field"},
};

// Keyed by the same English wording as the English table. "=" and "Ok" map to themselves, so
// translateWindow finds the text unchanged and leaves those controls as the window made them.
const MassUpdateLanguage::Pairs kDanishTexts{
    {"Mass update", "Masseopdatering"}, {"Field", "Felt"}, {"=", "="}, {"Expression", "Udtryk"},
    {"Before", "Før"}, {"After", "Efter"}, {"Condition", "Betingelse"}, {"Label", "Navn"},
    {"Reset", "Nulstil"}, {"Apply", "Udfør"}, {"Exit", "Luk"}, {"Stored expressions", "Gemte udtryk"},
    {"Date", "Dato"}, {"Load", "Hent"}, {"Save", "Gem"}, {"Save as:", "Gem som:"},
    {"Assign expression to", "Tildel udtryk til"}, {"Fields", "Felter"}, {"Header", "Overskrift"},
    {"Operators", "Operatorer"}, {"Operation", "Operation"}, {"Functions and variables", "Funktioner og variabler"},
    {"Functions and vars", "Funktioner og var."}, {"Assign expression:", "Tildel udtryk:"},
    {"Condition:", "Betingelse:"}, {"Ok", "Ok"}, {"Cancel", "Annuller"}, {"Are you sure", "Er du sikker"},
    {"Confirm mass update", "Bekræft masseopdatering"},
};

// The Danish descriptions of the same seven signs, in the same order as the English table.
const MassUpdateLanguage::Pairs kDanishOperators{
    {"=", "Lig med"}, {"+", "Læg til"}, {"-", "Træk fra"}, {"*", "Gang"}, {"/", "Divider"},
    {"%", "Rest ved division"}, {"&", "Sammensæt tekst"},
};

// The inserted calls carry Danish placeholder words, so the text a user inserts differs from the
// English row's for the same function.
const MassUpdateLanguage::Pairs kDanishFunctions{
    {"Upper( Tekst )", "Konverter tekst til store bogstaver"},
    {"Lower( Tekst )", "Konverter tekst til små bogstaver"},
    {"Left ( Tekst )", "Venstrestil tekst"},
    {"Center( Tekst )", "Centrer tekst"},
    {"Clip( Tekst )", "Fjern tomme mellemrum"},
    {"Right( Tekst )", "Højrestil tekst"},
    {"Format( Udtryk , Billede )", "Ændr et udtryks udseende"},
    {"DeFormat( Udtryk , Billede )", "Hent den faktiske værdi"},
    {"Clock()", "Giver klokkeslættet nu"},
    {"Today()", "Giver dagens dato"},
    {"Int( Udtryk )", "Giver heltalsværdien af et udtryk eller felt"},
    {"Sub(Felt,Position,Længde)", "Giver en del af en tekst"},
    {"Instring( Tekst , Felt ,1,1)", "Søg efter tekst i felt"},
};

// The same keys as the other rows plus "Filter Expression" and "Order Expression", pairs that only
// the Norwegian row holds.
const MassUpdateLanguage::Pairs kNorwegianTexts{
    {"Mass update", "Masseoppdatering"}, {"Field", "Felt"}, {"=", "="}, {"Expression", "Uttrykk"},
    {"Before", "Før"}, {"After", "Etter"}, {"Condition", "Betingelse"}, {"Label", "Navn"},
    {"Reset", "Nullstill"}, {"Apply", "Utfør"}, {"Exit", "Lukk"}, {"Stored expressions", "Lagrede uttrykk"},
    {"Date", "Dato"}, {"Load", "Hent"}, {"Save", "Lagre"}, {"Save as:", "Lagre som:"},
    {"Assign expression to", "Tilordne uttrykk til"}, {"Fields", "Felter"}, {"Header", "Overskrift"},
    {"Operators", "Operatorer"}, {"Operation", "Operasjon"}, {"Functions and variables", "Funksjoner og variabler"},
    {"Functions and vars", "Funksjoner og var."}, {"Assign expression:", "Tilordne uttrykk:"},
    {"Condition:", "Betingelse:"}, {"Ok", "Ok"}, {"Cancel", "Avbryt"}, {"Are you sure", "Er du sikker"},
    {"Confirm mass update", "Bekreft masseoppdatering"}, {"Filter Expression", "Filteruttrykk"},
    {"Order Expression", "Sorteringsuttrykk"},
};

// The Norwegian descriptions of the seven signs, in the English table's order.
const MassUpdateLanguage::Pairs kNorwegianOperators{
    {"=", "Lik"}, {"+", "Legg til"}, {"-", "Trekk fra"}, {"*", "Multipliser"}, {"/", "Del"},
    {"%", "Rest ved divisjon"}, {"&", "Slå sammen tekst"},
};

// Norwegian placeholder words in the inserted calls; the function order matches every other table.
const MassUpdateLanguage::Pairs kNorwegianFunctions{
    {"Upper( Tekst )", "Gjør tekst om til store bokstaver"},
    {"Lower( Tekst )", "Gjør tekst om til små bokstaver"},
    {"Left ( Tekst )", "Venstrejuster tekst"},
    {"Center( Tekst )", "Midtstill tekst"},
    {"Clip( Tekst )", "Fjern tomme mellomrom"},
    {"Right( Tekst )", "Høyrejuster tekst"},
    {"Format( Uttrykk , Bilde )", "Endre hvordan et uttrykk ser ut"},
    {"DeFormat( Uttrykk , Bilde )", "Hent den faktiske verdien"},
    {"Clock()", "Gir klokkeslettet nå"},
    {"Today()", "Gir dagens dato"},
    {"Int( Uttrykk )", "Gir heltallsverdien av et uttrykk eller felt"},
    {"Sub(Felt,Posisjon,Lengde)", "Gir en del av en tekst"},
    {"Instring( Tekst , Felt ,1,1)", "Søk etter tekst i felt"},
};

// The PortBrazil row's window texts, keyed by the English wording; "=" and "Ok" again map to
// themselves.
const MassUpdateLanguage::Pairs kPortBrazilTexts{
    {"Mass update", "Atualização em massa"}, {"Field", "Campo"}, {"=", "="}, {"Expression", "Expressão"},
    {"Before", "Antes"}, {"After", "Depois"}, {"Condition", "Condição"}, {"Label", "Rótulo"},
    {"Reset", "Limpar"}, {"Apply", "Aplicar"}, {"Exit", "Sair"}, {"Stored expressions", "Expressões salvas"},
    {"Date", "Data"}, {"Load", "Carregar"}, {"Save", "Salvar"}, {"Save as:", "Salvar como:"},
    {"Assign expression to", "Atribuir expressão a"}, {"Fields", "Campos"}, {"Header", "Cabeçalho"},
    {"Operators", "Operadores"}, {"Operation", "Operação"}, {"Functions and variables", "Funções e variáveis"},
    {"Functions and vars", "Funções e var."}, {"Assign expression:", "Atribuir expressão:"},
    {"Condition:", "Condição:"}, {"Ok", "Ok"}, {"Cancel", "Cancelar"}, {"Are you sure", "Tem certeza"},
    {"Confirm mass update", "Confirmar atualização em massa"},
};

// The PortBrazil descriptions of the seven signs.
const MassUpdateLanguage::Pairs kPortBrazilOperators{
    {"=", "Igual"}, {"+", "Somar"}, {"-", "Subtrair"}, {"*", "Multiplicar"}, {"/", "Dividir"},
    {"%", "Resto da divisão"}, {"&", "Concatenar texto"},
};

// Placeholder words in the PortBrazil row's language; the function order matches the English
// table.
const MassUpdateLanguage::Pairs kPortBrazilFunctions{
    {"Upper( Texto )", "Converter texto para maiúsculas"},
    {"Lower( Texto )", "Converter texto para minúsculas"},
    {"Left ( Texto )", "Alinhar texto à esquerda"},
    {"Center( Texto )", "Centralizar texto"},
    {"Clip( Texto )", "Remover espaços vazios"},
    {"Right( Texto )", "Alinhar texto à direita"},
    {"Format( Expressão , Máscara )", "Mudar a aparência de uma expressão"},
    {"DeFormat( Expressão , Máscara )", "Obter o valor real"},
    {"Clock()", "Retorna a hora atual"},
    {"Today()", "Retorna a data atual"},
    {"Int( Expressão )", "Retorna o valor inteiro de uma expressão ou campo"},
    {"Sub(Campo,Posição,Tamanho)", "Retorna parte de um texto"},
    {"Instring( Texto , Campo ,1,1)", "Procurar texto no campo"},
};

// The French values put a blank before a colon ("Enregistrer sous :"); the keys keep the English
// wording, with no blank.
const MassUpdateLanguage::Pairs kFrenchTexts{
    {"Mass update", "Mise à jour globale"}, {"Field", "Champ"}, {"=", "="}, {"Expression", "Expression"},
    {"Before", "Avant"}, {"After", "Après"}, {"Condition", "Condition"}, {"Label", "Libellé"},
    {"Reset", "Effacer"}, {"Apply", "Appliquer"}, {"Exit", "Quitter"},
    {"Stored expressions", "Expressions enregistrées"}, {"Date", "Date"}, {"Load", "Charger"},
    {"Save", "Enregistrer"}, {"Save as:", "Enregistrer sous :"}, {"Assign expression to", "Affecter l'expression à"},
    {"Fields", "Champs"}, {"Header", "En-tête"}, {"Operators", "Opérateurs"}, {"Operation", "Opération"},
    {"Functions and variables", "Fonctions et variables"}, {"Functions and vars", "Fonctions et var."},
    {"Assign expression:", "Affecter l'expression :"}, {"Condition:", "Condition :"}, {"Ok", "Ok"},
    {"Cancel", "Annuler"}, {"Are you sure", "Êtes-vous sûr"}, {"Confirm mass update", "Confirmer la mise à jour globale"},
};

// The French descriptions of the seven signs.
const MassUpdateLanguage::Pairs kFrenchOperators{
    {"=", "Égal"}, {"+", "Additionner"}, {"-", "Soustraire"}, {"*", "Multiplier"}, {"/", "Diviser"},
    {"%", "Reste de la division"}, {"&", "Concaténer du texte"},
};

// French placeholder words in the inserted calls, in the same function order as the other tables.
const MassUpdateLanguage::Pairs kFrenchFunctions{
    {"Upper( Texte )", "Convertir le texte en majuscules"},
    {"Lower( Texte )", "Convertir le texte en minuscules"},
    {"Left ( Texte )", "Aligner le texte à gauche"},
    {"Center( Texte )", "Centrer le texte"},
    {"Clip( Texte )", "Supprimer les espaces"},
    {"Right( Texte )", "Aligner le texte à droite"},
    {"Format( Expression , Masque )", "Changer l'aspect d'une expression"},
    {"DeFormat( Expression , Masque )", "Obtenir la valeur réelle"},
    {"Clock()", "Renvoie l'heure actuelle"},
    {"Today()", "Renvoie la date du jour"},
    {"Int( Expression )", "Donne la valeur entière d'une expression ou d'un champ"},
    {"Sub(Champ,Position,Longueur)", "Donne une partie d'un texte"},
    {"Instring( Texte , Champ ,1,1)", "Chercher un texte dans un champ"},
};

} // namespace

// Callers get a reference to one list that lives for the rest of the program, so a row's address
// stays valid across calls.
const std::vector<MassUpdateLanguage> &massUpdateLanguages()
{
    // A function-local static is initialised on the first call, and C++ runs that initialisation
    // once even when several threads make the first call together. Every string is a literal with
    // static storage, so the row's const char pointers never dangle.
    static const std::vector<MassUpdateLanguage> rows{
        {"Default", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"Danish", kDanishTexts, kDanishOperators, kDanishFunctions},
        {"Norwegian", kNorwegianTexts, kNorwegianOperators, kNorwegianFunctions},
        {"PortBrazil", kPortBrazilTexts, kPortBrazilOperators, kPortBrazilFunctions},
        {"French", kFrenchTexts, kFrenchOperators, kFrenchFunctions},
        {"Spanish", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
        {"German", kEnglishTexts, kEnglishOperators, kEnglishFunctions},
    };
    return rows;
}

} // namespace gig::system
