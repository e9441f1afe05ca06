#include "kits/traffic/lane_graph.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ss {

namespace {

struct Road {
    bool alongX = true;
    float line = 0.0f;  // the centre line's z (along x) or x (along z)
    float from = 0.0f, to = 0.0f;
    float halfWidth = 0.0f;
    // Junctions on it: centre along the road and half their extent along it.
    struct Cut {
        float at, half;
        int junction;
    };
    std::vector<Cut> cuts;
};

glm::vec2 OnRoad(const Road& r, float along, float lateral) {
    return r.alongX ? glm::vec2(along, r.line + lateral) : glm::vec2(r.line + lateral, along);
}

// Right of the heading in the x-z plane (+z forward, +x right).
glm::vec2 RightOf(glm::vec2 d) {
    return {d.y, -d.x};
}

struct Footprint {
    glm::vec2 position;
    glm::vec2 direction;
};

// Two cars' rectangles overlap (separating axes).
bool Touch(const Footprint& a, const Footprint& b, float halfLength, float halfWidth) {
    const glm::vec2 axes[4] = {a.direction, RightOf(a.direction), b.direction,
                               RightOf(b.direction)};
    const glm::vec2 between = b.position - a.position;
    for (const glm::vec2& ax : axes) {
        const float ea = std::abs(glm::dot(a.direction, ax)) * halfLength +
                         std::abs(glm::dot(RightOf(a.direction), ax)) * halfWidth;
        const float eb = std::abs(glm::dot(b.direction, ax)) * halfLength +
                         std::abs(glm::dot(RightOf(b.direction), ax)) * halfWidth;
        if (std::abs(glm::dot(between, ax)) > ea + eb) return false;
    }
    return true;
}

// Where a car's centre passes while any part of it is inside the junction:
// half a car before the connector, the connector, half a car after it.
std::vector<Footprint> Sweep(const Lane& c, float halfLength, float spacing) {
    std::vector<glm::vec2> pts;
    const glm::vec2 dIn = glm::normalize(c.points[1] - c.points[0]);
    const glm::vec2 dOut = glm::normalize(c.points.back() - c.points[c.points.size() - 2]);
    pts.push_back(c.points.front() - dIn * halfLength);
    pts.insert(pts.end(), c.points.begin(), c.points.end());
    pts.push_back(c.points.back() + dOut * halfLength);
    std::vector<Footprint> out;
    for (size_t i = 1; i < pts.size(); ++i) {
        const glm::vec2 seg = pts[i] - pts[i - 1];
        const float len = glm::length(seg);
        if (len <= 0.0f) continue;
        const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
        for (int k = 0; k < n; ++k)
            out.push_back(
                {pts[i - 1] + seg * (static_cast<float>(k) / static_cast<float>(n)), seg / len});
    }
    out.push_back({pts.back(), dOut});
    return out;
}

void Measure(Lane& lane) {
    lane.distances.assign(lane.points.size(), 0.0f);
    for (size_t i = 1; i < lane.points.size(); ++i)
        lane.distances[i] =
            lane.distances[i - 1] + glm::length(lane.points[i] - lane.points[i - 1]);
}

glm::vec2 EndDirection(const Lane& l) {
    const size_t n = l.points.size();
    return glm::normalize(l.points[n - 1] - l.points[n - 2]);
}

glm::vec2 StartDirection(const Lane& l) {
    return glm::normalize(l.points[1] - l.points[0]);
}

}  // namespace

int LaneGraph::AddLane(Lane lane) {
    Measure(lane);
    lanes_.push_back(std::move(lane));
    return static_cast<int>(lanes_.size()) - 1;
}

