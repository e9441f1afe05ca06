#pragma once
// Which build this is: the commit, the compiler and the build type. A
// recording names the build that made it; two builds can round floating
// point differently, so a divergence names both.
namespace ss::app {

const char* BuildId();

}  // namespace ss::app
