/*
 * Turns script text into numbered lines and lines into words. ScriptReader takes lines from a file
 * or from standard input, and tokenize splits one line at a time, with no state kept between
 * calls, so a quoted word cannot run on into the next line.
 */
#include "app/escape_run/script.h"

#include <unistd.h>

#include <cerrno>

namespace app {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

// On failure `out` may still hold the words read before the error. A blank or comment line
// succeeds with `out` empty.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string* error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        // In `tap #id # note` the first # has a letter after it and stays in the word #id, while
        // the second stands alone and ends the line.
        bool alone = i + 1 == line.size() || is_blank(line[i + 1]);
        if (line[i] == '#' && (out.empty() || alone)) break;
        Token t;
        t.begin = i;
        // Quoted and bare pieces that touch join into one word: a"b c"d gives `ab cd`. A pair of
        // quotes with nothing between still makes a word, with empty text.
        while (i < line.size() && !is_blank(line[i])) {
            if (line[i] != '"') {
                t.text += line[i++];
                continue;
            }
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] != '\\') {
                    t.text += line[i++];
                    continue;
                }
                // A backslash that ends the line leaves the quote open.
                if (i + 1 >= line.size()) {
                    i = line.size();
                    break;
                }
                char e = line[i + 1];
                if (e != '"' && e != '\\' && e != 'n') {
                    *error = std::string("unknown escape \\") + e + " in a quoted word";
                    return false;
                }
                t.text += e == 'n' ? '\n' : e;
                i += 2;
            }
            if (i >= line.size()) {
                *error = "a quote is not closed";
                return false;
            }
            ++i;
        }
        // One past the word's last character, so `"a b"` at the start spans 0 to 5 though its text
        // has three characters.
        t.end = i;
        out.push_back(std::move(t));
    }
    return true;
}

bool ScriptReader::open(const std::string& path, std::string* error) {
    from_stdin_ = path.empty();
    last_ = 0;
    if (from_stdin_) return true;
    file_.open(path, std::ios::binary);
    if (!file_) {
        *error = "cannot read the script " + path;
        return false;
    }
    return true;
}

bool ScriptReader::read_stdin_line(std::string& line) {
    // One byte at a time: nothing beyond this line leaves the pipe, so that a process fed a
    // script line by line, or one that reads on after escape-run, finds the rest there.
    line.clear();
    bool any = false;
    for (;;) {
        char c = 0;
        ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // A last line without a newline is still delivered; the call after it finds nothing and
        // returns false.
        if (n <= 0) return any;
        any = true;
        if (c == '\n') return true;
        line += c;
    }
}

bool ScriptReader::next(std::string& line, int& number) {
    bool ok = from_stdin_ ? read_stdin_line(line) : static_cast<bool>(std::getline(file_, line));
    if (!ok) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank and comment lines are counted too, so the number matches the line in the script.
    number = ++last_;
    return true;
}

void ScriptReader::close() {
    if (file_.is_open()) file_.close();
}

}  // namespace app
