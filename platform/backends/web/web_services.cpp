/*
 * Forwards links, the online check and the saving of files to the page's script, and reads back
 * why a save failed.
 */
#include "platform/backends/web/web_services.h"

#include <emscripten.h>

namespace rt {

namespace {

EM_JS(void, page_open, (const char* url), { EscapeWeb.open(UTF8ToString(url)); });
EM_JS(int, page_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, page_persist, (), { EscapeWeb.persist(); });
EM_JS(int, page_save_serial, (), { return EscapeWeb.saveSerial(); });
EM_JS(void, page_save_failure, (char* out, int size),
      { stringToUTF8(EscapeWeb.saveFailure(), out, size); });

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

std::string WebFilePersistence::failure() const {
    int serial = page_save_serial();
    // Both counts start at 0 here, so the text stays empty until the page's count first moves.
    if (serial != serial_) {
        serial_ = serial;
        char words[256];
        // Longer text is cut to fit the buffer, its closing null included.
        page_save_failure(words, sizeof words);
        failure_ = words;
    }
    return failure_;
}

}  // namespace rt
