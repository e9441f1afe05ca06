// Settings files from bytes. A file is accepted only with a matching
// checksum, which random changes almost never keep; so each input is also
// tried with its last line replaced by the right checksum, to reach the key
// and value lines. Whatever is accepted must write back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/store/settings_format.h"

namespace {

void Try(const std::string& text) {
    ss::settings_format::Values values;
    std::string error;
    if (!ss::settings_format::Decode(text, values, error)) {
        if (error.empty() || !values.empty()) __builtin_trap();
        return;
    }
    std::string again;
    ss::settings_format::Encode(values, again);
    ss::settings_format::Values back;
    if (!ss::settings_format::Decode(again, back, error) || back != values) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Try(text);
    // Everything up to the last line, then its checksum.
    std::string body = text;
    if (!body.empty() && body.back() == '\n') body.pop_back();
    const size_t cut = body.rfind('\n');
    body = cut == std::string::npos ? std::string() : body.substr(0, cut + 1);
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x\n", ss::settings_format::Crc32(body));
    Try(body + line);
    return 0;
}
