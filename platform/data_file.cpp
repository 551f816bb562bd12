#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/data_limits.h"
#include "platform/text_escape.h"

namespace rt {

namespace {

using Json = nlohmann::json;

// nlohmann's own document builder, with the two refusals it lacks: a key given twice (it keeps
// the later silently) and nesting without end (the document's users walk it recursively).
class Builder final : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(Json::value_t::object); }
    bool start_array(std::size_t) override { return open(Json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        auto [it, fresh] = stack_.back()->get_ref<Json::object_t&>().try_emplace(k);
        if (!fresh) {
            error = "the key \"" + escape_control(k) + "\" is given twice in one object";
            return false;
        }
        slot_ = &it->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        // 406: a number past what a double holds, which the game would read as infinite.
        error = e.id == 406 ? "the number " + escape_control(token) + " is out of range"
                            : "not valid JSON: " + escape_control(e.what());
        return false;
    }

private:
    // Where the next value goes: the root, the end of the open list, or the key just read.
    Json* place() {
        if (stack_.empty()) return &root;
        Json& top = *stack_.back();
        if (top.is_array()) return &top.get_ref<Json::array_t&>().emplace_back();
        return slot_;
    }
    bool put(Json v) {
        *place() = std::move(v);
        return true;
    }
    bool open(Json::value_t type) {
        if (stack_.size() >= limits::kJsonDepth) {
            error = "lists and objects nest deeper than " + std::to_string(limits::kJsonDepth) +
                    " levels";
            return false;
        }
        Json* at = place();
        *at = Json(type);
        stack_.push_back(at);
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // The open lists and objects; a parent is not added to while a child is open, so the
    // pointers hold.
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
};

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> read_data_file(const std::filesystem::path& path,
                                          std::uintmax_t max_bytes, std::string* error) {
    auto fail = [&](std::string what) -> std::optional<std::string> {
        if (error) *error = std::move(what);
        return std::nullopt;
    };
    // Not blocking: opening a FIFO for reading would wait for a writer.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return fail("cannot be read");
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail("cannot be read");
    if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    auto too_large = [&] { return fail("is larger than " + std::to_string(max_bytes) + " bytes"); };
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return too_large();
    // One byte past the size tells a file that grew meanwhile; it is still read no further
    // than the limit.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        ssize_t n = ::read(f.fd, text.data() + got, text.size() - got);
        if (n < 0) return fail("cannot be read");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > max_bytes) return too_large();
        if (got == text.size())
            text.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(max_bytes + 1, 2 * got)));
    }
    text.resize(got);
    return text;
}

std::optional<Json> parse_data_json(std::string_view text, std::string* error) {
    Builder b;
    if (!Json::sax_parse(text, &b)) {
        if (error) *error = b.error;
        return std::nullopt;
    }
    return std::move(b.root);
}

bool resolves_inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    auto r = std::filesystem::canonical(root, ec);
    if (ec) return false;
    auto f = std::filesystem::canonical(file, ec);
    if (ec) return false;
    auto rel = f.lexically_relative(r);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace rt
