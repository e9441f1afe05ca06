// Navigation mesh files made to break Detour: each carries a correct
// checksum and damaged fields inside a tile (or a damaged grid). The reader
// must refuse each, naming the file and the damaged tile; a damaged tile the
// checks let through must make a mesh that answers queries safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nav/nav_checksum.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_query.h"
#include "engine/scene/scene_manager.h"

namespace ss {
namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(STEELSTRIDE_TEST_DIR) / "fixtures" / "nav" / "hostile";

// Probes the whole district: every query Detour answers walks the tiles the
// file described.
void QueryEverywhere(const NavMesh& mesh) {
    NavQuery query(mesh);
    std::vector<glm::vec3> corners;
    for (float x = -16; x <= 16; x += 4)
        for (float z = -16; z <= 16; z += 4) {
            glm::vec3 nearest;
            query.FindNearest({x, 0, z}, {2, 4, 2}, &nearest);
            query.FindPath({-12, 0, -12}, {x, 0, z}, {2, 4, 2}, &corners);
        }
}

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mesh file taken apart: the grid's description and each tile's bytes
// (the layout of nav_mesh_file.h). Empty tiles when it is not such a file.
struct MeshParts {
    Bytes grid;
    std::vector<Bytes> tiles;
};

constexpr size_t kGridBytes = 72;

uint32_t U32At(const Bytes& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

MeshParts Split(const Bytes& file) {
    MeshParts parts;
    const size_t payload = NavMeshFile::kHeaderSize;
    if (file.size() < payload + kGridBytes + 4) return parts;
    parts.grid.assign(file.begin() + payload, file.begin() + payload + kGridBytes);
    const uint32_t count = U32At(file, payload + kGridBytes);
    size_t at = payload + kGridBytes + 4;
    for (uint32_t i = 0; i < count && at + 4 <= file.size(); ++i) {
        const uint32_t size = U32At(file, at);
        if (at + 4 + size > file.size()) break;
        parts.tiles.emplace_back(file.begin() + at + 4, file.begin() + at + 4 + size);
        at += 4 + size;
    }
    return parts;
}

// The file again, with a correct checksum.
Bytes Join(const MeshParts& parts) {
    Bytes payload = parts.grid;
    auto put = [&](uint32_t v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        payload.insert(payload.end(), p, p + 4);
    };
    put(static_cast<uint32_t>(parts.tiles.size()));
    for (const Bytes& t : parts.tiles) {
        put(static_cast<uint32_t>(t.size()));
        payload.insert(payload.end(), t.begin(), t.end());
    }
    Bytes file(NavMeshFile::kHeaderSize);
    const uint32_t version = NavMeshFile::kVersion;
    const auto size = static_cast<uint32_t>(payload.size());
    const uint32_t crc = NavChecksum(payload.data(), payload.size());
    std::memcpy(file.data(), "SSNM", 4);
    std::memcpy(file.data() + 4, &version, 4);
    std::memcpy(file.data() + 8, &size, 4);
    std::memcpy(file.data() + 12, &crc, 4);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// The tile a refusal names ("tile 11: ..."), or -1 for a fault outside the
// tiles.
int TileNamed(const std::string& reason) {
    if (reason.rfind("tile ", 0) != 0) return -1;
    size_t digits = 5;
    while (digits < reason.size() && std::isdigit(static_cast<unsigned char>(reason[digits])))
        ++digits;
    if (digits == 5 || reason.compare(digits, 2, ": ") != 0) return -1;
    return std::atoi(reason.c_str() + 5);
}

// The property every damaged file must have, whatever its fault: it is
// refused whole, the refusal names the file and, when a tile is damaged, the
// first tile the checks found wrong, one of those that differ from the sound
// district it was made from. And each damaged tile put alone into the sound
// district is refused by its own number or, if the checks find nothing wrong
// in it, makes a mesh that answers every query (nothing loops, nothing reads
// out of bounds: the sanitizer build runs this too).
void ExpectRefusedForItsDamagedTile(const std::filesystem::path& path, const MeshParts& sound) {
    const Bytes file = ReadAll(path);
    const MeshParts parts = Split(file);
    NavMeshResult r = NavMeshFile::Load(path.string());
    EXPECT_FALSE(r.ok());
    const std::string named = "nav mesh file '" + path.string() + "': ";
    ASSERT_EQ(r.error.find(named), 0u) << r.error;
    const std::string reason = r.error.substr(named.size());

    std::vector<size_t> damaged;
    if (parts.grid == sound.grid && parts.tiles.size() == sound.tiles.size())
        for (size_t i = 0; i < parts.tiles.size(); ++i)
            if (parts.tiles[i] != sound.tiles[i]) damaged.push_back(i);
    if (damaged.empty()) {
        EXPECT_EQ(TileNamed(reason), -1) << "the fault lies outside the tiles: " << reason;
        return;
    }
    const int refusedTile = TileNamed(reason);
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), static_cast<size_t>(refusedTile)),
              damaged.end())
        << "refused for a tile that is sound: " << reason;

