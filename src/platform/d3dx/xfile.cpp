/*
 * Parses text .x model files in two stages: a Lexer turns the text after the 16-byte header into
 * tokens, and a Parser builds a generic Node tree in which every object keeps its type, optional
 * name, flattened numbers and strings, child objects and references, with separators and templates
 * dropped. ReadFrame, ReadMesh, ReadMaterial and ReadAnimation then walk that tree with a Reader,
 * which consumes a node's data in order and checks each count against what remains. ParseX first
 * indexes named top-level materials and meshes so references resolve wherever they stand in the
 * file, then builds the File. Every structural fault travels as a ParseError to ParseX, which
 * turns it into a message and an empty result.
 */
#include "platform/d3dx/xfile.h"

#include "platform/win/files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace qm::x {
namespace {

// Deep nesting only comes from damaged files; the limit keeps recursion bounded.
constexpr int kMaxDepth = 64;

// Thrown from anywhere in lexing, parsing or reading and caught only in ParseX; `line` is the
// 1-based line the fault was found on, or the line where the object being read begins.
struct ParseError {
    int line;
    std::string what;
};

// Sep stands for both ',' and ';', which the parser discards; Guid carries no text because
// identifiers are only skipped.
enum class Tok { End, Name, Number, String, Open, Close, Sep, Guid };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    double number = 0;
    int line = 0;
};

class Lexer {
  public:
    // Keeps a reference to `s`, so the text must outlive the lexer; `start` lets lexing begin
    // after the file header.
    Lexer(const std::string &s, size_t start) : s_(s), p_(start) {}

    // Returns one token per call, and an End token on every call once the text is exhausted.
    // Strings have no escapes and end at the next quote; newlines inside them still advance the
    // line count so later errors name the right line.
    Token Next() {
        SkipSpace();
        Token t;
        t.line = line_;
        if (p_ >= s_.size()) return t;
        char c = s_[p_];
        if (c == '{') {
            ++p_;
            t.kind = Tok::Open;
        } else if (c == '}') {
            ++p_;
            t.kind = Tok::Close;
        } else if (c == ',' || c == ';') {
            ++p_;
            t.kind = Tok::Sep;
        } else if (c == '"') {
            size_t e = s_.find('"', p_ + 1);
            if (e == std::string::npos) throw ParseError{line_, "a string is not closed"};
            t.kind = Tok::String;
            t.text = s_.substr(p_ + 1, e - p_ - 1);
            for (char ch : t.text)
                if (ch == '\n') ++line_;
            p_ = e + 1;
        } else if (c == '<') {
            size_t e = s_.find('>', p_ + 1);
            if (e == std::string::npos) throw ParseError{line_, "a GUID is not closed"};
            t.kind = Tok::Guid;
            p_ = e + 1;
        } else if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            // A number is the longest run of digits, signs, dots and exponent letters, parsed as a
            // whole: "1.5e" or "1-2" leaves characters unparsed and fails rather than splitting
            // into two numbers.
            size_t b = p_;
            while (p_ < s_.size() && IsNumberChar(s_[p_]))
                ++p_;
            // std::from_chars rejects a leading '+', so it is stepped over here; "+2.5" parses as
            // 2.5.
            const char *first = s_.data() + b + (s_[b] == '+' ? 1 : 0);
            auto r = std::from_chars(first, s_.data() + p_, t.number);
            // Out-of-range values fail through ec, and isfinite keeps anything non-finite out of
            // the data.
            if (r.ec != std::errc() || r.ptr != s_.data() + p_ || !std::isfinite(t.number))
                throw ParseError{line_, "bad number \"" + s_.substr(b, p_ - b) + "\""};
            t.kind = Tok::Number;
        } else if (IsNameStart(c)) {
            size_t b = p_;
            while (p_ < s_.size() && IsNameChar(s_[p_]))
                ++p_;
            t.kind = Tok::Name;
            t.text = s_.substr(b, p_ - b);
        } else {
            throw ParseError{line_, std::string("unexpected character '") + c + "'"};
        }
        return t;
    }

  private:
    static bool IsNumberChar(char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    }
    // Names may carry bytes above 127: exporters write frame names in the author's own
    // language.
    static bool IsNameStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    // '-' is allowed inside a name but cannot start one, since a leading '-' begins a number.
    static bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-'; }

    // '#' and '//' comments run to the end of the line; the newline itself is left for the next
    // pass so the line count still sees it.
    void SkipSpace() {
        while (p_ < s_.size()) {
            char c = s_[p_];
            if (c == '\n') {
                ++line_;
                ++p_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++p_;
            } else if (c == '#' || (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '/')) {
                while (p_ < s_.size() && s_[p_] != '\n')
                    ++p_;
            } else {
                break;
            }
        }
    }

    const std::string &s_;
    size_t p_;
    int line_ = 1;
};

