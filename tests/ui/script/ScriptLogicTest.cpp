/*
 * Checks the logic behind the script editor without opening a window: loading the function list
 * from XML, the texts that buttons insert, the function picker, quoting tag names for scripts, and
 * the decision taken on closing. The function tests mostly start from one small XML constant,
 * which is parsed to a list that the picker then filters and sorts. Lookups in the picker return
 * pointers into that list, so it has to outlive them. The closing test answers questions through a
 * fake user interface and then inspects what it recorded.
 */
#include "ui/script/FunctionConfig.h"
#include "ui/script/MyHostProxy.h"
#include "ui/script/ScriptEditorClose.h"
#include "ui/script/ScriptPickers.h"
#include "ui/script/ScriptSnippets.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "model/xml/XmlDoc.h"
#include "support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The XML document is a local and is gone when the list is used, so the tests read only what the
// loader put into the list.
CFunctionList Parse(const char* text)
{
    CXmlDoc xml(text);
    return LoadFunctionConfig(xml);
}

// Each entry carries one oddity: an upper-case Name, a function without parameters, and a missing
// return next to a lower-case name. The second Functions block shows that reading stops after the
// first.
constexpr const char* kFunctions = R"(<Config>
<Functions>
<Function type="Tag" method="ReadFromTag" return="String" description="Reads a Get value"><Param Name="tag" type="String" description="d"/></Function>
<Function type="Date" method="GetDayStr" return="String" description="today"/>
<Function type="Tag" method="writeValue" description="no return attribute"><Param name="lower" type="Long"/><Param Name="b"/></Function>
</Functions>
<Functions><Function type="Ignored" method="Second"/></Functions>
</Config>)";

} // namespace

TEST(FunctionConfig, ReadsFunctionsParametersAndSortedTypes)
{
    const CFunctionList list = Parse(kFunctions);
    ASSERT_EQ(list.functions.size(), 3u);  // the second Functions element is not read
    EXPECT_EQ(list.functions[0].method, "ReadFromTag");
    EXPECT_EQ(list.functions[0].returns, "String");
    EXPECT_EQ(list.functions[0].paramNames, std::vector<std::string>{"tag"});
    EXPECT_TRUE(list.functions[1].paramNames.empty());  // no Param children
    const CFunctionInfo& third = list.functions[2];
    EXPECT_EQ(third.returns, "");                        // missing attribute: empty
    // A lower-case "name" is not the parameter's name attribute.
    EXPECT_EQ(third.paramNames, (std::vector<std::string>{"", "b"}));
    // The parameter lists run in step, so a missing attribute still takes an empty entry; index 1
    // is b with no type.
    EXPECT_EQ(third.paramTypes, (std::vector<std::string>{"Long", ""}));
    EXPECT_EQ(third.paramDescriptions.size(), 2u);
    EXPECT_EQ(list.typeNames, (std::set<std::string>{"Date", "Tag"}));
    EXPECT_EQ(FunctionKeywords(list), "ReadFromTag GetDayStr writeValue");
}

TEST(FunctionConfig, MissingFileOrElementsGiveAnEmptyList)
{
    // A different root, an absent Functions element and an unreadable file all end the same way,
    // with an empty list.
    EXPECT_TRUE(Parse("<Other/>").functions.empty());
    EXPECT_TRUE(Parse("<Config><Nothing/></Config>").functions.empty());
    EXPECT_TRUE(LoadFunctionConfigFile("/nonexistent/FunctionConfig.xml").functions.empty());
    EXPECT_EQ(FunctionKeywords(CFunctionList{}), "");
}

TEST(FunctionConfig, TheBundledFileDescribesEveryFunctionOfTheHost)
{
    const CFunctionList list = LoadFunctionConfigFile(std::string(VELMORA_BIN_DIR) + "/FunctionConfig.xml");
    std::set<std::string> methods;
    for (const CFunctionInfo& f : list.functions)
        methods.insert(f.method);
    // Each host name must be described; the count below also catches entries added to or dropped
    // from the file.
    for (const char* name : CMyHostProxy::kFunctionNames)
        EXPECT_TRUE(methods.count(name)) << name;
    EXPECT_EQ(list.functions.size(), 20u);
}

TEST(ScriptSnippets, ButtonsInsertTheirExactTexts)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {1006, "if()\r\n{\r\n\r\n}"}, {1009, "switch()\r\n{\r\ncase :\r\nbreak;\r\n}"}, {1012, "var "},
        {1022, "- "}, {1021, "&& "}, {1033, "\"\" "}, {1020, "// "}, {1032, "; "},
        // keypad: the caption itself, no trailing blank
        {1156, "( )"}, {1164, "&&"}, {1001, "0"}, {1106, "9"}, {1176, "!"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(ScriptButtonText(c.id), nullptr) << c.id;
        EXPECT_STREQ(ScriptButtonText(c.id), c.text) << c.id;
    }
    EXPECT_EQ(ScriptButtonText(ID_SCRIPT_SYNTAX_CHECK), nullptr);
    EXPECT_EQ(KeypadKeys().size(), 27u);
    EXPECT_EQ(CommandBarSnippets().size(), 28u);
    for (const CScriptButton& key : KeypadKeys())
        EXPECT_STREQ(key.caption, key.text);
}

