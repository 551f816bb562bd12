/*
 * Tests escape-run's tokenizer and script reader against plain second implementations kept here.
 * script splits the input with lines_of, gives each line to line, which compares app::tokenize
 * with reference, and then has reader compare ScriptReader's output with the same list of lines. A
 * difference throws Broken through check.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/escape_run/script.h"
#include "app/escape_run/values.h"
#include "fuzz/entries.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

void check(bool holds, const std::string& what) {
    if (!holds) throw Broken(what);
}

// A newline is not a blank here; lines_of has already split on it.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The word rules as script.h states them, written out plainly; nullopt where a line is refused.
std::optional<std::vector<app::Token>> reference(std::string_view line) {
    std::vector<app::Token> out;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i == line.size()) return out;
        // A # starts a comment as the first character of a line's first word, or later when it
        // stands alone: "tap #key" has two words, "tap # key" has one.
        bool alone = i + 1 == line.size() || blank(line[i + 1]);
        if (line[i] == '#' && (out.empty() || alone)) return out;
        app::Token t;
        t.begin = i;
        bool in_quotes = false;
        // Quotes may open and close within a word, so a"b c"d is one token with the text ab cd,
        // quoted, from 0 to 7.
        while (i < line.size() && (in_quotes || !blank(line[i]))) {
            char c = line[i++];
            if (c == '"') {
                in_quotes = !in_quotes;
                t.quoted = true;
            } else if (c == '\\' && in_quotes) {
                // Escapes count only inside quotes, where a backslash must be followed by a quote,
                // a backslash or n; elsewhere it is an ordinary character.
                if (i == line.size()) return std::nullopt;
                char e = line[i++];
                if (e != '"' && e != '\\' && e != 'n') return std::nullopt;
                t.text += e == 'n' ? '\n' : e;
            } else {
                t.text += c;
            }
        }
        if (in_quotes) return std::nullopt;
        t.end = i;
        out.push_back(std::move(t));
    }
}

std::string describe(const std::vector<app::Token>& tokens) {
    std::string out;
    for (auto& t : tokens)
        out += "[" + app::quoted(t.text) + (t.quoted ? " quoted " : " ") + std::to_string(t.begin) +
               "-" + std::to_string(t.end) + "]";
    return out;
}

void line(std::string_view text) {
    std::vector<app::Token> tokens;
    std::string error;
    bool ok = app::tokenize(text, tokens, &error);
    auto want = reference(text);
    const std::string shown = app::quoted(std::string(text));
    // Both directions fail: a line taken that the rules refuse, and a line refused that they take.
    check(ok == want.has_value(), shown + (ok ? " is taken" : " is refused: " + error));
    if (!ok) {
        check(!error.empty(), shown + " is refused without a reason");
        return;
    }
    // The sizes are compared first, so the loop does not index past the end of the shorter list.
    bool same = tokens.size() == want->size();
    for (std::size_t i = 0; same && i < tokens.size(); ++i) {
        const auto &a = tokens[i], &b = (*want)[i];
        same = a.text == b.text && a.quoted == b.quoted && a.begin == b.begin && a.end == b.end;
    }
    check(same, shown + " reads as " + describe(tokens) + ", not " + describe(*want));

    // A word as escape-run prints it reads back as itself.
    std::string again = "x";
    // The leading x keeps a first word that begins with # from opening the line and being read as
    // a comment. It also shifts the words read back by one, hence the size + 1 and the index i + 1
    // below.
    for (auto& t : tokens) again += " " + app::word(t.text);
    std::vector<app::Token> back;
    check(app::tokenize(again, back, &error) && back.size() == tokens.size() + 1,
          "printed words " + app::quoted(again) + " do not read back");
    for (std::size_t i = 0; i < tokens.size(); ++i)
        check(back[i + 1].text == tokens[i].text, "the word " + app::quoted(tokens[i].text) +
                                                      " prints as " + app::word(tokens[i].text));
}

// A final newline adds no empty line, and one carriage return is cut from each line's end:
// "a\r\nb\n" gives a and b, "\n\n" gives two empty lines.
std::vector<std::string> lines_of(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string l(bytes.substr(start, end - start));
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(std::move(l));
        start = end + 1;
    }
    return out;
}

void reader(std::string_view bytes, const std::vector<std::string>& lines) {
    const fs::path file = fs::path(scratch_root()) / "fuzz.run";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the reader opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    app::ScriptReader r;
    std::string error;
    check(r.open(file.string(), &error), "the script does not open: " + error);
    std::string l;
    int number = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        check(r.next(l, number), "the reader stops before line " + std::to_string(i + 1));
        // Numbers start at 1 and count blank and comment lines too, since lines_of keeps them.
        check(number == static_cast<int>(i + 1),
              "line " + std::to_string(i + 1) + " comes numbered " + std::to_string(number));
        check(l == lines[i], "line " + std::to_string(i + 1) + " reads as " + app::quoted(l));
    }
    check(!r.next(l, number), "the reader gives a line past the end");
}

}  // namespace

void script(std::string_view bytes) {
    std::vector<std::string> lines = lines_of(bytes);
    for (const auto& l : lines) line(l);
    reader(bytes, lines);
}

}  // namespace fuzz
