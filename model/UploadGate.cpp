#include "model/UploadGate.h"

unsigned CheckUploadGate(const SUploadGateChecks& c)
{
    if (c.linkRegisters && !c.linkRegisters())
        return 145;
    if (c.comPortsValid && !c.comPortsValid())
        return 178;
    if (c.saveProject)
        c.saveProject();
    if (c.serverRegisterTotal && c.serverRegisterTotal() > kUploadRegisterLimit)
        return 185;
    if (c.totalItems && c.totalItems() > kUploadTagLimit)
        return 186;
    if (c.projectFileExists && !c.projectFileExists())
        return 146;
    return 0;
}
