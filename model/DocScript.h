// The project's script program.
#pragma once

#include <string>

class CXmlDoc;
class CXmlWriter;

// The code a new project starts with.
extern const char* const kDefaultScriptCode;

class CDocScript {
public:
    std::string language = "javascript";
    std::string type = "text/javascript";
    std::string code = kDefaultScriptCode;

    // With the document on the project's root level: finds "script" there; FALSE when missing.
    // The code becomes the text of its "js" child (empty text: the default code).
    bool LoadXml(CXmlDoc& xml);
    // Writes "script" with its "js" child as the next child of the open element; TRUE.
    bool SaveXml(CXmlWriter& out) const;
    // The code of a downloaded script object that exists (UTF-8 text); null text gives the
    // empty code. Language and type stay.
    void SetFromSoapText(const char* downloadedCode);
};
