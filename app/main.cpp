#include "engine/scene/engine.h"

int main() {
    ss::Engine engine;
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    return 0;
}
