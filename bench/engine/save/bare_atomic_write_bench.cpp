// Side by side with the store's save: the bytes of the store file of the same 20 records of
// 10 KiB, written plainly: write, fsync, rename, fsync of the folder.
#include <benchmark/benchmark.h>

#include "support/side_by_side.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace Duskreach::Engine {
namespace {

// The records of the engine's save benchmark, escaped into the store's one section.
std::string StoreBytes() {
    std::string store = "{\"SceneIndependent\":{";
    for (int r = 0; r < 20; ++r) {
        std::string text = "{\"slots\":[";
        for (int i = 0; text.size() < 10 * 1024 - 64; ++i)
            text += (i ? "," : "") + std::string("{\"id\":\"Item") + std::to_string(i) + "\",\"qty\":" + std::to_string(i % 7) + "}";
        text += "]}";
        std::string escaped;
        for (char c : text) {
            if (c == '"') escaped += '\\';
            escaped += c;
        }
        store += (r ? ",\"Record" : "\"Record") + std::to_string(r) + "\":\"" + escaped + "\"";
    }
    return store + "}}";
}

void BM_BareAtomicWriteTwentyRecordsOf10KiB(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "duskreach-bench-XXXXXX").string();
    std::filesystem::path folder = mkdtemp(pattern.data());
    const std::string bytes = StoreBytes();
    const std::string file = (folder / "save.json").string();
    const std::string temp = file + ".tmp";
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ok && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
        if (!ok) state.SkipWithError("the bare write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareAtomicWriteTwentyRecordsOf10KiB)->Unit(benchmark::kMillisecond);

DUSKREACH_SIDE_BY_SIDE("save store, 20 x 10 KiB, atomic", "BM_SaveTwentyRecordsOf10KiB",
                       "BM_BareAtomicWriteTwentyRecordsOf10KiB", 1.3);

}  // namespace
}  // namespace Duskreach::Engine
