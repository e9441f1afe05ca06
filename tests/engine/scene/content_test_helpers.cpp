#include "tests/engine/scene/content_test_helpers.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace ss::test {

void FxProbe::Reflect(TypeBuilder<FxProbe>& t) {
    t.Field("count", &FxProbe::count)
        .Field("speed", &FxProbe::speed)
        .Field("flag", &FxProbe::flag)
        .Field("label", &FxProbe::label)
        .Field("size", &FxProbe::size)
        .Field("offset", &FxProbe::offset)
        .Field("colour", &FxProbe::colour)
        .Field("turn", &FxProbe::turn)
        .Field("target", &FxProbe::target)
        .Field("point", &FxProbe::point)
        .Field("peer", &FxProbe::peer)
        .Field("items", &FxProbe::items)
        .Field("numbers", &FxProbe::numbers)
        .Field("words", &FxProbe::words)
        .State("computed", &FxProbe::computed);
}

std::vector<std::string>& FxProbe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void FxProbe::Awake() {
    ++liveCount;
    Journal().push_back(label + ":Awake");
}

void FxProbe::OnDestroy() {
    --liveCount;
    Journal().push_back(label + ":OnDestroy");
}

void FxNeedy::Reflect(TypeBuilder<FxNeedy>& t) {
    t.Field("must", &FxNeedy::must)
        .Required()
        .Field("all", &FxNeedy::all)
        .Required()
        .Field("level", &FxNeedy::level)
        .Required()
        .Field("optional", &FxNeedy::optional)
        .ContentCheck([](const FxNeedy& n) -> std::string {
            return n.optional < 0 ? "optional cannot be negative" : "";
        });
}

void FxKeeper::Reflect(TypeBuilder<FxKeeper>& t) {
    t.Field("note", &FxKeeper::note);
}

void FxKeeper::Awake() {
    engine().KeepAcrossLoads(gameObject());
}

void RegisterContentFixtures() {
    RegisterType<FxProbe, Behaviour>("FxProbe");
    RegisterType<FxNeedy, Behaviour>("FxNeedy");
    RegisterType<FxKeeper, Behaviour>("FxKeeper");
}

std::filesystem::path FixtureContent(const std::string& name) {
    return std::filesystem::path(STEELSTRIDE_TEST_DIR) / "fixtures" / "content" / name;
}

TempContent::TempContent() {
    // The process id keeps test processes running side by side apart, and the counter separates
    // folders within one process: process 812 gets steelstride_content_812_0, then
    // steelstride_content_812_1.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("steelstride_content_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a run that was killed may have left a folder of the same name
    // with old files in it.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

void TempContent::AddShippedFonts() const {
    std::filesystem::copy(std::filesystem::path(STEELSTRIDE_TEST_DIR) / ".." / "content" / "fonts",
                          root_ / "fonts", std::filesystem::copy_options::recursive);
}

TempContent::~TempContent() {
    // The overload taking an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path p = root_ / relative;
    // Makes the parent folder first, because opening an output file does not create one;
    // "scenes/Big.json" therefore works in an empty root.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace ss::test
