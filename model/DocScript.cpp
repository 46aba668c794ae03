/*
 * Carries the project's script between the project file, a gateway download and the default text;
 * the default stands in only for an empty "js" read from a file.
 */
#include "model/DocScript.h"

#include "model/xml/XmlDoc.h"
#include "model/xml/XmlWriter.h"

const char* const kDefaultScriptCode = "setInterval(\"MainLoop()\", 1000);\nfunction  MainLoop(){\n\n\n\n\n\n\n}";

bool CDocScript::LoadXml(CXmlDoc& xml)
{
    if (!xml.FindNextElem("script"))
        return false;
    xml.EnterElem();
    if (xml.FindNextElem("js")) {
        code = xml.GetText();
        if (code.empty())
            code = kDefaultScriptCode;
    }
    // Pairs with EnterElem, so the caller's position is back on its own level. Without a "js"
    // child the code stays unchanged.
    xml.LeaveElem();
    return true;
}

bool CDocScript::SaveXml(CXmlWriter& out) const
{
    out.StartElem("script");
    out.Attr("language", language);
    out.Attr("type", type);
    out.StartElem("js");
    out.Text(code);
    out.EndElem();
    out.EndElem();
    return true;
}

void CDocScript::SetFromSoapText(const char* downloadedCode)
{
    // Unlike LoadXml, an empty text stays empty here.
    code = downloadedCode ? downloadedCode : "";
}
