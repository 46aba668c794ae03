// Writing a file so that an old file of that name is replaced only by a complete new one.
#pragma once

#include <functional>
#include <string>

// Makes a fresh temporary file beside the path (never writing through a link or an old file),
// lets `write` fill it, makes its data reach the disk and renames it over the path, keeping the
// old file's permissions. False when any step fails: the temporary file is removed and a file
// already at the path is left as it was.
bool WriteFileReplacing(const std::string& path, const std::function<bool(const std::string& temporary)>& write);