bool LaneGraph::Build(const std::vector<RoadStrip>& strips, const LaneGraphSettings& settings,
                      std::string* error) {
    lanes_.clear();
    junctions_.clear();
    roadLanes_.clear();

    std::vector<Road> roads;
    for (size_t i = 0; i < strips.size(); ++i) {
        const RoadStrip& s = strips[i];
        Road r;
        r.alongX = s.size.x >= s.size.y;
        const float length = r.alongX ? s.size.x : s.size.y;
        const float width = r.alongX ? s.size.y : s.size.x;
        if (width < 2.0f || length < 2.0f * width) {
            if (error)
                *error = "road " + std::to_string(i) + " is not a strip of road (" +
                         std::to_string(s.size.x) + " x " + std::to_string(s.size.y) + " m)";
            lanes_.clear();
            return false;
        }
        r.line = r.alongX ? s.centre.y : s.centre.x;
        const float mid = r.alongX ? s.centre.x : s.centre.y;
        r.from = mid - length * 0.5f;
        r.to = mid + length * 0.5f;
        r.halfWidth = width * 0.5f;
        roads.push_back(r);
    }

    // Junctions where an x road meets a z road.
    std::vector<std::vector<int>> incoming, outgoing;
    for (Road& a : roads) {
        if (!a.alongX) continue;
        for (Road& b : roads) {
            if (b.alongX) continue;
            if (b.line < a.from || b.line > a.to || a.line < b.from || a.line > b.to) continue;
            Junction j;
            j.centre = {b.line, a.line};
            j.halfSize = {b.halfWidth, a.halfWidth};
            const int index = static_cast<int>(junctions_.size());
            junctions_.push_back(j);
            a.cuts.push_back({b.line, b.halfWidth, index});
            b.cuts.push_back({a.line, a.halfWidth, index});
        }
    }
    incoming.resize(junctions_.size());
    outgoing.resize(junctions_.size());

    // Two lanes on every stretch between junctions; U-turns at dead ends.
    for (size_t ri = 0; ri < roads.size(); ++ri) {
        Road& r = roads[ri];
        std::sort(r.cuts.begin(), r.cuts.end(),
                  [](const Road::Cut& x, const Road::Cut& y) { return x.at < y.at; });
        const float offset = r.halfWidth * 0.5f;
        for (size_t k = 0; k <= r.cuts.size(); ++k) {
            const bool startsAtJunction = k > 0;
            const bool endsAtJunction = k < r.cuts.size();
            const float a = startsAtJunction ? r.cuts[k - 1].at + r.cuts[k - 1].half
                                             : r.from + settings.endMargin;
            const float b =
                endsAtJunction ? r.cuts[k].at - r.cuts[k].half : r.to - settings.endMargin;
            if (b - a < 1.0f) continue;
            Lane forward, back;
            forward.kind = back.kind = LaneKind::Road;
            forward.road = back.road = static_cast<int>(ri);
            forward.maxSpeed = back.maxSpeed = settings.cruiseSpeed;
            const glm::vec2 dirF = r.alongX ? glm::vec2(1, 0) : glm::vec2(0, 1);
            const float latF =
                glm::dot(RightOf(dirF), r.alongX ? glm::vec2(0, 1) : glm::vec2(1, 0));
            forward.points = {OnRoad(r, a, latF * offset), OnRoad(r, b, latF * offset)};
            back.points = {OnRoad(r, b, -latF * offset), OnRoad(r, a, -latF * offset)};
            const int f = AddLane(std::move(forward));
            const int bk = AddLane(std::move(back));
            roadLanes_.push_back(f);
            roadLanes_.push_back(bk);
            if (startsAtJunction) {
                outgoing[static_cast<size_t>(r.cuts[k - 1].junction)].push_back(f);
                incoming[static_cast<size_t>(r.cuts[k - 1].junction)].push_back(bk);
            } else {
                AddUTurn(bk, f, settings);
            }
            if (endsAtJunction) {
                incoming[static_cast<size_t>(r.cuts[k].junction)].push_back(f);
                outgoing[static_cast<size_t>(r.cuts[k].junction)].push_back(bk);
            } else {
                AddUTurn(f, bk, settings);
            }
        }
    }

    for (size_t j = 0; j < junctions_.size(); ++j)
        for (int in : incoming[j])
            for (int out : outgoing[j])
                if (glm::dot(EndDirection(lanes_[static_cast<size_t>(in)]),
                             StartDirection(lanes_[static_cast<size_t>(out)])) > -0.5f)
                    AddConnector(static_cast<int>(j), in, out, settings);

    FindConflicts(settings);
    return true;
}

