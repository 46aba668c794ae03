// The checks before an upload: their order, and where the project is saved among them.
#include "model/UploadGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each row after the first fails one check and all the checks that come after it, so the refusal
// returned shows which check ran first.
TEST(UploadGate, TheUploadGateOrder)
{
    // A refusal of 0 lets the upload go on. The first row sits on both limits: 1024 registers and
    // 1024 tags still pass, 1025 do not. The last three rows are refused but have saved the
    // project all the same.
    struct Case {
        const char* name;
        bool linkOk, comOk;
        int registers, tags;
        bool fileExists;
        unsigned refusal;
        bool saved;
    } cases[] = {
        {"all pass", true, true, 1024, 1024, true, 0, true},
        {"duplicate registers first of all", false, false, 2000, 2000, false, IDS_MODBUS_ADDRESS_IS_DUPLICATE, false},
        {"COM ports before the save", true, false, 2000, 2000, false, IDS_COM_PORT_IS_MORE_THAN_COM4, false},
        {"registers after the save", true, true, 1025, 2000, false, IDS_MODBUS_SERVER_REGISTER_NUMBER_IS_MORE_THAN_1024, true},
        {"tags after the registers", true, true, 10, 1025, false, IDS_TAG_NUMBER_IS_MORE_THAN_1024, true},
        {"an unsaved project last", true, true, 10, 10, false, IDS_PLEASE_SAVE_PROJECT_FIRSTLY, true},
    };
    for (const auto& c : cases) {
        // Fresh for each row. The two counting callbacks leave no entry here; their place in the
        // order shows in the refusal alone.
        std::vector<std::string> calls;
        CUploadGateChecks checks;
        checks.linkRegisters = [&] { calls.push_back("link"); return c.linkOk; };
        checks.comPortsValid = [&] { calls.push_back("com"); return c.comOk; };
        checks.saveProject = [&] { calls.push_back("save"); };
        checks.serverRegisterTotal = [&] { return c.registers; };
        checks.totalItems = [&] { return c.tags; };
        checks.projectFileExists = [&] { calls.push_back("file"); return c.fileExists; };
        EXPECT_EQ(c.refusal, CheckUploadGate(checks)) << c.name;
        EXPECT_EQ(c.saved, std::find(calls.begin(), calls.end(), "save") != calls.end()) << c.name;
        if (c.saved) {
            // The file check may add a fourth entry, so just the first three are compared.
            EXPECT_EQ((std::vector<std::string>{"link", "com", "save"}), std::vector<std::string>(calls.begin(), calls.begin() + 3)) << c.name;
        }
    }
}

} // namespace
