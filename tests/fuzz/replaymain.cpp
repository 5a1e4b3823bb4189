// The main of a fuzz target in a normal build: runs LLVMFuzzerTestOneInput once over every
// file of the folders (or the single files) named on the command line, as libFuzzer would
// run them with -runs=0. It names each file before running it, so a crash or a failed check
// points at its input. A folder that does not exist is passed over (a target need not have
// regressions yet); running no file at all is a failure, since then nothing was checked.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// A target may set itself up once, as under libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

bool runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stderr);
    // A copy of exactly the input's length, so reading past its end is the sanitizers' to see.
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int ran = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_regular_file(arg, error)) {
            ok = runFile(arg) && ok;
            ++ran;
            continue;
        }
        if (!std::filesystem::is_directory(arg, error)) {
            std::fprintf(stderr, "replay: %s does not exist; passed over\n", arg.c_str());
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(arg))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            ok = runFile(file) && ok;
            ++ran;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "replay: no input to run\n");
        return 1;
    }
    std::fprintf(stderr, "replay: %d inputs ran\n", ran);
    return ok ? 0 : 1;
}
