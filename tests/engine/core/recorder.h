#pragma once
// A behaviour that records the engine moments it receives, for tests of the
// frame and of activation rules.
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss::test {

class Recorder : public Behaviour {
public:
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label)
            .Field("other", &Recorder::other)
            .Field("others", &Recorder::others)
            .State("updates", &Recorder::updates)
            .Op("Ping", &Recorder::Ping)
            .Op("Add", &Recorder::Add)
            .Op("Add", &Recorder::Add2);
    }
    static void Register() { RegisterType<Recorder, Behaviour>("Recorder"); }

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    void Ping() {
        ++pings;
        Log("Ping");
    }
    void Add(int n) { sum += n; }
    void Add2(int n, float scale) { sum += static_cast<int>(static_cast<float>(n) * scale); }

    void Log(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }

    std::string label = "r";
    Ref<GameObject> other;
    std::vector<Ref<Transform>> others;
    int updates = 0;
    int pings = 0;
    int sum = 0;
    // Where new recorders write until told otherwise, so even the wake that
    // runs inside AddComponent is seen.
    static inline std::vector<std::string>* defaultJournal = nullptr;
    std::vector<std::string>* journal = defaultJournal;
};

// Counts entries of `journal` equal to `entry`.
inline int CountOf(const std::vector<std::string>& journal, const std::string& entry) {
    int n = 0;
    for (const auto& e : journal) n += e == entry;
    return n;
}

}  // namespace ss::test
