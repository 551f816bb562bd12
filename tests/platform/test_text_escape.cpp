// Text made fit for a one-line message.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/text_escape.h"

namespace rt {
namespace {

// Control bytes become a backslash form, by letter for newline, return and tab, by two hex digits
// otherwise. Backslash, quote and bytes from 0x80 up pass unchanged, even a lone 0xff that is no
// valid UTF-8.
TEST(TextEscape, ControlCharactersAndDelAreEscapedTheRestKept) {
    // The explicit length 7 keeps the embedded null, where a bare literal would stop.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain /Root/Key: Button.onClick[0]", "plain /Root/Key: Button.onClick[0]"},
        {"two\nlines", "two\\nlines"},
        {"cr\r tab\t", "cr\\r tab\\t"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x01\x1b\x1f\x7f", "\\x01\\x1b\\x1f\\x7f"},
        {"back\\slash \"quote\"", "back\\slash \"quote\""},
        {"\xc3\xbcn\xc3\xaf \xf0\x9f\x94\x91 \xff", "\xc3\xbcn\xc3\xaf \xf0\x9f\x94\x91 \xff"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escape_control(text), shown) << shown;
}

}  // namespace
}  // namespace rt
