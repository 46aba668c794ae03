#include "model/DocScript.h"

#include "model/XmlDoc.h"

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
    xml.LeaveElem();
    return true;
}

bool CDocScript::SaveXml(CXmlDoc& xml) const
{
    if (!xml.EnterElem())
        return true;
    xml.AppendElem("script");
    xml.SetAttr("language", language);
    xml.SetAttr("type", type);
    xml.EnterElem();
    xml.AppendElem("js", code);
    xml.LeaveElem();
    xml.LeaveElem();
    return true;
}

void CDocScript::SetFromSoapText(const char* downloadedCode)
{
    code = downloadedCode ? downloadedCode : "";
}
