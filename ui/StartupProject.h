// Which project the program opens at start. Widget-free.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CStartupInputs {
    std::string commandLinePath;                       // empty when the command line names none
    std::string firstRecentFile;                       // empty when the list is empty
    std::function<bool(const std::string&)> fileExists;
    std::string programDir;                            // without a trailing '/'
    std::vector<std::string> programDirProjects;       // names of the *.vmp files there, as listed
};

// The command-line path; else the first recent file when it exists; else the first project of
// the program directory; else empty (a new, empty project).
std::string ChooseStartupProject(const CStartupInputs& in);

// Names of the files with the extension ".vmp" (any case) in the directory, in the order the
// file system lists them; empty when the directory cannot be read.
std::vector<std::string> ListProjectFiles(const std::string& dir);
