// The ground of the object-dialog tests: a fresh profile, a fake user interface, the shipped
// protocol templates, the server settings at their defaults and a document to edit.
#pragma once

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"
#include "platform/Profile.h"
#include "support/FakeUserInterface.h"
#include "support/RecordingSink.h"
#include "model/DocTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EditFixture : public ::testing::Test {
protected:
    EditFixture() : m_profile(std::make_unique<CProfile>(m_scratch.File("Velmora.ini")))
    {
        SetAppProfile(m_profile.get());
        ServerSettings() = CServerSettings{};
    }
    ~EditFixture() override
    {
        ServerSettings() = CServerSettings{};
        SetAppProfile(nullptr);
    }

    // A driver of the template type, added to the document under the name.
    CDriver& AddDriver(const std::string& name, const std::string& type)
    {
        auto driver = std::make_unique<CDriver>();
        driver->SetName(name);
        driver->PluginName = type;
        EXPECT_TRUE(driver->LoadProtocol()) << type;
        CDriver& added = *driver;
        m_doc.AddDriver(driver.release(), false);
        return added;
    }
    template <class Channel>
    Channel& AddChannel(CDriver& driver, const std::string& name)
    {
        auto channel = std::make_unique<Channel>();
        channel->SetName(name);
        return static_cast<Channel&>(*driver.AddChannel(std::move(channel)));
    }
    CDevice& AddDevice(CChannel& channel, const std::string& name)
    {
        auto device = std::make_unique<CDevice>();
        device->SetName(name);
        return *channel.AddDevice(std::move(device));
    }

    // The string-table text, formatted.
    static std::string Text(unsigned id, const std::vector<std::string>& args = {})
    {
        return FormatText(LoadResString(id), args);
    }
    // The messages shown so far, then forgotten.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> shown = std::move(m_ui.messages);
        m_ui.messages.clear();
        return shown;
    }

    CScratchDir m_scratch;
    CShippedProgramDirectory m_programDir;
    std::unique_ptr<CProfile> m_profile;
    CFakeUserInterface m_ui;
    RecordingSink m_log;
    CDoc m_doc;
};