// One data object as read, before its type gives its data a meaning.
struct Item {
    bool isString = false;
    double number = 0;
    std::string text;
};

// Generic object: `data` holds every number and string of the object in file order, `refs` the
// names inside { } references (an empty string for a GUID-only reference), and `line` is where its
// type name stood.
struct Node {
    std::string type, name;
    int line = 0;
    std::vector<Item> data;
    std::vector<Node> children;
    std::vector<std::string> refs;
};

class Parser {
  public:
    // Reads the first token at once, so `cur_` always holds one token of look-ahead that the
    // methods inspect before consuming it with Advance.
    Parser(const std::string &s, size_t start) : lex_(s, start) { Advance(); }

    // Top-level objects only. Templates are dropped here, and objects of any type are kept,
    // leaving the readers to ignore types they do not know.
    std::vector<Node> ParseTop() {
        std::vector<Node> top;
        while (cur_.kind != Tok::End) {
            if (cur_.kind != Tok::Name)
                throw ParseError{cur_.line, "expected an object, found " + Describe(cur_)};
            if (cur_.text == "template") {
                SkipTemplate();
                continue;
            }
            top.push_back(ParseObject(0));
        }
        return top;
    }

  private:
    void Advance() { cur_ = lex_.Next(); }

    static std::string Describe(const Token &t) {
        switch (t.kind) {
        case Tok::End:
            return "the end of the file";
        case Tok::Name:
            return "\"" + t.text + "\"";
        case Tok::Number:
            return "a number";
        case Tok::String:
            return "a string";
        case Tok::Open:
            return "'{'";
        case Tok::Close:
            return "'}'";
        case Tok::Sep:
            return "a separator";
        case Tok::Guid:
            return "a GUID";
        }
        return "?";
    }

    // Skips from the template keyword to the brace that closes its first '{', counting nested
    // braces; a file that ends first is reported at the template's own line.
    void SkipTemplate() {
        int line = cur_.line;
        Advance(); // "template"
        int depth = 0;
        while (true) {
            if (cur_.kind == Tok::End) throw ParseError{line, "template is not closed"};
            if (cur_.kind == Tok::Open) ++depth;
            if (cur_.kind == Tok::Close && --depth == 0) {
                Advance();
                return;
            }
            Advance();
        }
    }

    // Expects `cur_` to be the type name. Depth counts from 0 at top level, so up to kMaxDepth + 1
    // levels nest before the file is refused, which bounds this recursion and ReadFrame's.
    Node ParseObject(int depth) {
        if (depth > kMaxDepth) throw ParseError{cur_.line, "objects nested too deeply"};
        Node n;
        n.type = cur_.text;
        n.line = cur_.line;
        Advance();
        // An object's name is optional: "Mesh {" and "Mesh body {" both parse.
        if (cur_.kind == Tok::Name) {
            n.name = cur_.text;
            Advance();
        }
        if (cur_.kind != Tok::Open)
            throw ParseError{cur_.line,
                             "expected '{' after " + n.type + ", found " + Describe(cur_)};
        Advance();
        // A GUID directly after the '{' identifies the object and is discarded.
        if (cur_.kind == Tok::Guid) Advance();
        while (true) {
            switch (cur_.kind) {
            case Tok::End:
                throw ParseError{cur_.line, n.type + " (line " + std::to_string(n.line) +
                                                ") is not closed before the end of the file"};
            case Tok::Close:
                Advance();
                return n;
            // Separators are dropped, so "1;2;,3;" and "1,2,3" give the same data; the readers
            // rely on counts, not punctuation.
            case Tok::Sep:
                Advance();
                break;
            case Tok::Number:
                n.data.push_back(Item{false, cur_.number, {}});
                Advance();
                break;
            case Tok::String:
                n.data.push_back(Item{true, 0, cur_.text});
                Advance();
                break;
            case Tok::Open: {
                // A reference: { Name } or { <guid> } or { Name <guid> }.
                Advance();
                // Only the name is kept; a reference holding just a GUID stores an empty string.
                std::string ref;
                if (cur_.kind == Tok::Name) {
                    ref = cur_.text;
                    Advance();
                }
                if (cur_.kind == Tok::Guid) Advance();
                if (cur_.kind != Tok::Close)
                    throw ParseError{cur_.line, "a reference is not closed"};
                Advance();
                n.refs.push_back(ref);
                break;
            }
            // Any other name opens a nested object, even of an unknown type, so its braces are
            // matched and its contents never leak into the parent's data.
            case Tok::Name:
                if (cur_.text == "template") {
                    SkipTemplate();
                    break;
                }
                n.children.push_back(ParseObject(depth + 1));
                break;
            case Tok::Guid:
                throw ParseError{cur_.line, "unexpected GUID inside " + n.type};
            }
        }
    }

