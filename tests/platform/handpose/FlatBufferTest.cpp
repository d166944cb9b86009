#include "platform/handpose/FlatBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A root table at byte 12 with its vtable at byte 4: field 0 is the int32 42,
// field 1 an offset to a vector of two int32 (7, 9) at byte 20.
std::vector<uint8_t> sample()
{
    return {
        12, 0, 0, 0,        // root: table at 12
        8, 0, 12, 0,        // vtable: 8 bytes, table of 12 bytes
        4, 0, 8, 0,         // field 0 at +4, field 1 at +8
        8, 0, 0, 0,         // table: vtable 8 bytes before
        42, 0, 0, 0,        // field 0
        4, 0, 0, 0,         // field 1: vector 4 bytes on, at 24
        2, 0, 0, 0,         // vector length
        7, 0, 0, 0, 9, 0, 0, 0,
    };
}

TEST(FlatBuffer, readsFieldsAndVectorsOfAWellFormedBuffer)
{
    const std::vector<uint8_t> bytes = sample();
    FlatBuffer fb(bytes);
    const FlatBuffer::Pos root = fb.root();
    EXPECT_EQ(fb.scalar<int32_t>(root, 0, -1), 42);
    EXPECT_EQ(fb.scalar<int32_t>(root, 5, -1), -1) << "a field beyond the vtable takes its default";
    const FlatBuffer::Vector v = fb.vector(root, 1, 4);
    ASSERT_EQ(v.length, 2u);
    EXPECT_EQ(fb.at<int32_t>(v, 0), 7);
    EXPECT_EQ(fb.at<int32_t>(v, 1), 9);
    EXPECT_TRUE(fb.ok());
    fb.at<int32_t>(v, 2);
    EXPECT_FALSE(fb.ok()) << "reading past a vector's end fails";
}

TEST(FlatBuffer, damagedOffsetsAndLengthsFailInsteadOfReadingOutside)
{
    struct Case
    {
        const char *what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"root offset past the end", 0, 200},
        {"vtable before the buffer", 12, 100},
        {"vtable longer than the buffer", 4, 250},
        {"table longer than the buffer", 6, 250},
        {"field offset beyond its table", 8, 40},
        {"vector offset past the end", 20, 200},
        {"vector longer than the buffer", 26, 1},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = sample();
        bytes[c.at] = c.value;
        FlatBuffer fb(bytes);
        const FlatBuffer::Pos root = fb.root();
        fb.scalar<int32_t>(root, 0, 0);
        const FlatBuffer::Vector v = fb.vector(root, 1, 4);
        for (uint32_t i = 0; i < v.length; ++i)
            fb.at<int32_t>(v, i);
        EXPECT_FALSE(fb.ok()) << c.what;
    }
    const std::vector<uint8_t> whole = sample();
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(length));
        FlatBuffer fb(bytes);
        const FlatBuffer::Vector v = fb.vector(fb.root(), 1, 4);
        fb.at<int32_t>(v, 1);
        EXPECT_FALSE(fb.ok()) << "cut to " << length << " bytes";
    }
}

} // namespace