    for (size_t i : damaged) {
        SCOPED_TRACE("tile " + std::to_string(i) + " alone in the sound district");
        MeshParts one = sound;
        one.tiles[i] = parts.tiles[i];
        const Bytes spliced = Join(one);
        NavMeshResult alone = NavMeshFile::Decode(spliced.data(), spliced.size(), "spliced");
        if (alone.ok()) {
            QueryEverywhere(*alone.mesh);
        } else {
            const std::string prefix = "nav mesh file 'spliced': ";
            ASSERT_EQ(alone.error.find(prefix), 0u) << alone.error;
            EXPECT_EQ(TileNamed(alone.error.substr(prefix.size())), static_cast<int>(i))
                << alone.error;
        }
    }
}

TEST(NavHostileFiles, EachIsRefusedForItsDamagedTileAndNothingLoopsOrCrashes) {
    const std::filesystem::path soundPath = kFolder / "sound_district.navmesh";
    NavMeshResult sound = NavMeshFile::Load(soundPath.string());
    ASSERT_TRUE(sound.ok()) << sound.error;
    EXPECT_EQ(sound.mesh->tileCount(), 25);
    QueryEverywhere(*sound.mesh);
    const MeshParts soundParts = Split(ReadAll(soundPath));
    ASSERT_EQ(soundParts.tiles.size(), 25u);
    // The sound district taken apart and put together again is itself.
    EXPECT_EQ(Join(soundParts), ReadAll(soundPath));

    int hostile = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path() == soundPath) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++hostile;
        ExpectRefusedForItsDamagedTile(entry.path(), soundParts);
    }
    EXPECT_GE(hostile, 12);
}

TEST(NavHostileFiles, TheCraftedDistrictMeshesOfTheGameFixturesAreRefused) {
    const std::filesystem::path content =
        std::filesystem::path(STEELSTRIDE_TEST_DIR) / "fixtures" / "content";
    const MeshParts sound = Split(ReadAll(kFolder / "sound_district.navmesh"));
    for (const char* folder : {"nav_game_segv_passfilter", "nav_game_detail_null"}) {
        SCOPED_TRACE(folder);
        ExpectRefusedForItsDamagedTile(content / folder / "navmesh" / "district.navmesh", sound);
    }
}

// The checks are strict, but never stricter than the baker: every mesh this
// build baked from the shipped districts passes them.
TEST(NavHostileFiles, EveryShippedBakedMeshPassesTheChecks) {
    int seen = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(SceneManager::DefaultBakedRoot() / "navmesh")) {
        SCOPED_TRACE(entry.path().string());
        ++seen;
        NavMeshResult r = NavMeshFile::Load(entry.path().string());
        ASSERT_TRUE(r.ok()) << r.error;
        QueryEverywhere(*r.mesh);
    }
    EXPECT_GE(seen, 4);
}

TEST(NavHostileFiles, AFileThatIsNoRegularFileIsRefused) {
    for (const char* path : {"/dev/zero", "/tmp"}) {
        NavMeshResult r = NavMeshFile::Load(path);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace ss
