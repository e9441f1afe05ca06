#pragma once
// The baked navigation mesh on disk, so a level loads its mesh instead of
// baking it. Layout (little-endian):
//   "SSNM", u32 version, u32 payload size, u32 CRC-32 of the payload;
//   payload: mesh grid (origin, tile size, tile and polygon limits), the
//   bake's cell and agent sizes and bounds, u32 tile count, then per tile a
//   u32 size and Detour's tile data.
// A file that is short, damaged, of another version or inconsistent is
// refused whole with an error naming the file and the fault. A correct
// checksum proves nothing about where the bytes came from, so every tile is
// checked as a whole (nav_tile_check.h) before Detour reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace ss {

class NavMeshFile {
  public:
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    // A district's mesh is a few megabytes; a file past this is not a mesh.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    static std::vector<unsigned char> Encode(const NavMesh& mesh);
    // `name` stands for the source in error messages (the file's path).
    static NavMeshResult Decode(const unsigned char* data, size_t size, const std::string& name);

    // Writes through a temporary file renamed into place, so an interrupted
    // save leaves the previous file. Empty on success, else the error.
    [[nodiscard]] static std::string Save(const NavMesh& mesh, const std::string& path);
    static NavMeshResult Load(const std::string& path);
};

}  // namespace ss