    Lexer lex_;
    Token cur_;
};

// Reads a node's data in order, failing with the node's line when it runs out.
class Reader {
  public:
    // Holds a reference to the node and an index into its data; each call consumes items, so the
    // order of calls must follow the object's layout.
    explicit Reader(const Node &n) : n_(n) {}
    double Num() {
        if (i_ >= n_.data.size() || n_.data[i_].isString)
            throw ParseError{n_.line, n_.type + " holds fewer numbers than it announces"};
        return n_.data[i_++].number;
    }
    float F() { return float(Num()); }
    // Counts and indices must be whole and fit in uint32: 3.0 passes as 3, while -1 or 2.5 fail
    // with the node's line.
    uint32_t Count() {
        double v = Num();
        if (v < 0 || v != std::floor(v) || v > 4294967295.0)
            throw ParseError{n_.line, n_.type + " has a bad count or index"};
        return uint32_t(v);
    }
    // A count of items each made of `per` more numbers: larger than what is left means the
    // file is damaged (and would make us reserve absurd amounts).
    uint32_t CountOf(size_t per) {
        uint32_t c = Count();
        // Example: a Mesh announcing 1000 vertices with per 3 needs 3000 items still unread, or it
        // fails before any resize; per 0 skips the check.
        if (per > 0 && uint64_t(c) * per > Left())
            throw ParseError{n_.line, n_.type + " announces more data than it holds"};
        return c;
    }
    std::string Str() {
        if (i_ >= n_.data.size() || !n_.data[i_].isString)
            throw ParseError{n_.line, n_.type + " lacks its string"};
        return n_.data[i_++].text;
    }
    size_t Left() const { return n_.data.size() - i_; }
    // Sixteen numbers read row by row, m[0][0] to m[3][3], in the order the file lists them.
    D3DXMATRIX Matrix() {
        D3DXMATRIX m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m.m[r][c] = F();
        return m;
    }
    // Each number read in its own statement: the order in which a constructor's arguments
    // are evaluated is not fixed, and a reversed vector would go unnoticed.
    D3DXVECTOR3 Vec3() {
        float x = F();
        float y = F();
        float z = F();
        return D3DXVECTOR3(x, y, z);
    }
    D3DXVECTOR2 Vec2() {
        float u = F();
        float v = F();
        return D3DXVECTOR2(u, v);
    }
    // Braced initialisation evaluates its elements left to right, so the four reads arrive as r,
    // g, b, a.
    D3DCOLORVALUE Rgba() { return {F(), F(), F(), F()}; }
    // Three numbers with alpha fixed at 1, because the file gives specular and emissive colours no
    // alpha.
    D3DCOLORVALUE Rgb() { return {F(), F(), F(), 1.0f}; }
    const Node &node() const { return n_; }

  private:
    const Node &n_;
    size_t i_ = 0;
};

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Layout: diffuse RGBA, power, specular RGB, emissive RGB; numbers beyond these are ignored. With
// several texture children the last one wins, and both spellings of the type are accepted.
Material ReadMaterial(const Node &n) {
    Reader r(n);
    Material m;
    m.diffuse = r.Rgba();
    m.power = r.F();
    m.specular = r.Rgb();
    m.emissive = r.Rgb();
    for (const Node &c : n.children)
        if (c.type == "TextureFilename" || c.type == "TextureFileName") m.texture = Reader(c).Str();
    return m;
}

