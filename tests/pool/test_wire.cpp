/*
 * Checks the message format that WireOut writes and WireIn reads, mostly by damaging it. A message
 * carries no field names, so the reader must ask for values in exactly the order in which they
 * were written; message() and read_message() are the two halves of one such order and must change
 * together. Intact bytes must come back whole, while cut or garbled ones must end in a PoolError,
 * whose text error_text hands to the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/pool/wire.h"
#include "error_text.h"

namespace {

using pool::WireIn;
using pool::WireOut;
using pool_test::error_text;
using pool_test::holds;

const std::string kLong(100000, 'x');
// The explicit length keeps the zero byte: built from the literal alone, the string would stop
// after the "a".
const std::string kNul("a\0b", 3);

std::string message() {
    WireOut out;
    for (std::int64_t n :
         {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max()})
        out.number(n);
    for (const std::string& s : {std::string(), kNul, kLong}) out.text(s);
    out.maybe(std::nullopt);
    out.maybe("");
    out.maybe("key");
    out.texts({});
    out.texts({"Key1", kNul, ""});
    return out.take();
}

void read_message(WireIn& in) {
    EXPECT_EQ(in.number(), 0);
    EXPECT_EQ(in.number(), -1);
    EXPECT_EQ(in.number(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(in.number(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(in.text(), "");
    EXPECT_EQ(in.text(), kNul);
    EXPECT_EQ(in.text(), kLong);
    EXPECT_EQ(in.maybe(), std::nullopt);
    EXPECT_EQ(in.maybe(), std::optional<std::string>(""));
    EXPECT_EQ(in.maybe(), std::optional<std::string>("key"));
    EXPECT_EQ(in.texts(), std::vector<std::string>{});
    EXPECT_EQ(in.texts(), (std::vector<std::string>{"Key1", kNul, ""}));
}

TEST(Wire, ReadsBackWhatWasWritten) {
    std::string bytes = message();
    WireIn in(bytes);
    read_message(in);
    EXPECT_TRUE(in.done());
}

TEST(Wire, RefusesEveryCutOfAMessage) {
    const std::string bytes = message();
    // Cuts fall on each byte up to 200, which covers the numbers and the short texts ahead of the
    // long one, then on steps of 997 to get through the long text quickly.
    for (std::size_t size = 0; size < bytes.size(); size += size < 200 ? 1 : 997) {
        std::string error = error_text([&] {
            WireIn in(std::string_view(bytes).substr(0, size));
            read_message(in);
        });
        ASSERT_TRUE(holds(error, "ends early")) << size << ": " << error;
    }
}

std::string numbers(std::initializer_list<std::int64_t> ns) {
    WireOut out;
    for (std::int64_t n : ns) out.number(n);
    return out.take();
}

TEST(Wire, RefusesGarbledMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        // What is read: a text, a maybe() or texts().
        char read;
        const char* error;
    };
    // A number takes 8 bytes, and a text is its length followed by its bytes. So a count of 3 with
    // one empty text fills 16 bytes, and the second text's length is the 8 bytes missing at byte
    // 16. The largest length has to be refused too, though adding it to a position would overflow.
    const Case cases[] = {
        {"negative length", numbers({-3}), 't',
         "a message of 8 bytes holds a bad length -3 at byte 0"},
        {"length past the end", numbers({9}) + "short", 't',
         "a message of 13 bytes ends early: 9 more wanted at byte 8"},
        {"huge length", numbers({std::numeric_limits<std::int64_t>::max()}), 't', "ends early"},
        {"half a length", std::string(5, '\0'), 't',
         "a message of 5 bytes ends early: 8 more wanted at byte 0"},
        {"bad flag", numbers({2, 0}), 'm', "a message of 16 bytes holds a bad flag 2 at byte 0"},
        {"negative flag", numbers({-1}), 'm', "holds a bad flag -1"},
        {"negative count", numbers({-2}), 's',
         "a message of 8 bytes holds a bad count -2 at byte 0"},
        {"count past the end", numbers({3, 0}), 's', "ends early: 8 more wanted at byte 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = error_text([&] {
            WireIn in(c.bytes);
            if (c.read == 'm')
                in.maybe();
            else if (c.read == 's')
                in.texts();
            else
                in.text();
        });
        EXPECT_TRUE(holds(error, c.error)) << error;
    }
}

}  // namespace
