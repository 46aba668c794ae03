#include "ui/script/MyHostProxy.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace {

// A host that keeps its reports instead of showing them.
class CRecordingHost : public CMyHostProxy {
public:
    std::vector<std::string> reports;

protected:
    void ReportError(const std::string& message) override { reports.push_back(message); }
};

struct ScriptCheck : ::testing::Test {
    CRecordingHost host;
    // Runs a check in a fresh engine; true when it passed.
    bool Check(const std::string& text) { return CheckScriptSyntax(host, text); }
    std::string Report() const { return host.reports.empty() ? std::string() : host.reports.front(); }
};

} // namespace

TEST(ScriptErrorReport, FormatsDescriptionLineAndText)
{
    EXPECT_EQ(CActiveScriptHost::FormatError("SyntaxError: x", 3, "var = ;"), "SyntaxError: x:Line:3\nvar = ;");
    EXPECT_EQ(CActiveScriptHost::FormatError("Error: y", 1, ""), "Error: y:Line:1");
}

TEST_F(ScriptCheck, ReportsErrorsWithTheirLineAndText)
{
    struct Case {
        const char* script;
        int line;
        const char* lineText;
    } cases[] = {
        {"var a = ;", 1, "var a = ;"},                                          // syntax, first line
        {"var a = 1;\nvar b = 2;\nvar c = (;", 3, "var c = (;"},               // syntax, later line
        {"var a = 1;\r\nundefinedFunction();", 2, "undefinedFunction();"},       // run time, CR LF
        {"function f() {\n  var x = 1;\n  return x.y.z;\n}\nf();", 3, "  return x.y.z;"},  // inside a function
        {"function MainLoop() {\n  missing();\n}\nsetInterval(\"MainLoop()\", 1000);", 2, "  missing();"},  // timer
        {"setTimeout(\"var ok = 1;\\nbad(;\", 10);", 2, "bad(;"},               // syntax in queued code
    };
    for (const Case& c : cases) {
        host.reports.clear();
        EXPECT_FALSE(Check(c.script)) << c.script;
        ASSERT_EQ(host.reports.size(), 1u) << c.script;
        const std::string suffix = ":Line:" + std::to_string(c.line) + "\n" + c.lineText;
        EXPECT_TRUE(Report().size() > suffix.size() && Report().ends_with(suffix)) << Report();
    }
}

TEST_F(ScriptCheck, PassesCleanScriptsAndEmptyTextWithoutEngine)
{
    EXPECT_TRUE(Check(""));
    EXPECT_FALSE(host.HasEngine());
    EXPECT_TRUE(Check("var a = 1;\nfunction f(x) { return x + a; }\nf(2);"));
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(ScriptCheck, ObjectModelAnswersNeutralValuesWithAndWithoutWindow)
{
    // Every function exists both as a global and on window, and answers its neutral value;
    // a failed expectation throws, which fails the check.
    const std::string script = R"js(
        function expect(c, what) { if (!c) throw new Error(what); }
        var names = ["CreateObject","LaunchApp","Sleep","FindWindow","SendKey","SendKeys",
            "OutputDebugString","alert","setTimeout","setInterval","clearInterval","clearTimeout",
            "ReadFromTag","WriteToTag","SaveToDB","GetDayStr","GetTimeStr","GetTagQuality",
            "GetModbusValue","SetModbusValue"];
        for (var i = 0; i < names.length; ++i)
            expect(typeof window[names[i]] === "function" && window[names[i]] === this[names[i]], names[i]);
        expect(CreateObject("Excel.Application") === null, "CreateObject");
        expect(window.LaunchApp("rm -rf /tmp/x") === false, "LaunchApp");
        expect(FindWindow("a", "b") === null, "FindWindow");
        expect(ReadFromTag("Drv.Ch.Dev.T") === "", "ReadFromTag");
        expect(GetTagQuality("Drv.Ch.Dev.T") === 0, "GetTagQuality");
        expect(GetModbusValue(3, 1) === null, "GetModbusValue");
        expect(setTimeout("var t = 1;", 10) === 1 && setInterval("var u = 1;", 10) === 1, "timer ids");
        expect(/^\d{4}-\d{2}-\d{2}$/.test(GetDayStr()), "GetDayStr");
        expect(/^\d{2}:\d{2}:\d{2}$/.test(GetTimeStr()), "GetTimeStr");
        Sleep(100000); SendKey(13, false, false); SendKeys("abc"); alert("x"); WriteToTag("a", "1");
        SaveToDB("x"); clearInterval(1); clearTimeout(1); OutputDebugString("x"); SetModbusValue(3, 1, 0);
    )js";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Check(script)) << Report();
    // Sleep(100000) must not block the check.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(ScriptCheck, TimerCodeRunsOnceAfterTheTopLevel)
{
    // MainLoop reschedules itself, as gateway scripts do; it runs exactly once, after the top level.
    EXPECT_TRUE(Check(R"js(
        var runs = 0, topLevelDone = false;
        function MainLoop() {
            if (!topLevelDone) throw new Error("ran before the top level ended");
            ++runs;
            if (runs > 1) throw new Error("ran twice");
            setTimeout("MainLoop()", 1000);
        }
        setInterval("MainLoop()", 1000);
        setTimeout(function () { if (runs !== 1) throw new Error("order"); }, 10);
        topLevelDone = true;
    )js")) << Report();
}

TEST_F(ScriptCheck, EndlessLoopIsEndedOnItsLine)
{
    host.SetTimeLimit(std::chrono::milliseconds(200));
    EXPECT_FALSE(Check("var i = 0;\nfunction spin() {\n  for (;;) { ++i; }\n}\nspin();"));
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_NE(Report().find("timeout"), std::string::npos) << Report();
    EXPECT_TRUE(std::regex_search(Report(), std::regex(":Line:3\n  for"))) << Report();
}

TEST_F(ScriptCheck, EveryCheckStartsFromAnEmptyGlobalContext)
{
    EXPECT_TRUE(Check("function helper() { return 1; }\nhelper();"));
    // helper() of the earlier check must not hide the error.
    EXPECT_FALSE(Check("helper();"));
}

TEST(ScriptHostEngine, UnknownEngineFailsAndACheckWithoutEngineSaysSo)
{
    CMyHostProxy host;
    EXPECT_FALSE(host.CreateEngine("VBScript"));
    EXPECT_FALSE(host.RunScript("var a = 1;"));
    EXPECT_TRUE(host.Succeeded());  // without engine a run leaves the flag set
    EXPECT_TRUE(host.CreateEngine("javascript"));

    // A check whose engine cannot be made fails with a message instead of passing every script.
    CFakeUserInterface ui;
    EXPECT_FALSE(CheckScriptSyntax(host, "var a = 1;", "NoSuchEngine"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], LoadResString(IDS_SCRIPT_ENGINE_UNAVAILABLE));
    EXPECT_FALSE(ui.messages[0].empty());
}

TEST(ScriptHostEngine, ErrorsAreShownWithTheStopIcon)
{
    CFakeUserInterface ui;
    CMyHostProxy host;
    EXPECT_FALSE(CheckScriptSyntax(host, "x = ;"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.icons[0], UiIcon::Error);
    EXPECT_NE(ui.messages[0].find(":Line:1\nx = ;"), std::string::npos) << ui.messages[0];
}
