/*
 * Forwards links, the online check and file changes to the page; persist() is merely triggered
 * here, and no result of it comes back to the caller.
 */
#include "platform/backends/web/web_services.h"

#include <emscripten.h>

namespace rt {

namespace {

EM_JS(void, page_open, (const char* url), { EscapeWeb.open(UTF8ToString(url)); });
EM_JS(int, page_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, page_persist, (), { EscapeWeb.persist(); });

}  // namespace

void WebBrowser::open(const std::string& url) {
    page_open(url.c_str());
}

bool WebNetwork::reachable() const {
    return page_online() != 0;
}

void WebFilePersistence::changed() {
    page_persist();
}

}  // namespace rt
