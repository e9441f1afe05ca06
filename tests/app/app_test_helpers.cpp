#include "tests/app/app_test_helpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_main.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace ss::test {

namespace {
std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

std::string DrawingRunEnvironment(const std::vector<std::string>& args) {
    // In the sanitiser build, LeakSanitizer's thread tracer now and then
    // crashes at the exit of a process that drew with Mesa's software GL
    // (its rasteriser threads still up), failing a run that did nothing
    // wrong. Leaks are still looked for in the test processes themselves and
    // in every run of the game without a window.
    const bool draws = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--window" || a == "--screenshot";
    });
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (!draws || !asan) return "";
    return "ASAN_OPTIONS=" + Quote(std::string(asan) + ":detect_leaks=0") + " ";
}

RunResult RunBinary(const std::vector<std::string>& args) {
    TempDir dir;
    // A run given no settings file of its own keeps its settings, and any
    // recording an error line writes beside them, in this run's folder, not
    // in the home folder of whoever runs the tests.
    std::string cmd;
    if (std::find(args.begin(), args.end(), "--store") == args.end())
        cmd = "STEELSTRIDE_STORE=" + Quote(dir.Path("store.txt")) + " ";
    cmd += DrawingRunEnvironment(args);
    cmd += Quote(STEELSTRIDE_BINARY);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += Quote(a);
    }
    cmd += " > " + Quote(dir.Path("out")) + " 2> " + Quote(dir.Path("err")) + " < /dev/null";
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir.Path("out"));
    r.err = Slurp(dir.Path("err"));
    return r;
}

RunResult RunInProcess(const std::vector<std::string>& args) {
    RegisterAppFixtures();
    std::ostringstream out, err;
    RunResult r;
    {
        // The program's log lines would go to the terminal; keep them with err.
        log::Capture capture(/*quiet=*/true);
        r.exitCode = app::RunMain(args, out, err);
        for (const log::Line& l : capture.Lines()) r.err += l.text + "\n";
    }
    r.out = out.str();
    // The program's own error text comes first and the captured log lines after it, whatever order
    // they were written in.
    r.err = err.str() + r.err;
    return r;
}

std::string Fixture(const std::string& relative) {
    return std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/" + relative;
}

std::string FixtureWithFonts(const TempDir& dir, const std::string& relative) {
    const std::filesystem::path copy = dir.Path("content");
    std::filesystem::copy(Fixture(relative), copy, std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(STEELSTRIDE_TEST_DIR) / ".." / "content" / "fonts",
                          copy / "fonts", std::filesystem::copy_options::recursive);
    return copy.string();
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs that run at the same time, the counter separates
    // folders within one.
    root_ = std::filesystem::temp_directory_path() /
            ("steelstride_app_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder left behind by a killed run may already have this name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed delete without throwing; an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(root_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path p = root_ / relative;
    // Opening a stream does not create folders, so a path such as c/build.json needs its parent
    // made first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

void AxCounter::Reflect(TypeBuilder<AxCounter>& t) {
    t.Field("hits", &AxCounter::hits)
        .Field("speed", &AxCounter::speed)
        .Field("label", &AxCounter::label)
        .Field("next", &AxCounter::next)
        .Field("panel", &AxCounter::panel)
        .Field("offset", &AxCounter::offset)
        .State("axis", &AxCounter::axis)
        .State("fired", &AxCounter::fired)
        .State("roll", &AxCounter::roll)
        .Op("Hit", &AxCounter::Hit)
        .Op("Add", &AxCounter::Add)
        .Op("Half", &AxCounter::Half)
        .Op("Say", &AxCounter::Say)
        .Op("Roll", &AxCounter::Roll)
        .Op("Pause", &AxCounter::Pause)
        .Op("LoadLater", &AxCounter::LoadLater);
}

void AxCounter::Update() {
    axis = engine().input().GetAxis("Horizontal");
    if (engine().input().GetButtonDown("Fire")) ++fired;
}

void AxCounter::Say(const std::string& text) {
    log::Info(label + " says " + text);
}

void AxCounter::Roll() {
    roll = random().Range(0, 1000000);
}

Routine AxCounter::LoadLater(const std::string& scene) {
    load = engine().scenes().LoadSceneAsync(scene);
    // The handle is a member, so the repeated check can reach it through this while the routine is
    // suspended.
    co_await WaitUntil([this] { return load->isDone(); });
    log::Info(label + " arrived in " + engine().activeScene().name());
}

void AxWidget::Reflect(TypeBuilder<AxWidget>& t) {
    t.Field("events", &AxWidget::events)
        .Op("OnPointerDown", &AxWidget::OnPointerDown)
        .Op("OnPointerUp", &AxWidget::OnPointerUp)
        .Op("OnPointerClick", &AxWidget::OnPointerClick);
}

void RegisterAppFixtures() {
    RegisterType<AxCounter, Behaviour>("AxCounter");
    RegisterType<AxKeeper, Behaviour>("AxKeeper");
    RegisterType<AxWidget, Behaviour>("AxWidget");
}

}  // namespace ss::test
