// The small project the fuzz targets read into: a network driver Drv knowing two register
// types, a serial driver Ser on COM1, channel Ch, device Dev with a tag, group Grp with a tag.
#pragma once

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Group.h"
#include "model/ModbusSlaveTable.h"
#include "model/NodeList.h"

#include <memory>

struct CFuzzTree {
    CNodeList drivers;
    CModbusSlaveTable table;
    CDriver* driver = nullptr;
    CChannel* channel = nullptr;
    CDevice* device = nullptr;
    CGroup* group = nullptr;

    CFuzzTree()
    {
        auto made = std::make_unique<CDriver>();
        made->SetName("Drv");
        made->PluginType = PLUGIN_NETWORK;
        made->RegDefs.push_back(CRegDef{"Holding", false, true, 4, "HR"});
        made->RegDefs.push_back(CRegDef{"Coil", true, true, 1, "CO"});
        driver = made.get();
        drivers.AddChild(std::move(made));
        channel = driver->AddChannel(driver->CreateChannel());
        channel->SetName("Ch");
        device = channel->AddDevice(std::make_unique<CDevice>());
        device->SetName("Dev");
        group = device->AddGroup(std::make_unique<CGroup>());
        group->SetName("Grp");
        for (CGroup* owner : {static_cast<CGroup*>(device), group}) {
            auto tag = std::make_unique<CTagItem>();
            tag->ItemID = "Tag";
            tag->Address = "1";
            tag->RegisterID = 4;
            tag->ModbusType = 3;
            tag->ModbusAddr = owner == group ? 2 : 1;
            tag->DataType = 2;
            owner->AddTag(std::move(tag))->RegisterModbusAddress(table);
        }
        auto serial = std::make_unique<CDriver>();
        serial->SetName("Ser");
        serial->PluginType = PLUGIN_SERIAL;
        CChannel* com = serial->AddChannel(serial->CreateChannel());
        com->SetName("Com");
        drivers.AddChild(std::move(serial));
    }
};
