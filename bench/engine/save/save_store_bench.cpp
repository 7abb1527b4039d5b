// A store of 20 records of 10 KiB each: one "Save" (collect, serialise, atomic write with
// fsync and backup) and one "Load" (read, parse, hand every record back).
#include "engine/save/save_participant.h"
#include "engine/save/save_system.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Times SaveSystem::Save and SaveSystem::Load on records whose text is built once and never
// changes. Fixture points the static SaveSystem at a file in a fresh temporary folder, creates the
// records and saves once; its destructor undoes this, so the benchmarks do not share state. The
// records must outlive the timed loop.
class BulkRecord : public SaveParticipant {
public:
    explicit BulkRecord(int index) : id_("Record" + std::to_string(index)) {
        // Roughly what an inventory record looks like: many small objects with quotes to escape.
        text_ = "{\"slots\":[";
        // Stops once the text reaches 10,176 characters, leaving room for the last item and the
        // closing brackets: 412 items and 10,201 characters, just under 10 KiB.
        for (int i = 0; text_.size() < 10 * 1024 - 64; ++i)
            text_ += (i ? "," : "") + std::string("{\"id\":\"Item") + std::to_string(i) + "\",\"qty\":" + std::to_string(i % 7) + "}";
        text_ += "]}";
    }
    std::string GetGuid() const override { return id_; }
    std::string OnSave() override { return text_; }
    // Touches only the size, so the load figure holds no parsing of the record's own text.
    void OnLoad(const std::string& text) override { benchmark::DoNotOptimize(text.size()); }
    bool IsSceneIndependent() const override { return true; }

private:
    std::string id_;
    std::string text_;
};

struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "duskreach-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so pattern has to be a writable string.
        folder = mkdtemp(pattern.data());
        SaveSystem::SetFile(folder / "save.json");
        SaveSystem::Reset();
        for (int i = 0; i < 20; ++i) records.push_back(std::make_unique<BulkRecord>(i));
        // Gives the load benchmark a file to read, and means the first timed save already replaces
        // an existing one.
        SaveSystem::Save();
    }
    ~Fixture() {
        // The records go first, while the system still has its file; the folder is deleted last,
        // once the system no longer points into it.
        records.clear();
        SaveSystem::Reset();
        SaveSystem::SetFile({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::vector<std::unique_ptr<BulkRecord>> records;
};

void BM_SaveTwentyRecordsOf10KiB(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) SaveSystem::Save();
    // Counts the size on disk, which exceeds the records' raw text because quotes are escaped.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.folder / "save.json")));
}
BENCHMARK(BM_SaveTwentyRecordsOf10KiB)->Unit(benchmark::kMillisecond);

void BM_LoadTwentyRecordsOf10KiB(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) SaveSystem::Load();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.folder / "save.json")));
}
BENCHMARK(BM_LoadTwentyRecordsOf10KiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Duskreach::Engine
