/*
 * Packs numbers and texts into one byte string and unpacks them again: a number is its eight raw
 * bytes in the machine's own order, a text its length and then its bytes.
 */
#include "app/escape_solve/wire.h"

#include <cstring>

#include "app/escape_solve/play.h"

namespace app {

void WireOut::number(std::int64_t v) {
    char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    bytes_.append(raw, sizeof raw);
}

void WireOut::text(std::string_view s) {
    number(static_cast<std::int64_t>(s.size()));
    bytes_.append(s);
}

// The leading 1 or 0 keeps an empty text apart from no text at all.
void WireOut::maybe(const std::optional<std::string>& s) {
    number(s ? 1 : 0);
    if (s) text(*s);
}

std::string_view WireIn::take(std::size_t n) {
    // `at_` never passes the end, so the subtraction cannot wrap, however large `n` is.
    if (n > bytes_.size() - at_) throw SolveError("a copy of the game handed back too few bytes");
    std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
}

std::int64_t WireIn::number() {
    std::int64_t v;
    std::memcpy(&v, take(sizeof v).data(), sizeof v);
    return v;
}

std::string WireIn::text() {
    std::int64_t n = number();
    if (n < 0) throw SolveError("a copy of the game handed back a bad length");
    return std::string(take(static_cast<std::size_t>(n)));
}

std::optional<std::string> WireIn::maybe() {
    if (number() == 0) return std::nullopt;
    return text();
}

}  // namespace app
