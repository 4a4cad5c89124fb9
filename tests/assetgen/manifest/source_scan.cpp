/*
 * Finds the asset paths written in C and C++ source text. Lex turns the text into identifiers,
 * decoded string literals, numbers and one-character punctuation, each with its line, and drops
 * comments and character literals. ScanSource first records one-line string macros, then joins
 * each run of adjacent literals and macro names into one string and takes every "Data\" path out
 * of it. When that expression is followed by two numbers inside a LoadText call, their values
 * become the use's width and height, and a third number becomes its key.
 */
#include "source_scan.h"

#include <cctype>
#include <map>

namespace manifest {

namespace {

enum class Kind { Ident, String, Number, Punct };

struct Token {
    Kind kind;
    // For identifiers and numbers this is the spelling; for punctuation it is the single
    // character.
    std::string text; // decoded contents for strings
    int line;
};

// Decodes the escapes of a C string literal's body.
std::string Unescape(const std::string &body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        char c = body[++i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '0':
            out += '\0';
            break;
        default:
            out += c;
            break; // \\ \" \' and the rest stand for themselves
        }
    }
    return out;
}

std::vector<Token> Lex(const std::string &s) {
    std::vector<Token> toks;
    int line = 1;
    size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            // A comment left open runs to the end of the text; newlines inside it still count, so
            // later tokens keep their true line.
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/'))
                line += s[i++] == '\n';
            i += 2;
        } else if (c == '"' || c == '\'') {
            size_t j = i + 1;
            // A literal ends at its closing quote or at the end of the line; a backslash skips the
            // next character, so \" does not end it. Character literals are stepped over without a
            // token.
            while (j < n && s[j] != c && s[j] != '\n')
                j += s[j] == '\\' ? 2 : 1;
            if (c == '"')
                toks.push_back({Kind::String, Unescape(s.substr(i + 1, j - i - 1)), line});
            i = j + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            std::string id = s.substr(i, j - i);
            // An encoding prefix belongs to the literal that follows it (u8"...", L"...").
            if (j < n && s[j] == '"' && (id == "u8" || id == "L" || id == "u" || id == "U")) {
                i = j;
                continue;
            }
            toks.push_back({Kind::Ident, id, line});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            // Letters, dots and ' stay in the token, so 0xFFFF00FF or 1'000 is one Number token.
            while (j < n &&
                   (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == '\''))
                ++j;
            toks.push_back({Kind::Number, s.substr(i, j - i), line});
            i = j;
        } else {
            toks.push_back({Kind::Punct, std::string(1, c), line});
            ++i;
        }
    }
    return toks;
}

bool IsPunct(const std::vector<Token> &t, size_t i, char c) {
    // The bounds check lets callers look past the last token without testing the index first.
    return i < t.size() && t[i].kind == Kind::Punct && t[i].text[0] == c;
}

long long LongValue(const std::string &num) {
    try {
        // Base 0 reads 0x as hex and a leading 0 as octal; anything unparsable gives -1.
        return std::stoll(num, nullptr, 0);
    } catch (...) {
        return -1;
    }
}

int IntValue(const std::string &num) {
    try {
        return int(std::stol(num, nullptr, 0));
    } catch (...) {
        return -1;
    }
}

} // namespace

std::vector<AssetUse> ScanSource(const std::string &text, const std::string &name) {
    std::vector<Token> t = Lex(text);
    std::map<std::string, std::string> macros;
    std::vector<AssetUse> uses;
    // `#define NAME "..." "..."` on one line: a string macro.
    std::vector<bool> inDefine(t.size(), false);
    for (size_t i = 0; i + 3 < t.size(); ++i) {
        if (!IsPunct(t, i, '#') || t[i + 1].text != "define" || t[i + 2].kind != Kind::Ident)
            continue;
        size_t j = i + 3;
        std::string value;
        bool strings = false;
        while (j < t.size() && t[j].line == t[i].line && t[j].kind == Kind::String)
            value += t[j++].text, strings = true;
        // The definition is kept only if nothing but literals follows the name on that line.
        if (strings && (j == t.size() || t[j].line != t[i].line)) {
            macros[t[i + 2].text] = value;
            for (size_t k = i; k < j; ++k)
                inDefine[k] = true;
        }
    }
    auto isStringPart = [&](size_t i) {
        return i < t.size() && !inDefine[i] &&
               (t[i].kind == Kind::String || (t[i].kind == Kind::Ident && macros.count(t[i].text)));
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (!isStringPart(i)) continue;
        // One string expression: adjacent literals and string macros, joined.
        size_t j = i;
        std::string joined;
        while (isStringPart(j)) {
            joined += t[j].kind == Kind::String ? t[j].text : macros[t[j].text];
            ++j;
        }
        size_t first = i;
        // The outer loop carries on after the joined expression, so its parts are not scanned
        // again.
        i = j - 1;
        for (size_t at = joined.find("Data\\"); at != std::string::npos;
             at = joined.find("Data\\", at + 1)) {
            // A path may sit inside a command ("open Data\...mp3 alias bgm"): it ends at a space.
            if (at > 0 && !std::isspace(static_cast<unsigned char>(joined[at - 1])) &&
                joined[at - 1] != '"')
                continue;
            size_t end = at;
            while (end < joined.size() && !std::isspace(static_cast<unsigned char>(joined[end])))
                ++end;
            AssetUse u;
            u.path = joined.substr(at, end - at);
            u.where = name + ":" + std::to_string(t[first].line);
            // LoadText(&tex, "path", W, H, key): the size the texture is created at.
            if (IsPunct(t, j, ',') && j + 3 < t.size() && t[j + 1].kind == Kind::Number &&
                IsPunct(t, j + 2, ',') && t[j + 3].kind == Kind::Number) {
                size_t k = first;
                int depth = 0;
                // Walks back to the unmatched '(' that encloses the expression, counting nested
                // parentheses so inner calls are stepped over.
                while (k > 0) {
                    --k;
                    if (IsPunct(t, k, ')')) ++depth;
                    if (IsPunct(t, k, '(')) {
                        if (depth == 0) break;
                        --depth;
                    }
                }
                // Only LoadText gives a size: the same numbers after a call to Other leave width
                // and height at 0.
                if (k > 0 && IsPunct(t, k, '(') && t[k - 1].kind == Kind::Ident &&
                    t[k - 1].text == "LoadText") {
                    u.width = IntValue(t[j + 1].text);
                    u.height = IntValue(t[j + 3].text);
                    if (IsPunct(t, j + 4, ',') && j + 5 < t.size() && t[j + 5].kind == Kind::Number)
                        u.key = LongValue(t[j + 5].text);
                }
            }
            uses.push_back(u);
        }
    }
    return uses;
}

} // namespace manifest
