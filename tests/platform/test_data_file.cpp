// Files of the game's data read as input that may be hostile: what is not a regular file, what
// is too large, JSON nested without end, keys given twice and numbers out of range, each one
// line; resource links out of the data folder; picture headers that claim too much.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/data_file.h"
#include "platform/data_limits.h"
#include "platform/log.h"
#include "platform/picture_header.h"
#include "platform/resources.h"
#include "tests/support/test_dir.h"

namespace rt::test {
namespace {

namespace fs = std::filesystem;

// Checks the code that takes the game's data from disk: the bounded file read, the strict JSON
// parse, the resource folder and the picture size check. Tests that need files write them under a
// TestDir, call the reader and compare the refusal word for word, so a changed message fails here
// too. Accepted input stands beside refused input, which pins the limits from both sides. The
// picture helpers build only the bytes needed to find a size, not whole pictures.
void write(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the content is written before a
    // reader opens the file. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << content;
}

// Expects a refusal and returns its text. The default limit of 1000 is one byte less than
// large.json holds.
std::string read_error(const fs::path& file, std::uintmax_t max_bytes = 1000) {
    std::string error;
    EXPECT_FALSE(read_data_file(file, max_bytes, &error)) << file;
    return error;
}

TEST(DataFile, OnlyARegularFileWithinItsSizeIsRead) {
    TestDir dir("data-file");
    write(dir / "small.json", "{}");
    write(dir / "large.json", std::string(1001, ' '));
    // Asserted, because without the pipe the check below would see a missing file instead.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(read_data_file(dir / "small.json", 1000, &error), "{}");
    // The limit is inclusive: 1001 bytes pass at 1001 and fail at 1000.
    EXPECT_EQ(read_data_file(dir / "large.json", 1001, &error), std::string(1001, ' '));
    EXPECT_EQ(read_error(dir / "large.json"), "is larger than 1000 bytes");
    // Neither blocks nor reads without end.
    EXPECT_EQ(read_error(dir / "fifo.json"), "is not a regular file");
    EXPECT_EQ(read_error("/dev/zero"), "is not a regular file");
    EXPECT_EQ(read_error(dir.path()), "is a folder, not a file");
    EXPECT_EQ(read_error(dir / "absent.json"), "cannot be read");
}

TEST(DataFile, JsonTheGameWouldMisreadIsOneLine) {
    const std::string deep = std::string(25000, '[') + std::string(25000, ']');
    // Exactly as deep as allowed. It is accepted further down, while one more pair of brackets
    // around it is refused.
    const std::string at_limit =
        std::string(limits::kJsonDepth, '[') + std::string(limits::kJsonDepth, ']');
    // The doubled backslash puts the JSON escape \n in the key, and the message shows it escaped
    // again, so the error stays on one line. 1e400 is valid JSON but beyond a double, whose
    // largest value is about 1.8e308.
    const std::pair<std::string, std::string> cases[] = {
        {deep, "lists and objects nest deeper than 128 levels"},
        {"[" + at_limit + "]", "lists and objects nest deeper than 128 levels"},
        {R"({"a": 1, "b": {"c": 2, "c": 3}})", "the key \"c\" is given twice in one object"},
        {"{\"a\\n\": 1, \"a\\n\": 1}", "the key \"a\\n\" is given twice in one object"},
        {R"({"fixedStep": 1e400})", "the number 1e400 is out of range"},
        {R"([-1e999])", "the number -1e999 is out of range"},
        {"{",
         "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 2: "
         "syntax error while parsing object key - unexpected end of input; expected string "
         "literal"},
    };
    for (const auto& [text, message] : cases) {
        // Cut to 40 characters, since the first case is 50000 long.
        SCOPED_TRACE(text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(parse_data_json(text, &error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    auto doc = parse_data_json(at_limit, &error);
    ASSERT_TRUE(doc) << error;
    auto same = parse_data_json(R"({"a": [1, 2.5, "x", true, null, {"b": {}}], "c": -3})", &error);
    ASSERT_TRUE(same) << error;
    // Compared with the library's own parse: the added checks must not change a document they
    // accept.
    EXPECT_EQ(*same, nlohmann::json::parse(R"({"a": [1, 2.5, "x", true, null, {"b": {}}],
                                               "c": -3})"));
}

TEST(DataFile, AResourceLinkedOutOfTheDataFolderIsRefused) {
    TestDir dir("resource-links");
    write(dir / "outside" / "secret.png", "png");
    write(dir / "data" / "scenes" / "shared.png", "png");
    write(dir / "data" / "Resources" / "own.png", "png");
    // The target exists, so a refusal comes from where it lies and not from a broken link.
    fs::create_symlink(dir / "outside" / "secret.png", dir / "data" / "Resources" / "evil.png");
    // A relative link is resolved from its own folder, so this one leads to data/scenes. That is
    // outside Resources but inside the data folder, which is the boundary that counts.
    fs::create_symlink("../scenes/shared.png", dir / "data" / "Resources" / "shared.png");
    Log log;
    Resources resources(dir / "data" / "Resources", log);
    EXPECT_TRUE(resources.contains("own", ResourceKind::texture));
    EXPECT_TRUE(resources.contains("shared", ResourceKind::texture));
    EXPECT_FALSE(resources.contains("evil", ResourceKind::texture));
    ASSERT_EQ(resources.refused().size(), 1u);
    EXPECT_EQ(resources.refused()[0].file, "Resources/evil.png");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "Resources/evil.png: refused, a link to a file outside the data folder");
}

// A PNG's signature and IHDR chunk, or a JPEG's start and one frame header, of that size.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is given because the text begins with zero bytes, which would otherwise end it at
    // once. The first four bytes are the chunk's length, 13.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Highest byte first, as PNG stores numbers: 1920 is 0x780 and becomes 00 00 07 80.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    // The remaining fields and the checksum are left as zeros, so only the size in this header has
    // meaning.
    return s + std::string(17, '\0');
}
std::string jpeg_header(std::uint32_t w, std::uint32_t h) {
    std::string s = "\xff\xd8\xff\xe0";
    s += std::string("\0\x04\0\0", 4);  // an APP0 segment of two bytes
    s += "\xff\xc0";
    // The segment length, 17, then 8 bits per sample.
    s += std::string("\0\x11\x08", 3);
    // Height comes before width in a JPEG frame header, in two bytes each: 60000 is 0xEA60 and
    // becomes EA 60.
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xff);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xff);
    return s + std::string(12, '\0');
}

TEST(DataFile, APictureIsSizedFromItsHeaderBeforeDecoding) {
    TestDir dir("picture-header");
    struct Case {
        std::string name, bytes;
        std::string fault;  // empty: may be decoded
    };
    // Both limits are tried separately. 8192 x 2048 is exactly 16777216 and passes, 8193 x 1 is
    // tiny but too wide, and 8192 x 8192 fits on each side but has 67108864 pixels in all.
    const Case cases[] = {
        {"real.png", png_header(1920, 1080), ""},
        {"side.png", png_header(8192, 2048), ""},
        {"huge.png", png_header(30000, 30000),
         "claims 30000 x 30000 pixels, more than 8192 a side or 16777216 in all: not decoded"},
        {"wide.png", png_header(8193, 1),
         "claims 8193 x 1 pixels, more than 8192 a side or 16777216 in all: not decoded"},
        {"square.png", png_header(8192, 8192),
         "claims 8192 x 8192 pixels, more than 8192 a side or 16777216 in all: not decoded"},
        {"real.jpg", jpeg_header(640, 480), ""},
        {"huge.jpg", jpeg_header(60000, 60000),
         "claims 60000 x 60000 pixels, more than 8192 a side or 16777216 in all: not decoded"},
        {"short.png", "\x89PNG", "gives no size in a PNG or JPEG header: not decoded"},
        {"text.png", "not a picture at all", "gives no size in a PNG or JPEG header: not decoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir / c.name, c.bytes);
        auto fault = picture_size_fault(dir / c.name);
        EXPECT_EQ(fault.value_or(""), c.fault);
    }
    // Unequal sides, so swapping the height and width would be noticed.
    auto size = read_picture_size(dir / "real.jpg");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 640u);
    EXPECT_EQ(size->height, 480u);
}

}  // namespace
}  // namespace rt::test
