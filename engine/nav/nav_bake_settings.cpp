/*
 * Checks bake settings one field after another and turns the first that is out of range into a
 * sentence naming it. The tests run in a fixed order and stop at the first failure, so a caller
 * with several bad values sees them one at a time. An empty string means that all the tests
 * passed; `partition` is not among them.
 */
#include "engine/nav/nav_bake_settings.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace ss {

namespace {

// A tileSize of 2000 gives "nav bake setting 'tileSize' is 2000: must be 16 to 1024 cells". The
// integer fields arrive as float, and %g keeps six significant digits.
std::string Bad(std::string_view field, float value, std::string_view rule) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    std::string s = "nav bake setting '";
    s += field;
    s += "' is ";
    s += number;
    s += ": ";
    s += rule;
    return s;
}

}  // namespace

std::string NavBakeSettings::Validate() const {
    // Infinity would pass v > 0 by itself, so finiteness is a test of its own.
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    if (!positive(cellSize)) return Bad("cellSize", cellSize, "must be above 0");
    if (!positive(cellHeight)) return Bad("cellHeight", cellHeight, "must be above 0");
    if (!nonNegative(agentRadius)) return Bad("agentRadius", agentRadius, "must be 0 or more");
    if (!positive(agentHeight)) return Bad("agentHeight", agentHeight, "must be above 0");
    if (!nonNegative(agentMaxClimb)) {
        return Bad("agentMaxClimb", agentMaxClimb, "must be 0 or more");
    }
    // Written as the ranges that fail, where NaN compares false on both sides; isfinite is what
    // catches it.
    if (!std::isfinite(agentMaxSlope) || agentMaxSlope < 0.0f || agentMaxSlope >= 90.0f) {
        return Bad("agentMaxSlope", agentMaxSlope, "must be in [0, 90) degrees");
    }
    // Detour stores heights in cell units of 16 bits and tiles index cells
    // within one tile; these limits keep both in range.
    if (tileSize < 16 || tileSize > 1024) {
        return Bad("tileSize", static_cast<float>(tileSize), "must be 16 to 1024 cells");
    }
    if (!nonNegative(regionMinSize)) {
        return Bad("regionMinSize", regionMinSize, "must be 0 or more");
    }
    if (!nonNegative(regionMergeSize)) {
        return Bad("regionMergeSize", regionMergeSize, "must be 0 or more");
    }
    if (!nonNegative(edgeMaxLength)) {
        return Bad("edgeMaxLength", edgeMaxLength, "must be 0 or more");
    }
    if (!nonNegative(edgeMaxError)) return Bad("edgeMaxError", edgeMaxError, "must be 0 or more");
    if (vertsPerPoly < 3 || vertsPerPoly > 6) {
        return Bad("vertsPerPoly", static_cast<float>(vertsPerPoly), "must be 3 to 6");
    }
    if (!nonNegative(detailSampleDistance)) {
        return Bad("detailSampleDistance", detailSampleDistance, "must be 0 or more");
    }
    if (!nonNegative(detailSampleMaxError)) {
        return Bad("detailSampleMaxError", detailSampleMaxError, "must be 0 or more");
    }
    if (threads < 0 || threads > 256) {
        return Bad("threads", static_cast<float>(threads), "must be 0 (automatic) to 256");
    }
    return {};
}

}  // namespace ss
