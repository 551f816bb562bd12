/*
 * Judges a link by its scheme and its bytes alone, without parsing host or path.
 */
#include "platform/services.h"

#include <cctype>

namespace rt {

bool is_openable_url(const std::string& url) {
    auto lower_prefix = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!lower_prefix("http://") && !lower_prefix("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace rt