// Reads a face count, then each face as a vertex count followed by that many indices, each checked
// against `vertexCount`. Example: "2; 3; 0,1,2;, 3; 2,1,3;;" yields two triangles when vertexCount
// is 4, and fails when it is 3.
std::vector<std::vector<uint32_t>> ReadFaces(Reader &r, uint32_t vertexCount, const char *what) {
    uint32_t nf = r.CountOf(1);
    std::vector<std::vector<uint32_t>> faces(nf);
    for (auto &f : faces) {
        uint32_t k = r.CountOf(1);
        f.resize(k);
        for (uint32_t &v : f) {
            v = r.Count();
            if (v >= vertexCount)
                throw ParseError{r.node().line, std::string(what) + " names a missing vertex " +
                                                    std::to_string(v)};
        }
    }
    return faces;
}

using MaterialTable = std::map<std::string, Material>;

// Reads positions and faces from the mesh's own data, then its children in file order, skipping
// child types it does not know. Each child gets its own Reader, so one child's data can never be
// read as another's.
Mesh ReadMesh(const Node &n, const MaterialTable &named) {
    Reader r(n);
    Mesh m;
    m.name = n.name;
    m.line = n.line;
    uint32_t nv = r.CountOf(3);
    m.positions.resize(nv);
    for (auto &p : m.positions)
        p = r.Vec3();
    m.faces = ReadFaces(r, nv, "a face");
    for (const Node &c : n.children) {
        Reader cr(c);
        if (c.type == "MeshNormals") {
            uint32_t nn = cr.CountOf(3);
            m.normals.resize(nn);
            for (auto &v : m.normals)
                v = cr.Vec3();
            m.normalFaces = ReadFaces(cr, nn, "a normal face");
            // Normal faces must match the mesh faces one for one, so each polygon corner has both
            // a position index and a normal index.
            if (m.normalFaces.size() != m.faces.size())
                throw ParseError{c.line, "MeshNormals has a face count unlike the mesh's"};
            for (size_t i = 0; i < m.faces.size(); ++i)
                if (m.normalFaces[i].size() != m.faces[i].size())
                    throw ParseError{c.line, "MeshNormals has a face unlike the mesh's"};
        } else if (c.type == "MeshTextureCoords") {
            uint32_t nt = cr.CountOf(2);
            if (nt != nv)
                throw ParseError{c.line, "MeshTextureCoords count differs from the vertex count"};
            m.uvs.resize(nt);
            for (auto &t : m.uvs)
                t = cr.Vec2();
        } else if (c.type == "MeshVertexColors") {
            // Each entry is an index and four colour numbers, hence 5 per item. Vertices not
            // listed stay opaque white, and a later entry for the same vertex overwrites an
            // earlier one.
            uint32_t nc = cr.CountOf(5);
            m.colors.assign(nv, D3DCOLORVALUE{1, 1, 1, 1});
            for (uint32_t i = 0; i < nc; ++i) {
                uint32_t idx = cr.Count();
                D3DCOLORVALUE col = cr.Rgba();
                if (idx >= nv) throw ParseError{c.line, "MeshVertexColors names a missing vertex"};
                m.colors[idx] = col;
            }
        } else if (c.type == "MeshMaterialList") {
            // The material count is not checked against the remaining data because materials come
            // from child objects and references, not from numbers.
            uint32_t nm = cr.Count();
            uint32_t ni = cr.CountOf(1);
            std::vector<uint32_t> idx(ni);
            for (uint32_t &v : idx)
                v = cr.Count();
            // Inline Material children are added before referenced ones, whatever their order in
            // the file, so face indices count the inline materials first.
            for (const Node &mc : c.children)
                if (mc.type == "Material") m.materials.push_back(ReadMaterial(mc));
            for (const std::string &ref : c.refs) {
                auto it = named.find(ref);
                if (it == named.end())
                    throw ParseError{c.line,
                                     "MeshMaterialList names the missing material \"" + ref + "\""};
                m.materials.push_back(it->second);
            }
            if (m.materials.size() != nm)
                throw ParseError{c.line, "MeshMaterialList announces " + std::to_string(nm) +
                                             " materials but holds " +
                                             std::to_string(m.materials.size())};
            // A list of no materials and no indices is a mesh without materials.
            if (nm == 0 && ni == 0) continue;
            // Exporters may list fewer indices than faces: the last one holds for the rest.
            if (ni == 0 && !m.faces.empty())
                throw ParseError{c.line, "MeshMaterialList gives no face a material"};
            m.faceMaterials.resize(m.faces.size());
            for (size_t i = 0; i < m.faces.size(); ++i) {
                // Faces past the listed indices reuse the last one: with 5 faces and indices {0,
                // 1}, faces 2 to 4 take material 1.
                uint32_t v = i < ni ? idx[i] : idx[ni - 1];
                if (v >= nm) throw ParseError{c.line, "a face names a missing material"};
                m.faceMaterials[i] = v;
            }
        } else if (c.type == "XSkinMeshHeader") {
            // The header's three numbers are read only to check that they are valid counts; the
            // mesh records just that a header was present.
            cr.Count();
            cr.Count();
            cr.Count();
            m.hasSkinHeader = true;
        } else if (c.type == "SkinWeights") {
            SkinWeights s;
            s.bone = cr.Str();
            // Each entry contributes a vertex index and a weight, hence 2 per item; all indices
            // come first, then all weights, then the offset matrix.
            uint32_t k = cr.CountOf(2);
            s.vertices.resize(k);
            for (uint32_t &v : s.vertices) {
                v = cr.Count();
                if (v >= nv) throw ParseError{c.line, "SkinWeights names a missing vertex"};
            }
            s.weights.resize(k);
            for (float &w : s.weights)
                w = cr.F();
            s.offset = cr.Matrix();
            m.skins.push_back(std::move(s));
        }
    }
    return m;
}

