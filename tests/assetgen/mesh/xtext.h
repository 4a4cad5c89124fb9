// A deliberately small reader of text .x for the tests: it knows nothing of templates, only the
// grammar (objects with a type, an optional name, data and nested objects; ',' and ';' are
// separators), so the writer's output is checked by something it does not share code with.
#pragma once
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace xtext {

struct Object {
    std::string type, name;
    std::vector<double> numbers;      // every number of the object's own data, in order
    std::vector<std::string> strings; // quoted strings of its own data
    std::vector<std::string> refs;    // {Name} references
    std::vector<Object> children;

    const Object *Child(const std::string &t, size_t nth = 0) const {
        for (const Object &c : children)
            if (c.type == t && nth-- == 0) return &c;
        return nullptr;
    }
    size_t Count(const std::string &t) const {
        size_t n = 0;
        for (const Object &c : children)
            n += c.type == t;
        return n;
    }
};

class Parser {
  public:
    explicit Parser(std::string text) : s_(std::move(text)) {}

    // The top-level objects after the "xof 0303txt 0032" header.
    std::vector<Object> Parse() {
        if (s_.rfind("xof 0303txt 0032", 0) != 0) throw std::runtime_error("not a text .x file");
        p_ = 16;
        std::vector<Object> all;
        for (;;) {
            std::string t = Next();
            if (t.empty()) return all;
            all.push_back(ObjectAfter(t));
        }
    }

  private:
    std::string s_;
    size_t p_ = 0;

    std::string Next() {
        for (;;) {
            while (p_ < s_.size() &&
                   (std::isspace((unsigned char)s_[p_]) || s_[p_] == ',' || s_[p_] == ';'))
                ++p_;
            if (p_ + 1 < s_.size() && ((s_[p_] == '/' && s_[p_ + 1] == '/') || s_[p_] == '#')) {
                while (p_ < s_.size() && s_[p_] != '\n')
                    ++p_;
                continue;
            }
            break;
        }
        if (p_ >= s_.size()) return "";
        char c = s_[p_];
        if (c == '{' || c == '}') return std::string(1, s_[p_++]);
        if (c == '"') {
            size_t e = s_.find('"', p_ + 1);
            if (e == std::string::npos) throw std::runtime_error("unterminated string");
            std::string t = s_.substr(p_, e - p_ + 1);
            p_ = e + 1;
            return t;
        }
        size_t b = p_;
        while (p_ < s_.size() && !std::isspace((unsigned char)s_[p_]) && s_[p_] != ',' &&
               s_[p_] != ';' && s_[p_] != '{' && s_[p_] != '}')
            ++p_;
        return s_.substr(b, p_ - b);
    }

    static bool IsNumber(const std::string &t) {
        return !t.empty() && (std::isdigit((unsigned char)t[0]) || t[0] == '-' || t[0] == '.');
    }

    Object ObjectAfter(const std::string &type) {
        Object o;
        o.type = type;
        std::string t = Next();
        if (t != "{") {
            o.name = t;
            t = Next();
        }
        if (t != "{") throw std::runtime_error("expected '{' after " + type);
        for (;;) {
            t = Next();
            if (t.empty()) throw std::runtime_error("unclosed " + type);
            if (t == "}") return o;
            if (t == "{") { // a reference: {Name}
                o.refs.push_back(Next());
                if (Next() != "}") throw std::runtime_error("bad reference in " + type);
            } else if (t[0] == '"') {
                o.strings.push_back(t.substr(1, t.size() - 2));
            } else if (IsNumber(t)) {
                o.numbers.push_back(std::stod(t));
            } else {
                o.children.push_back(ObjectAfter(t));
            }
        }
    }
};

} // namespace xtext