TEST(FunctionPicker, FiltersCaseSensitivelyAndSortsByName)
{
    const CFunctionList list = Parse(kFunctions);
    CFunctionPicker picker(list);
    // Asks for the rows on each call, so it shows the order after the latest toggle or refill.
    auto names = [&] {
        std::vector<std::string> n;
        for (const CFunctionInfo* f : picker.Rows())
            n.push_back(f->method);
        return n;
    };
    EXPECT_EQ(picker.TypeChoices(), (std::vector<std::string>{"All", "Date", "Tag"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"GetDayStr", "ReadFromTag", "writeValue"}));
    picker.ToggleNameSort();  // first click: descending
    EXPECT_EQ(names(), (std::vector<std::string>{"writeValue", "ReadFromTag", "GetDayStr"}));
    picker.ToggleNameSort();
    EXPECT_EQ(names().front(), "GetDayStr");

    picker.Refill("Get");  // name of one, description of another; the output is not searched
    EXPECT_EQ(names(), (std::vector<std::string>{"GetDayStr", "ReadFromTag"}));
    picker.Refill("get");
    EXPECT_TRUE(names().empty());
    picker.Refill("String");  // only an output matches
    EXPECT_TRUE(names().empty());
    // "All" occurs in none of the names or descriptions, so it has to be handled as the choice for
    // everything and not as search text.
    picker.Refill("All");
    EXPECT_EQ(names().size(), 3u);
    picker.ToggleNameSort();
    EXPECT_EQ(names().front(), "writeValue");  // after a refill the first click sorts descending

    // Unlike the filter, this lookup ignores case, and it returns the address of the list's own
    // entry.
    EXPECT_EQ(picker.FindByName("readfromtag"), &list.functions[0]);
    EXPECT_EQ(picker.FindByName("none"), nullptr);
    // Refilling also undoes the descending order, so row 0 is GetDayStr again; row 3 is one past
    // the end and gives an empty text.
    picker.Refill({});
    EXPECT_EQ(picker.ResultFor(0), "GetDayStr();\r\n");
    EXPECT_EQ(picker.ResultFor(3), "");
}

TEST(ScriptTagNames, QuotedLiteralsEscapeQuotesAndBackslashes)
{
    EXPECT_EQ(QuoteScriptName("Tank1"), "'Tank1'");
    EXPECT_EQ(QuoteScriptName("O'Brien\\x"), "'O\\'Brien\\\\x'");

    CDriver driver;
    driver.SetName("Drv");
    driver.PluginType = PLUGIN_NETWORK;
    CChannel* channel = driver.AddChannel(driver.CreateChannel());
    channel->SetName("Ch");
    CDevice* device = channel->AddDevice(std::make_unique<CDevice>());
    device->SetName("Dev");
    CGroup* group = device->AddGroup(std::make_unique<CGroup>());
    group->SetName("Grp");
    auto onDevice = std::make_unique<CTagItem>();
    onDevice->ItemID = "Level";
    auto inGroup = std::make_unique<CTagItem>();
    inGroup->ItemID = "It's";
    // AddTag takes over the object, so only the returned pointer may be used from here on.
    CTagItem* a = device->AddTag(std::move(onDevice));
    CTagItem* b = group->AddTag(std::move(inGroup));
    EXPECT_EQ(ExternalTagLiteral(*a), "'Drv.Ch.Dev.Level'");
    // The group adds one more part to the path, and the apostrophe is escaped only in the literal,
    // not in the plain name below.
    EXPECT_EQ(ExternalTagLiteral(*b), "'Drv.Ch.Dev.Grp.It\\'s'");
    EXPECT_EQ(ExternalTagName(*b), "Drv.Ch.Dev.Grp.It's");
}

TEST(ScriptEditorClose, DecisionsAndQuestions)
{
    struct Case {
        bool created, passed;
        UiAnswer answer;
        ScriptCloseAction expected;
        std::size_t questions;
    } cases[] = {
        {true, true, UiAnswer::No, ScriptCloseAction::CloseAndStore, 0},
        {true, false, UiAnswer::No, ScriptCloseAction::KeepOpen, 1},
        {true, false, UiAnswer::Yes, ScriptCloseAction::CloseWithoutStoring, 1},
        {false, false, UiAnswer::No, ScriptCloseAction::CloseWithoutStoring, 0},  // never stores an empty editor
    };
    for (const Case& c : cases) {
        // The fake is not passed on, so it has to exist before the decision is asked for; a new
        // one per case starts with nothing recorded.
        CFakeUserInterface ui;
        ui.answer = c.answer;
        EXPECT_EQ(DecideScriptClose(c.created, c.passed), c.expected);
        EXPECT_EQ(ui.questions.size(), c.questions);
        if (c.questions > 0) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0], "Javascript syntax error, please check error!");
        }
    }
}