// Builds a frame and its subtree recursively. `transformsBefore` on each mesh and child frame
// records how many FrameTransformMatrix objects preceded it, so TransformAfter can give it the
// transform in force at its place in the file.
Frame ReadFrame(const Node &n, const MaterialTable &named,
                const std::map<std::string, const Node *> &meshes) {
    Frame f;
    f.name = n.name;
    f.transform = Identity();
    for (const Node &c : n.children) {
        uint32_t before = uint32_t(f.transforms.size());
        if (c.type == "FrameTransformMatrix") {
            Reader r(c);
            // Each matrix overwrites `transform`, leaving the last one there, and is also appended
            // to the full list.
            f.transform = r.Matrix();
            f.transforms.push_back(f.transform);
        } else if (c.type == "Mesh") {
            f.meshes.push_back(ReadMesh(c, named));
            f.meshes.back().transformsBefore = before;
        } else if (c.type == "Frame") {
            f.children.push_back(ReadFrame(c, named, meshes));
            f.children.back().transformsBefore = before;
        }
    }
    // Meshes named by reference are read after the frame's own objects.
    for (const std::string &ref : n.refs) {
        auto it = meshes.find(ref);
        if (it == meshes.end()) continue;
        f.meshes.push_back(ReadMesh(*it->second, named));
        f.meshes.back().transformsBefore = uint32_t(f.transforms.size());
    }
    return f;
}

// The animated frame's name comes from the first reference, or else from the name of the first
// Frame child. Keys are read from every AnimationKey child in order.
Animation ReadAnimation(const Node &n) {
    Animation a;
    if (!n.refs.empty()) a.frame = n.refs.front();
    for (const Node &c : n.children) {
        if (c.type == "AnimationKey") {
            Reader r(c);
            uint32_t type = r.Count();
            // Each key holds at least a time and a value count, hence 2 per item.
            uint32_t nk = r.CountOf(2);
            for (uint32_t i = 0; i < nk; ++i) {
                uint32_t time = r.Count();
                uint32_t nvals = r.Count();
                auto need = [&](uint32_t want) {
                    if (nvals != want)
                        throw ParseError{c.line, "an AnimationKey value has " +
                                                     std::to_string(nvals) + " numbers, not " +
                                                     std::to_string(want)};
                };
                // The file stores w first, while the quaternion constructor takes x, y, z, w,
                // hence the reordered arguments.
                if (type == kRotationKey) {
                    need(4);
                    float w = r.F(), x = r.F(), y = r.F(), z = r.F();
                    a.rotation.push_back({time, D3DXQUATERNION(x, y, z, w)});
                } else if (type == kScaleKey || type == kPositionKey) {
                    need(3);
                    D3DXVECTOR3 v = r.Vec3();
                    (type == kScaleKey ? a.scale : a.position).push_back({time, v});
                } else if (type == kMatrixKey || type == 3) {
                    // Types 4 and 3 are both read as 16-number matrix keys.
                    need(16);
                    a.matrix.push_back({time, r.Matrix()});
                } else {
                    throw ParseError{c.line, "unknown AnimationKey type " + std::to_string(type)};
                }
            }
        } else if (c.type == "Frame" && a.frame.empty()) {
            a.frame = c.name;
        }
    }
    return a;
}

} // namespace

