#pragma once
// The on-disk form of the settings store, kept apart from the file handling so
// that tests can build damaged files byte by byte.
//
//   steelstride-settings 1
//   CurrentLevel 4
//   Odd%20Key -12
//   crc32 0a1b2c3d
//
// One header line with the format version, one line per key in key order, and
// a last line with the CRC-32 (IEEE) of every byte before it. Keys are escaped
// so that any byte string round-trips: bytes outside '!'..'~', and '%' itself,
// are written as %XX. Every line ends with '\n'; a file not ending in a whole,
// matching checksum line is treated as damaged.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ss::settings_format {

using Values = std::map<std::string, int32_t, std::less<>>;

inline constexpr std::string_view kHeader = "steelstride-settings 1";

uint32_t Crc32(std::string_view bytes);

// Appends the escaped form of `key` to `out`.
void AppendEscapedKey(std::string_view key, std::string& out);

// Replaces `out` with the whole file text for `values`.
void Encode(const Values& values, std::string& out);

// Parses a whole file. On success fills `values` and returns true; otherwise
// returns false with `error` saying where and what ("line 3: bad number \"4x\"")
// and leaves `values` empty.
bool Decode(std::string_view text, Values& values, std::string& error);

}  // namespace ss::settings_format
