/*
 * Checks that a mesh survives being saved and loaded unchanged, and that damaged files are refused
 * with an error naming the file and its fault. The broken-file test encodes one good mesh, damages
 * a copy in a different way for each case, writes it to disk and loads it. Damage behind the
 * header would normally stop at the checksum, so Reseal repairs size and checksum where a deeper
 * check is meant to be reached. The offsets and byte helpers at the top follow the encoded layout
 * and must change along with it.
 */
#include "engine/nav/nav_mesh_file.h"

#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/nav/nav_checksum.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_test_helpers.h"

namespace ss {
namespace {

using Bytes = std::vector<unsigned char>;

// Search range for snapping the ends of a path to the mesh.
const glm::vec3 kProbe{0.3f, 0.5f, 0.3f};

// Offsets within an encoded file: the 16-byte header, then the mesh
// description (5 floats + 2 ints of grid, 5 floats of bake, 6 of bounds),
// the tile count, and the first tile's size and data.
constexpr size_t kTileLimitAt = NavMeshFile::kHeaderSize + 5 * 4;
// The description has 5 + 2 + 5 + 6 = 18 fields of 4 bytes, so the count sits at 16 + 72 = 88, the
// first tile's size at 92 and its data at 96. The tile limit is the first of the two grid ints, at
// 16 + 20 = 36.
constexpr size_t kTileCountAt = NavMeshFile::kHeaderSize + 18 * 4;
constexpr size_t kFirstTileAt = kTileCountAt + 4;

uint32_t Read32(const Bytes& b, size_t at) {
    // Copied with memcpy because the offset need not be aligned for a 32-bit read. The caller
    // makes sure that four bytes exist at that place.
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void Write32(Bytes& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Re-seals the payload after an edit, so the decoder gets past the checksum
// and has to find the fault itself.
void Reseal(Bytes& b) {
    // Bytes 8 to 11 hold the payload size and 12 to 15 its checksum. Neither is part of the
    // payload, so writing them doesn't change the sum. It has to be the last step of an edit, and
    // the buffer must still hold a full header.
    Write32(b, 8, static_cast<uint32_t>(b.size() - NavMeshFile::kHeaderSize));
    Write32(b, 12,
            NavChecksum(b.data() + NavMeshFile::kHeaderSize, b.size() - NavMeshFile::kHeaderSize));
}

std::vector<glm::vec3> PathOf(NavMesh& mesh) {
    NavQuery query(mesh);
    std::vector<glm::vec3> corners;
    // The ends lie on opposite sides of the hole at z = -2 and z = 3. Being off centre they make
    // the way round the +z side shorter, so there is no tie between two equal routes.
    EXPECT_TRUE(query.FindPath({-10, 0, -2}, {10, 0, 3}, kProbe, &corners));
    return corners;
}

TEST(NavMeshFile, SavedMeshLoadsWithTheSamePaths) {
    auto baked = navtest::Bake(navtest::FloorWithHole());
    ASSERT_TRUE(baked);
    const std::string path = navtest::TempPath("district.navmesh");
    // Save returns an empty text on success and the error otherwise.
    ASSERT_EQ(NavMeshFile::Save(*baked, path), "");
    // No temporary file may stay behind next to the saved one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    NavMeshResult loaded = NavMeshFile::Load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.mesh->tileCount(), baked->tileCount());
    EXPECT_EQ(loaded.mesh->polyCount(), baked->polyCount());
    EXPECT_EQ(loaded.mesh->info().agentRadius, baked->info().agentRadius);
    EXPECT_EQ(loaded.mesh->info().boundsMax, baked->info().boundsMax);
    const std::vector<glm::vec3> before = PathOf(*baked);
    const std::vector<glm::vec3> after = PathOf(*loaded.mesh);
    // At least three corners means that the path bends round the hole. The comparison below would
    // prove little with a straight line, and nothing with two empty paths.
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before, after);
    // Encoding the loaded mesh again must give the same bytes, which also covers fields that the
    // checks above don't read.
    EXPECT_EQ(NavMeshFile::Encode(*loaded.mesh), NavMeshFile::Encode(*baked));
}

TEST(NavMeshFile, SavingReplacesAnOlderFile) {
    const std::string path = navtest::TempPath("replace.navmesh");
    {
        // The inner block closes the stream, so the old content is on disk before Save replaces
        // it.
        std::ofstream old(path, std::ios::binary);
        old << "an older, longer file that is not a mesh at all ..............";
    }
    auto baked = navtest::Bake(navtest::FloorWithHole());
    ASSERT_EQ(NavMeshFile::Save(*baked, path), "");
    EXPECT_TRUE(NavMeshFile::Load(path).ok());
}

TEST(NavMeshFile, UnwritablePlaceIsAnError) {
    auto baked = navtest::Bake(navtest::FloorWithHole());
    const std::string path = navtest::TempPath("no_such_folder") + "/mesh.navmesh";
    const std::string error = NavMeshFile::Save(*baked, path);
    // The path in the error must be the one the caller asked for.
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(NavMeshFile, MissingFileIsNamed) {
    const std::string path = navtest::TempPath("missing.navmesh");
    NavMeshResult r = NavMeshFile::Load(path);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("'" + path + "'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("cannot open"), std::string::npos) << r.error;
}

TEST(NavMeshFile, BrokenFilesAreRefusedWithTheirFault) {
    auto baked = navtest::Bake(navtest::FloorWithHole());
    ASSERT_TRUE(baked);
    const Bytes good = NavMeshFile::Encode(*baked);
    // Read from the good bytes up front, because the cases that cut or copy the first tile need
    // its size to find its end.
    const uint32_t firstTileSize = Read32(good, kFirstTileAt);
    const size_t firstTileData = kFirstTileAt + 4;

    // The table runs from the outside in. The first cases break the header, the length or the
    // checksum and are not resealed. From the tile limit on, the cases reseal the payload so that
    // the check named in expected is the one that answers.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* expected;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"header cut", [](Bytes& b) { b.resize(10); }, "too short"},
        {"another format", [](Bytes& b) { b[0] = 'P'; }, "bad magic"},
        {"newer version", [](Bytes& b) { Write32(b, 4, 2); }, "format version 2"},
        {"cut at the end", [](Bytes& b) { b.pop_back(); }, "truncated"},
        {"padded", [](Bytes& b) { b.push_back(0); }, "truncated or padded"},
        {"flipped bit", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }, "checksum mismatch"},
        {"more tiles than the grid holds",
         [](Bytes& b) {
             // One above the limit stored in the file itself, so the case holds for any grid size.
             Write32(b, kTileCountAt, Read32(b, kTileLimitAt) + 1);
             Reseal(b);
         },
         "more than its limit"},
        {"tile count too high",
         [](Bytes& b) {
             // The decoder reads the real tiles and then finds no bytes left for the size of one
             // more. The raised count, 25 for the 24 baked tiles, must still be within the limit,
             // or the case above would answer instead.
             Write32(b, kTileCountAt, Read32(b, kTileCountAt) + 1);
             Reseal(b);
         },
         "cut short before its size"},
        {"tile count too low",
         [](Bytes& b) {
             Write32(b, kTileCountAt, Read32(b, kTileCountAt) - 1);
             Reseal(b);
         },
         "unexpected bytes after the last tile"},
        {"tile size beyond the file",
         [](Bytes& b) {
             // The largest signed 32-bit value. It must be compared with the bytes that are left
             // before it is used.
             Write32(b, kFirstTileAt, 0x7fffffff);
             Reseal(b);
         },
         "tile 0: cut short"},
        {"tile shorter than its header says",
         [&](Bytes& b) {
             // Drop the tile's last 4 bytes and say so in its size field.
             b.erase(b.begin() + firstTileData + firstTileSize - 4,
                     b.begin() + firstTileData + firstTileSize);
             // The size field now agrees with the bytes present, so only the counts in the tile's
             // own header can reveal the gap.
             Write32(b, kFirstTileAt, firstTileSize - 4);
             Reseal(b);
         },
         "where its header needs"},
        {"not Detour data",
         [&](Bytes& b) {
             // A Detour tile starts with its magic number, so changing the first byte is enough.
             b[firstTileData] ^= 0xff;
             Reseal(b);
         },
         "bad tile magic"},
        {"polygon pointing outside its tile",
         [&](Bytes& b) {
             // A Detour tile holds its header, then its vertices at three floats each, then its
             // polygons, with each part aligned to 4 bytes. The header is copied out because its
             // vertex count tells where the polygons start.
             dtMeshHeader h;
             std::memcpy(&h, b.data() + firstTileData, sizeof h);
             const size_t polyAt = firstTileData + dtAlign4(sizeof(dtMeshHeader)) +
                                   dtAlign4(sizeof(float) * 3 * h.vertCount);
             // Valid indices end at vertCount - 1. It is written over the first vertex of the
             // first polygon.
             const unsigned short bad = static_cast<unsigned short>(h.vertCount + 5);
             std::memcpy(b.data() + polyAt + offsetof(dtPoly, verts), &bad, sizeof bad);
             Reseal(b);
         },
         "vertex outside the tile"},
        {"the same tile twice",
         [&](Bytes& b) {
             // Takes the size field along with the data, so the insert adds a complete tile
             // record. It is a separate copy because a vector can't insert a range of its own
             // elements.
             const Bytes tile(b.begin() + kFirstTileAt, b.begin() + firstTileData + firstTileSize);
             b.insert(b.begin() + kFirstTileAt, tile.begin(), tile.end());
             Write32(b, kTileCountAt, Read32(b, kTileCountAt) + 1);
             Reseal(b);
         },
         "a second tile at the same place"},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        const std::string path = navtest::TempPath("broken.navmesh");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        NavMeshResult r = NavMeshFile::Load(path);
        EXPECT_FALSE(r.ok()) << c.name;
        // Position 0 means that the error starts with this text, so the file is named before the
        // fault.
        EXPECT_EQ(r.error.find("nav mesh file '" + path + "'"), 0u) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(NavChecksum, MatchesTheStandardCrc32) {
    const char* text = "123456789";
    // The published check value of CRC-32 for these nine digits. The length leaves out the
    // terminating zero.
    EXPECT_EQ(NavChecksum(text, 9), 0xCBF43926u);
    EXPECT_EQ(NavChecksum(text, 0), 0u);
    // Unaligned tails go through the byte loop.
    EXPECT_EQ(NavChecksum("a", 1), 0xE8B7BE43u);
}

}  // namespace
}  // namespace ss