void LaneGraph::AddConnector(int junction, int from, int to, const LaneGraphSettings& settings) {
    const Lane& in = lanes_[static_cast<size_t>(from)];
    const Lane& out = lanes_[static_cast<size_t>(to)];
    const glm::vec2 p0 = in.points.back(), p1 = out.points.front();
    const glm::vec2 dIn = EndDirection(in), dOut = StartDirection(out);
    Lane c;
    c.junction = junction;
    c.next = {to};
    if (glm::dot(dIn, dOut) > 0.5f) {
        c.kind = LaneKind::Straight;
        c.maxSpeed = settings.cruiseSpeed;
        c.points = {p0, p1};
    } else {
        c.kind = LaneKind::Turn;
        const bool right = glm::dot(dOut, RightOf(dIn)) > 0.0f;
        c.maxSpeed = right ? settings.turnSpeed : settings.wideTurnSpeed;
        // The corner where the two lanes' lines meet pulls the curve.
        const glm::vec2 corner =
            std::abs(dIn.x) > 0.5f ? glm::vec2(p1.x, p0.y) : glm::vec2(p0.x, p1.y);
        const int n = std::max(settings.curvePoints, 3);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const float u = 1.0f - t;
            c.points.push_back(u * u * p0 + 2.0f * u * t * corner + t * t * p1);
        }
    }
    const int index = AddLane(std::move(c));
    lanes_[static_cast<size_t>(from)].next.push_back(index);
    junctions_[static_cast<size_t>(junction)].connectors.push_back(index);
}

void LaneGraph::AddUTurn(int from, int to, const LaneGraphSettings& settings) {
    const glm::vec2 p0 = lanes_[static_cast<size_t>(from)].points.back();
    const glm::vec2 p1 = lanes_[static_cast<size_t>(to)].points.front();
    const glm::vec2 d = EndDirection(lanes_[static_cast<size_t>(from)]);
    const float radius = glm::length(p1 - p0) * 0.5f;
    const glm::vec2 centre = (p0 + p1) * 0.5f;
    const glm::vec2 side = glm::normalize(p0 - centre);
    Lane u;
    u.kind = LaneKind::UTurn;
    u.maxSpeed = settings.turnSpeed;
    u.next = {to};
    const int n = std::max(settings.curvePoints, 3);
    // Half a circle bulging ahead of the lane's end.
    for (int i = 0; i < n; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(n - 1);
        u.points.push_back(centre + side * (radius * std::cos(a)) + d * (radius * std::sin(a)));
    }
    const int index = AddLane(std::move(u));
    lanes_[static_cast<size_t>(from)].next.push_back(index);
}

void LaneGraph::FindConflicts(const LaneGraphSettings& settings) {
    const float halfLength = 0.5f * (settings.carLength + settings.clearance);
    const float halfWidth = 0.5f * (settings.carWidth + settings.clearance);
    const float reach = 2.0f * std::sqrt(halfLength * halfLength + halfWidth * halfWidth);
    for (const Junction& j : junctions_) {
        std::vector<std::vector<Footprint>> sweeps;
        for (int c : j.connectors)
            sweeps.push_back(
                Sweep(lanes_[static_cast<size_t>(c)], 0.5f * settings.carLength, 0.4f));
        for (size_t a = 0; a < j.connectors.size(); ++a)
            for (size_t b = 0; b < j.connectors.size(); ++b) {
                bool conflict = a == b;
                for (size_t p = 0; !conflict && p < sweeps[a].size(); ++p)
                    for (size_t q = 0; !conflict && q < sweeps[b].size(); ++q)
                        conflict =
                            glm::distance(sweeps[a][p].position, sweeps[b][q].position) < reach &&
                            Touch(sweeps[a][p], sweeps[b][q], halfLength, halfWidth);
                if (conflict)
                    lanes_[static_cast<size_t>(j.connectors[a])].conflicts.push_back(
                        j.connectors[b]);
            }
    }
}

LanePoint LaneGraph::Sample(int i, float s) const {
    const Lane& l = lanes_[static_cast<size_t>(i)];
    s = std::clamp(s, 0.0f, l.length());
    const auto it = std::upper_bound(l.distances.begin(), l.distances.end(), s);
    size_t k = static_cast<size_t>(it - l.distances.begin());
    k = std::clamp<size_t>(k, 1, l.points.size() - 1);
    const glm::vec2 a = l.points[k - 1], b = l.points[k];
    const float seg = l.distances[k] - l.distances[k - 1];
    const float t = seg > 0.0f ? (s - l.distances[k - 1]) / seg : 0.0f;
    LanePoint p;
    p.position = a + (b - a) * t;
    p.direction = seg > 0.0f ? (b - a) / seg : glm::vec2(0, 1);
    return p;
}

}  // namespace ss
