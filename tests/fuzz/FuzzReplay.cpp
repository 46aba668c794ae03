// Replays inputs through a fuzz target without libFuzzer: every file named on the command line,
// and every file inside a directory named there (in name order), is handed once to
// LLVMFuzzerTestOneInput. An input that takes longer than the time limit ends the run with a
// failure naming it; a crash or a sanitizer report ends it as the sanitizer decides.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSecondsPerInput = 30;
char g_current[4096] = "";

void OnAlarm(int)
{
    static const char kPrefix[] = "fuzz replay: input runs too long: ";
    [[maybe_unused]] auto a = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    [[maybe_unused]] auto b = write(STDERR_FILENO, g_current, std::strlen(g_current));
    [[maybe_unused]] auto c = write(STDERR_FILENO, "\n", 1);
    _exit(2);
}

std::vector<fs::path> Inputs(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        if (fs::is_directory(path)) {
            std::vector<fs::path> inside;
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file())
                    inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            inputs.insert(inputs.end(), inside.begin(), inside.end());
        } else {
            inputs.push_back(path);
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<fs::path> inputs = Inputs(argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs given\n");
        return 1;
    }
    std::signal(SIGALRM, OnAlarm);
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
        alarm(kSecondsPerInput);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        alarm(0);
    }
    std::printf("fuzz replay: %zu inputs passed\n", inputs.size());
    return 0;
}
