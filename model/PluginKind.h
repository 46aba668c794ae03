// The kinds of driver, by the channels they take: a driver's PluginType and a channel's kind.
#pragma once

enum PluginKind : int { PLUGIN_NONE = 0, PLUGIN_NETWORK = 1, PLUGIN_SERIAL = 2 };
