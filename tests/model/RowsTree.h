// The tree the tag-row tests import into: Drv.Ch.Dev.Grp, the driver knowing the register types
// "HR" (Holding, id 4) and "CO" (Coil, id 1, digital), and the slave table the rows link into.
#pragma once

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/ModbusSlaveTable.h"
#include "model/TagRows.h"

#include <memory>
#include <string>

struct RowsTree {
    CDriver driver;
    CDevice* device = nullptr;
    CGroup* group = nullptr;
    CModbusSlaveTable table;

    RowsTree()
    {
        driver.SetName("Drv");
        driver.PluginType = PLUGIN_NETWORK;
        driver.RegDefs.push_back(CRegDef{"Holding", false, true, 4, "HR"});
        driver.RegDefs.push_back(CRegDef{"Coil", true, true, 1, "CO"});
        CChannel* channel = driver.AddChannel(driver.CreateChannel());
        channel->SetName("Ch");
        device = channel->AddDevice(std::make_unique<CDevice>());
        device->SetName("Dev");
        group = device->AddGroup(std::make_unique<CGroup>());
        group->SetName("Grp");
    }
    // Imports the rows, after the tag list's header line, into the group.
    CTagImport Import(const std::string& rows)
    {
        return group->ImportCsv(std::string(kTagCsvHeader) + "\r\n" + rows, table);
    }
};
