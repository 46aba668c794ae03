/*
 * Holds two constant tables of insertable texts, one for the command bar and one for the keypad,
 * and looks a text up by button id. ScriptButtonText searches both in turn, so an id must be
 * unique across them or the keypad entry would never be found. The spans refer to static arrays
 * and stay valid for the whole run.
 */
#include "ui/script/ScriptSnippets.h"

namespace {

// The ids are not in ascending order, so a lookup cannot rely on sorting. Operators end in a blank
// here: 1017 inserts "+ ", while the keypad's 1112 inserts "+".
constexpr CScriptButton kSnippets[] = {
    {1006, "if", "if()\r\n{\r\n\r\n}"},
    {1007, "else", "else\r\n{\r\n\r\n}"},
    {1008, "else if", "else if()\r\n{\r\n\r\n}"},
    {1009, "switch", "switch()\r\n{\r\ncase :\r\nbreak;\r\n}"},
    {1011, "for", "for()\r\n{\r\n\r\n}"},
    {1010, "while", "while()\r\n{\r\n\r\n}"},
    {1012, "var", "var "},
    {1013, ">", "> "},
    {1014, "<", "< "},
    {1015, ">=", ">= "},
    {1016, "<=", "<= "},
    {1018, "==", "== "},
    {1019, "||", "|| "},
    {1021, "&&", "&& "},
    {1026, "|", "| "},
    {1027, "&", "& "},
    {1028, ">>", ">> "},
    {1029, "<<", "<< "},
    {1030, "^", "^ "},
    {1031, "~", "~ "},
    {1025, "=", "= "},
    {1017, "+", "+ "},
    {1022, "-", "- "},
    {1023, "*", "* "},
    {1024, "/", "/ "},
    {1020, "//", "// "},
    {1032, ";", "; "},
    {1033, "\"\"", "\"\" "},
};

constexpr CScriptButton kKeys[] = {
    {1001, "0", "0"}, {1089, "1", "1"}, {1061, "2", "2"}, {1072, "3", "3"}, {1076, "4", "4"},
    {1081, "5", "5"}, {1086, "6", "6"}, {1091, "7", "7"}, {1101, "8", "8"}, {1106, "9", "9"},
    {1112, "+", "+"}, {1139, "-", "-"}, {1142, "*", "*"}, {1144, "/", "/"}, {1147, "%", "%"},
    {1151, "(", "("}, {1153, ")", ")"}, {1156, "( )", "( )"}, {1158, "==", "=="}, {1160, "!=", "!="},
    {1162, "||", "||"}, {1164, "&&", "&&"}, {1166, ">", ">"}, {1168, ">=", ">="}, {1171, "<", "<"},
    {1174, "<=", "<="}, {1176, "!", "!"},
};

} // namespace

std::span<const CScriptButton> CommandBarSnippets()
{
    return kSnippets;
}

std::span<const CScriptButton> KeypadKeys()
{
    return kKeys;
}

const char* ScriptButtonText(int id)
{
    for (const CScriptButton& b : kSnippets)
        if (b.id == id)
            return b.text;
    for (const CScriptButton& b : kKeys)
        if (b.id == id)
            return b.text;
    // Ids from ScriptCommandId, such as 1035, are in neither table and end here.
    return nullptr;
}
