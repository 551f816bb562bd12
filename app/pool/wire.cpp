/*
 * Turns numbers and strings into one flat run of bytes and back. Both sides build on number(),
 * eight raw bytes in the machine's own order, which also carries lengths, counts and flags. No
 * types are written, so the reader must make the same calls in the same order as the writer.
 * WireIn only views its bytes, which must outlive it.
 */
#include "app/pool/wire.h"

#include <cstring>

#include "app/pool/pool_error.h"

namespace pool {

void WireOut::number(std::int64_t v) {
    char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    bytes_.append(raw, sizeof raw);
}

void WireOut::text(std::string_view s) {
    number(static_cast<std::int64_t>(s.size()));
    bytes_.append(s);
}

void WireOut::maybe(const std::optional<std::string>& s) {
    number(s ? 1 : 0);
    if (s) text(*s);
}

void WireOut::texts(const std::vector<std::string>& list) {
    number(static_cast<std::int64_t>(list.size()));
    for (const std::string& s : list) text(s);
}

void WireIn::refuse(const std::string& what, std::size_t at) const {
    throw PoolError("a message of " + std::to_string(bytes_.size()) + " bytes " + what +
                    " at byte " + std::to_string(at));
}

std::string_view WireIn::take(std::size_t n) {
    // `at_` never passes the size, so this subtraction can't wrap, while `at_ + n` could for a
    // huge length.
    if (n > bytes_.size() - at_) refuse("ends early: " + std::to_string(n) + " more wanted", at_);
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
    // number() has already moved past the length; stepping back its eight bytes names where it
    // starts.
    if (n < 0) refuse("holds a bad length " + std::to_string(n), at_ - sizeof n);
    return std::string(take(static_cast<std::size_t>(n)));
}

std::optional<std::string> WireIn::maybe() {
    std::int64_t flag = number();
    if (flag != 0 && flag != 1)
        refuse("holds a bad flag " + std::to_string(flag), at_ - sizeof flag);
    if (flag == 0) return std::nullopt;
    return text();
}

std::vector<std::string> WireIn::texts() {
    std::int64_t n = number();
    if (n < 0) refuse("holds a bad count " + std::to_string(n), at_ - sizeof n);
    std::vector<std::string> list;
    // Nothing is reserved from the count, so one too large for the message ends in a PoolError at
    // the first missing text.
    for (std::int64_t i = 0; i < n; ++i) list.push_back(text());
    return list;
}

}  // namespace pool
