#pragma once
// Bytes that a copy of the process hands back to the one that made it: numbers and texts one
// after the other, read back in the same order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

class WireOut {
public:
    void number(std::int64_t v);
    void text(std::string_view s);
    void maybe(const std::optional<std::string>& s);
    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// SolveError when the bytes end early.
class WireIn {
public:
    explicit WireIn(std::string_view bytes) : bytes_(bytes) {}
    std::int64_t number();
    std::string text();
    std::optional<std::string> maybe();
    bool done() const { return at_ == bytes_.size(); }

private:
    std::string_view take(std::size_t n);

    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace app
