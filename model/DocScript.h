// The project's script program.
#pragma once

#include <string>

class CXmlDoc;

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
    // With the document positioned on the project's root: appends "script" with its "js"
    // child under it; writes nothing (and still returns TRUE) when the root cannot be entered.
    bool SaveXml(CXmlDoc& xml) const;
    // The code of a downloaded script object that exists (UTF-8 text); null text gives the
    // empty code. Language and type stay.
    void SetFromSoapText(const char* downloadedCode);
};
