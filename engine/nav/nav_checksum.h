#pragma once
// CRC-32 (the zlib/PNG polynomial) of a byte range: detects a damaged
// navigation mesh file before Detour ever reads its tiles.
#include <cstddef>
#include <cstdint>

namespace ss {

uint32_t NavChecksum(const void* data, size_t size);

}  // namespace ss
