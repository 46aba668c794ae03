/*
 * Runs the caller's checks as a fixed chain of early returns, so a refusal leaves the later
 * callbacks uncalled.
 */
#include "model/UploadGate.h"

unsigned CheckUploadGate(const CUploadGateChecks& c)
{
    if (c.linkRegisters && !c.linkRegisters())
        return IDS_MODBUS_ADDRESS_IS_DUPLICATE;
    if (c.comPortsValid && !c.comPortsValid())
        return IDS_COM_PORT_IS_MORE_THAN_COM4;
    // Comes before the count checks, so a project refused for its size has still been saved.
    if (c.saveProject)
        c.saveProject();
    if (c.serverRegisterTotal && c.serverRegisterTotal() > kUploadRegisterLimit)
        return IDS_MODBUS_SERVER_REGISTER_NUMBER_IS_MORE_THAN_1024;
    if (c.totalItems && c.totalItems() > kUploadTagLimit)
        return IDS_TAG_NUMBER_IS_MORE_THAN_1024;
    if (c.projectFileExists && !c.projectFileExists())
        return IDS_PLEASE_SAVE_PROJECT_FIRSTLY;
    return 0;
}
