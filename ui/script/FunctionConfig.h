// The gateway's script functions as FunctionConfig.xml in the program directory describes them:
// <Config><Functions><Function type method return description><Param Name type description/>...
// The editor colours their names and the function picker lists them.
#pragma once

#include <set>
#include <string>
#include <vector>

class CXmlDoc;

struct CFunctionInfo {
    std::string variableName;  // no attribute fills it; the picker puts it before the name
    std::string type, method, returns, description;
    std::vector<std::string> paramNames, paramTypes, paramDescriptions;  // one entry per Param
};

struct CFunctionList {
    std::vector<CFunctionInfo> functions;  // in file order
    std::set<std::string> typeNames;       // distinct types, sorted by code unit
};

// Reads the functions of the first Functions element under the document's Config element (the
// document positioned where Config can be found); a missing attribute reads as empty text.
// Without Config or Functions the list stays empty.
CFunctionList LoadFunctionConfig(CXmlDoc& xml);
// The same from a file; a missing or unreadable file gives an empty list.
CFunctionList LoadFunctionConfigFile(const std::string& path);
// The file in the program directory.
std::string FunctionConfigPath();

// Keyword set 1 of the editor: the method names in file order, separated by single blanks.
std::string FunctionKeywords(const CFunctionList& list);
// Keyword set 0: the reserved words of the script language.
extern const char* const kScriptReservedWords;
