// Feeds arbitrary bytes as a question bank file to the development server's loader.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuestionBank.h"

namespace {

struct BankFile {
    BankFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zq-fuzz-bank-XXXXXX").string();
        // Rewrites the trailing Xs of `pattern` in place, so `pattern` names the created file only
        // after this call.
        const int fd = mkstemp(pattern.data());
        close(fd);
        path = pattern;
    }
    ~BankFile() { std::filesystem::remove(path); }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one file serves each input of the process.
    static const BankFile file;
    {
        // The block closes, and so flushes, `out` before the loader opens the path; `trunc` drops
        // a longer previous input's tail.
        std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        // Only a QuestionBankError counts as a normal rejection; another exception type escapes
        // and ends the run.
        devserver::QuestionBank::fromFile(file.path);
    } catch (const devserver::QuestionBankError&) {
    }
    return 0;
}
