// Pictures are read header first: one that claims more pixels than a
// picture can have is refused before any of them is decoded.
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ss {
namespace {

std::vector<uint8_t> Corpus(const char* name) {
    std::ifstream in(std::string(STEELSTRIDE_TEST_DIR) + "/fuzz/corpus/picture/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageTest, APictureIsReadOnlyWithinItsSizeLimit) {
    struct Case {
        const char* file;
        bool read;
        const char* reason;
    };
    for (const Case& c : {Case{"two_by_two.png", true, ""},
                          Case{"claims_16000_square.png", false, "16000 x 16000 pixels"}}) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = Corpus(c.file);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        const std::optional<Bitmap> picture = DecodeImage(bytes, c.file, &error);
        EXPECT_EQ(picture.has_value(), c.read) << error;
        if (!c.read) {
            EXPECT_NE(error.find(c.file), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_FALSE(LoadImageFile("/dev/zero", &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace ss
