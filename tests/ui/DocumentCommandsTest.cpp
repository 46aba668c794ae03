// The document's File commands without a window: where Save As saves and who learns of it.
#include "support/FakeUserInterface.h"
#include "support/ScratchDir.h"

#include "model/Doc.h"
#include "ui/CommandIds.h"
#include "ui/DocumentCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DocumentCommands : public ::testing::Test {
protected:
    DocumentCommands()
    {
        m_commands.SetAskSavePath([this](const std::string&) { return m_typed; });
        m_commands.SetOnOpened([this](const std::string& path) { m_told.push_back(path); });
    }
    std::string File(const std::string& name) const { return m_dir.File(name); }

    CScratchDir m_dir{"velmora-doc-commands"};
    CFakeUserInterface m_ui;
    CDoc m_doc;
    CDocCommands m_commands{m_doc};
    std::string m_typed;               // what the user types into the Save As dialog
    std::vector<std::string> m_told;   // paths the application was told of
};

} // namespace

TEST_F(DocumentCommands, SaveAsAddsTheProjectExtensionAndTellsTheNewName)
{
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"plant", "plant.vmp"},          // no extension: ".vmp" added
        {"plant.VMP", "plant.VMP"},      // an extension stays as typed
        {"line.v2.xml", "line.v2.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_told.clear();
        m_typed = File(c.typed);
        m_commands.ExecuteCommand(ID_FILE_SAVE_AS);
        EXPECT_TRUE(fs::is_regular_file(File(c.saved)));
        EXPECT_EQ(m_doc.GetPathName(), File(c.saved));
        EXPECT_EQ(m_told, std::vector<std::string>{File(c.saved)});  // it joins the recent files
    }
    EXPECT_FALSE(fs::exists(File("plant")));

    // Save As under the name the project already has is no new name.
    m_told.clear();
    m_typed = File("line.v2.xml");
    m_commands.ExecuteCommand(ID_FILE_SAVE_AS);
    EXPECT_TRUE(m_told.empty());
    EXPECT_TRUE(m_ui.questions.empty());

    // A cancelled dialog saves nothing.
    m_typed.clear();
    m_commands.ExecuteCommand(ID_FILE_SAVE_AS);
    EXPECT_TRUE(m_told.empty());
}

TEST_F(DocumentCommands, SaveAsAsksBeforeTheAddedExtensionReplacesAFile)
{
    std::ofstream(File("plant.vmp")) << "kept";
    m_typed = File("plant");
    m_ui.answer = UiAnswer::No;
    m_commands.ExecuteCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_ui.questions.size(), 1u);
    EXPECT_NE(m_ui.questions[0].find(File("plant.vmp")), std::string::npos);
    EXPECT_EQ(fs::file_size(File("plant.vmp")), 4u);
    EXPECT_TRUE(m_doc.GetPathName().empty());
    EXPECT_TRUE(m_told.empty());

    m_ui.answer = UiAnswer::Yes;
    m_commands.ExecuteCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_doc.GetPathName(), File("plant.vmp"));
    EXPECT_GT(fs::file_size(File("plant.vmp")), 4u);
}