// Multiplies the first `count` matrices with each new one on the left: for count 2 the result is
// transforms[1] x transforms[0], and count 0 gives identity. A count beyond the list stops at its
// size.
D3DXMATRIX TransformAfter(const Frame &frame, uint32_t count) {
    D3DXMATRIX m = Identity();
    for (uint32_t i = 0; i < count && i < frame.transforms.size(); ++i)
        D3DXMatrixMultiply(&m, &frame.transforms[i], &m);
    return m;
}

// Accepts only the text format. Bytes 0-3 must be "xof ", 8-11 "txt " and 12-15 a float size of
// 0032 or 0064; bytes 4-7 are not checked, and the object text starts at byte 16. `out` is cleared
// first and again on failure, so it never holds a partial file.
bool ParseX(const std::string &bytes, const std::string &name, File *out, std::string *error) {
    *out = File{};
    auto fail = [&](int line, const std::string &what) {
        if (error) *error = name + ":" + std::to_string(line) + ": " + what;
        *out = File{};
        return false;
    };
    if (bytes.size() < 16 || bytes.compare(0, 4, "xof ") != 0)
        return fail(1, "not a .x file (no \"xof\" header)");
    std::string format = bytes.substr(8, 4);
    if (format == "bin " || format == "tzip" || format == "bzip")
        return fail(1, "binary and compressed .x files are not read; write it as text");
    if (format != "txt ") return fail(1, "unknown .x format \"" + format + "\"");
    std::string floatSize = bytes.substr(12, 4);
    if (floatSize != "0032" && floatSize != "0064")
        return fail(1, "unknown float size \"" + floatSize + "\"");
    try {
        Parser p(bytes, 16);
        std::vector<Node> top = p.ParseTop();
        MaterialTable named;
        // The pointers point into `top`, which stays unmodified while they are in use.
        std::map<std::string, const Node *> meshes;
        // First pass: only named top-level materials and meshes can be referenced, so they are
        // gathered before any frame is read; a later duplicate name replaces an earlier one.
        for (const Node &n : top) {
            if (n.type == "Material" && !n.name.empty()) named[n.name] = ReadMaterial(n);
            if (n.type == "Mesh" && !n.name.empty()) meshes[n.name] = &n;
        }
        for (const Node &n : top) {
            if (n.type == "Frame") {
                out->frames.push_back(ReadFrame(n, named, meshes));
            } else if (n.type == "Mesh") {
                Frame f;
                f.transform = Identity();
                f.meshes.push_back(ReadMesh(n, named));
                out->frames.push_back(std::move(f));
            } else if (n.type == "AnimTicksPerSecond") {
                Reader r(n);
                out->ticksPerSecond = r.Count();
            } else if (n.type == "AnimationSet") {
                AnimationSet set;
                set.name = n.name;
                for (const Node &c : n.children)
                    if (c.type == "Animation") set.animations.push_back(ReadAnimation(c));
                out->animationSets.push_back(std::move(set));
            }
        }
    } catch (const ParseError &e) {
        return fail(e.line, e.what);
    }
    return true;
}

// Maps the game's path onto the file system with ResolveAssetPath, reads the whole file into
// memory and parses it. Every failure, including a file that cannot be opened, is printed once on
// stderr and copied to *error when given.
bool LoadX(const char *winPath, File *out, std::string *error) {
    std::string path = ResolveAssetPath(winPath ? winPath : "");
    std::ifstream in(path, std::ios::binary);
    std::string err;
    bool ok = false;
    if (!in) {
        err = std::string(winPath ? winPath : "(null)") + ": cannot open " + path;
        *out = File{};
    } else {
        std::ostringstream ss;
        ss << in.rdbuf();
        ok = ParseX(ss.str(), winPath, out, &err);
    }
    if (!ok) {
        std::fprintf(stderr, "quillmoor: .x file %s\n", err.c_str());
        if (error) *error = err;
    }
    return ok;
}

} // namespace qm::x
