#pragma once
// Bytes that go through the pool's pipes: numbers and texts one after the other, read back in the
// same order by a process of the same build on the same machine.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pool {

class WireOut {
public:
    void number(std::int64_t v);
    void text(std::string_view s);
    void maybe(const std::optional<std::string>& s);
    // A count, then each text.
    void texts(const std::vector<std::string>& list);
    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// PoolError, naming the byte it stopped at, when the bytes end early or do not read as what was
// asked for (a negative length, a flag of maybe() other than 0 or 1).
class WireIn {
public:
    explicit WireIn(std::string_view bytes) : bytes_(bytes) {}
    std::int64_t number();
    std::string text();
    std::optional<std::string> maybe();
    std::vector<std::string> texts();
    bool done() const { return at_ == bytes_.size(); }

private:
    std::string_view take(std::size_t n);
    [[noreturn]] void refuse(const std::string& what, std::size_t at) const;

    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace pool
