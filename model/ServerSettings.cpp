/*
 * Keeps the settings in one static object, built on first use.
 */
#include "model/ServerSettings.h"

CServerSettings& ServerSettings()
{
    static CServerSettings settings;
    return settings;
}
