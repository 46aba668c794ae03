// Shared helpers of the document tests: the recording event sink, a scratch directory, file
// bytes and a program directory that holds the shipped templates.
#pragma once

#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

#include "model/EventLog.h"
#include "model/ProgramDirectory.h"

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string Fixture(const std::string& name) { return std::string(VELMORA_FIXTURE_DIR) + "/" + name; }

// Points the program directory at the build's copy of res/ for the life of the object.
class CShippedProgramDirectory {
public:
    CShippedProgramDirectory() { SetProgramDirectory(VELMORA_BIN_DIR); }
    ~CShippedProgramDirectory() { SetProgramDirectory({}); }
};
