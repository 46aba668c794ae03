/*
 * Turns the XML description of the script functions into a CFunctionList and derives the editor's
 * keyword text from it. The loader walks Config, Functions, Function and Param with a cursor, so
 * each EnterElem needs its LeaveElem before the search goes on at the outer level.
 */
#include "ui/script/FunctionConfig.h"

#include "model/ProgramDirectory.h"
#include "model/xml/XmlDoc.h"

#include <filesystem>

// The pieces join into one string, so each line but the last must end in a blank; without it
// "double" and "else" would merge into one word.
const char* const kScriptReservedWords =
    "abstract boolean break byte case catch char class const continue debugger default delete do double "
    "else enum export extends final finally float for function goto if implements import in instanceof "
    "int interface long native new package private protected public return short static super switch "
    "synchronized this throw throws transient try typeof var void volatile while with";

CFunctionList LoadFunctionConfig(CXmlDoc& xml)
{
    CFunctionList list;
    if (!xml.FindNextElem("Config"))
        return list;
    xml.EnterElem();
    if (xml.FindNextElem("Functions")) {
        xml.EnterElem();
        while (xml.FindNextElem("Function")) {
            CFunctionInfo info;
            info.type = xml.GetAttr("type");
            info.method = xml.GetAttr("method");
            info.returns = xml.GetAttr("return");
            info.description = xml.GetAttr("description");
            xml.EnterElem();
            while (xml.FindNextElem("Param")) {
                info.paramNames.push_back(xml.GetAttr("Name"));
                info.paramTypes.push_back(xml.GetAttr("type"));
                info.paramDescriptions.push_back(xml.GetAttr("description"));
            }
            // Back to the Function level, or the outer loop would look for the next Function among
            // this one's children.
            xml.LeaveElem();
            // Must come before the move below, which leaves info.type unspecified.
            list.typeNames.insert(info.type);
            list.functions.push_back(std::move(info));
        }
        xml.LeaveElem();
    }
    xml.LeaveElem();
    return list;
}

CFunctionList LoadFunctionConfigFile(const std::string& path)
{
    CXmlDoc xml;
    if (!xml.LoadFile(path))
        return {};
    return LoadFunctionConfig(xml);
}

std::string FunctionConfigPath()
{
    return (std::filesystem::path(GetProgramDirectory()) / "FunctionConfig.xml").string();
}

std::string FunctionKeywords(const CFunctionList& list)
{
    std::string words;
    for (const CFunctionInfo& f : list.functions) {
        // The blank goes before each further name, so "A" and "B" give "A B" with none at the end.
        if (!words.empty())
            words += ' ';
        words += f.method;
    }
    return words;
}
