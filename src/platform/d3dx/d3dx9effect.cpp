/*
 * Parses a small effect text format into named parameters and GLSL vertex shaders, keeps every
 * parameter's register values on the host, and sends them to the device at BeginPass and
 * CommitChanges. Calls must run Begin, BeginPass(0), any CommitChanges, EndPass and End in order,
 * and the begun_ and inPass_ flags reject calls made out of order. The shader bound for a pass is
 * chosen by the int value of the #select parameter, clamped to the shaders present. Loading from a
 * file reads the asset and hands the text to the same parser; each failure is printed to stderr
 * and also returned as a message.
 */
#include "platform/d3dx/d3dx9effect.h"

#include "platform/win/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

bool ReadAsset(LPCSTR winPath, std::string *out) {
    std::ifstream in(qm::ResolveAssetPath(winPath), std::ios::binary);
    // Fails only when the file cannot be opened; the whole file is read as bytes.
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

UINT RegistersOf(const ID3DXEffect::Parameter &p) {
    // For example, a float4x3 parameter with count 2 takes 6 registers, that is 24 floats. Int and
    // float parameters take one register per element.
    switch (p.kind) {
    case ID3DXEffect::Parameter::Float4x4:
        return 4 * p.count;
    case ID3DXEffect::Parameter::Float4x3:
        return 3 * p.count;
    default:
        return p.count;
    }
}

} // namespace

ID3DXEffect::ID3DXEffect(IDirect3DDevice9 *device, std::vector<Parameter> params,
                         std::vector<IDirect3DVertexShader9 *> shaders, std::string select)
    : device_(device), params_(std::move(params)), shaders_(std::move(shaders)),
      select_(std::move(select)) {
    // The effect keeps the device alive until its destructor releases it.
    device_->AddRef();
    for (Parameter &p : params_)
        p.regs.assign(size_t(RegistersOf(p)) * 4, 0.0f);
}

ID3DXEffect::~ID3DXEffect() {
    // The effect owns the shaders handed to it at creation.
    for (IDirect3DVertexShader9 *s : shaders_)
        s->Release();
    if (saved_) saved_->Release();
    device_->Release();
}

ID3DXEffect::Parameter *ID3DXEffect::Find(D3DXHANDLE h) {
    if (!h) return nullptr;
    // Matches by string contents, so any string equal to the name works as a handle. With
    // duplicate names, the first one wins.
    for (Parameter &p : params_)
        if (p.name == h) return &p;
    return nullptr;
}

D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE, LPCSTR pName) {
    Parameter *p = Find(pName);
    // The parent handle is ignored. The returned pointer is the stored name and stays valid while
    // the effect lives.
    return p ? p->name.c_str() : nullptr;
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE h, const D3DXMATRIX *m) {
    return SetMatrixArray(h, m, 1);
}

HRESULT ID3DXEffect::SetMatrixArray(D3DXHANDLE h, const D3DXMATRIX *m, UINT count) {
    Parameter *p = Find(h);
    if (!p || !m || (p->kind != Parameter::Float4x4 && p->kind != Parameter::Float4x3))
        return D3DERR_INVALIDCALL;
    UINT rows = p->kind == Parameter::Float4x4 ? 4 : 3;
    // Matrices beyond the declared count are ignored.
    count = std::min(count, p->count);
    // Registers hold the matrix's columns, so a shader transforms a row vector with dot
    // products against consecutive registers.
    for (UINT i = 0; i < count; ++i)
        for (UINT r = 0; r < rows; ++r)
            for (UINT c = 0; c < 4; ++c)
                p->regs[(size_t(i) * rows + r) * 4 + c] = m[i].m[c][r];
    return D3D_OK;
}

HRESULT ID3DXEffect::SetVector(D3DXHANDLE h, const D3DXVECTOR4 *v) {
    Parameter *p = Find(h);
    if (!p || !v) return D3DERR_INVALIDCALL;
    // Only the first register is written, whatever the kind; every parameter has at least one, so
    // all 16 bytes are copied.
    std::memcpy(p->regs.data(), &v->x, std::min<size_t>(16, p->regs.size() * 4));
    return D3D_OK;
}

HRESULT ID3DXEffect::SetInt(D3DXHANDLE h, INT n) {
    Parameter *p = Find(h);
    if (!p) return D3DERR_INVALIDCALL;
    p->intValue = n;
    // The int is kept for GetInt and shader selection, and it is also written as a float into x of
    // the first register.
    if (!p->regs.empty()) p->regs[0] = float(n);
    return D3D_OK;
}

HRESULT ID3DXEffect::GetInt(D3DXHANDLE h, INT *pn) {
    Parameter *p = Find(h);
    if (!p || !pn) return D3DERR_INVALIDCALL;
    *pn = p->intValue;
    return D3D_OK;
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE h, float f) {
    Parameter *p = Find(h);
    if (!p) return D3DERR_INVALIDCALL;
    // intValue takes the truncated float, so a float selector of 1.9 picks shader 1.
    p->intValue = INT(f);
    if (!p->regs.empty()) p->regs[0] = f;
    return D3D_OK;
}

void ID3DXEffect::Upload() {
    for (const Parameter &p : params_)
        if (p.reg >= 0)
            device_->SetVertexShaderConstantF(UINT(p.reg), p.regs.data(), RegistersOf(p));
}

HRESULT ID3DXEffect::Begin(UINT *pPasses, DWORD Flags) {
    if (begun_) return D3DERR_INVALIDCALL;
    begun_ = true;
    beginFlags_ = Flags;
    if (saved_) saved_->Release();
    saved_ = nullptr;
    // GetVertexShader gives the reference that End or the next Begin releases.
    if (!(Flags & D3DXFX_DONOTSAVESTATE)) device_->GetVertexShader(&saved_);
    // Always reports one pass.
    if (pPasses) *pPasses = 1;
    return D3D_OK;
}

HRESULT ID3DXEffect::BeginPass(UINT Pass) {
    if (!begun_ || inPass_ || Pass != 0 || shaders_.empty()) return D3DERR_INVALIDCALL;
    inPass_ = true;
    INT pick = 0;
    if (Parameter *s = Find(select_.c_str())) pick = s->intValue;
    // With no selector, or none found, shader 0 is used. A value of 5 with 3 shaders picks 2, and
    // -1 picks 0.
    pick = std::clamp<INT>(pick, 0, INT(shaders_.size()) - 1);
    device_->SetVertexShader(shaders_[size_t(pick)]);
    // Uploading after binding sends the latest host values for this pass.
    Upload();
    return D3D_OK;
}

HRESULT ID3DXEffect::CommitChanges() {
    if (!inPass_) return D3DERR_INVALIDCALL;
    Upload();
    return D3D_OK;
}

HRESULT ID3DXEffect::EndPass() {
    if (!inPass_) return D3DERR_INVALIDCALL;
    inPass_ = false;
    return D3D_OK;
}

HRESULT ID3DXEffect::End() {
    if (!begun_) return D3DERR_INVALIDCALL;
    // Clears both flags, so End also closes a pass that EndPass never closed.
    begun_ = inPass_ = false;
    if (!(beginFlags_ & D3DXFX_DONOTSAVESTATE)) {
        // Rebinds the saved shader, which may be null, then releases the reference taken in Begin.
        device_->SetVertexShader(saved_);
        if (saved_) saved_->Release();
        saved_ = nullptr;
    }
    return D3D_OK;
}

HRESULT D3DXCreateEffectFromText(IDirect3DDevice9 *pDevice, const std::string &text,
                                 const std::string &name, ID3DXEffect **ppEffect,
                                 std::string *error) {
    if (!pDevice || !ppEffect) return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    std::vector<ID3DXEffect::Parameter> params;
    std::string common, select;
    std::vector<std::string> bodies;
    std::string *block = nullptr;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string &what) {
        std::string msg = name + ":" + std::to_string(lineNo) + ": " + what;
        std::fprintf(stderr, "quillmoor: effect %s\n", msg.c_str());
        if (error) *error = msg;
        return E_FAIL;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Directives are recognised only at the start of a line. The fixed substr lengths skip the
        // directive word.
        if (line.rfind("#parameter", 0) == 0) {
            std::istringstream ls(line.substr(10));
            ID3DXEffect::Parameter p;
            std::string kind;
            if (!(ls >> p.name >> kind >> p.reg))
                return fail("a #parameter needs a name, kind and register");
            // COUNT is optional and defaults to 1.
            if (!(ls >> p.count)) p.count = 1;
            if (p.count == 0 || p.count > 256) return fail("bad parameter count");
            if (kind == "float4")
                p.kind = ID3DXEffect::Parameter::Float4;
            else if (kind == "float4x4")
                p.kind = ID3DXEffect::Parameter::Float4x4;
            else if (kind == "float4x3")
                p.kind = ID3DXEffect::Parameter::Float4x3;
            else if (kind == "int")
                p.kind = ID3DXEffect::Parameter::Int;
            else if (kind == "float")
                p.kind = ID3DXEffect::Parameter::Float;
            else
                return fail("unknown parameter kind \"" + kind + "\"");
            // Compared as a difference: a register number near INT_MAX must not overflow.
            if (p.reg < -1 || p.reg > 256 - int(RegistersOf(p)))
                return fail("register out of range");
            params.push_back(p);
        } else if (line.rfind("#select", 0) == 0) {
            std::istringstream ls(line.substr(7));
            // A later #select replaces an earlier one.
            if (!(ls >> select)) return fail("#select needs a parameter name");
        } else if (line.rfind("#common", 0) == 0) {
            // A repeated #common keeps appending to the same common text.
            block = &common;
        } else if (line.rfind("#shader", 0) == 0) {
            bodies.emplace_back();
            // block is repointed after emplace_back, so it always refers to the newest body.
            block = &bodies.back();
        } else if (block) {
            *block += line;
            *block += '\n';
        } else if (line.find_first_not_of(" \t\r") != std::string::npos &&
                   line.rfind("//", line.find_first_not_of(" \t\r")) !=
                       line.find_first_not_of(" \t\r")) {
            // Before the first block, only blank lines and // comments are allowed, with leading
            // whitespace skipped. Once a block has started, comments become part of its text.
            return fail("text outside any block");
        }
    }
    if (bodies.empty()) return fail("no #shader");
    if (!select.empty()) {
        bool found = false;
        for (const auto &p : params)
            found |= p.name == select;
        // The select name must be declared, but its kind is not checked.
        if (!found) return fail("#select names the unknown parameter \"" + select + "\"");
    }
    std::vector<IDirect3DVertexShader9 *> shaders;
    for (size_t i = 0; i < bodies.size(); ++i) {
        // The NUL-terminated GLSL text is passed as the shader code.
        std::string src = common + bodies[i];
        IDirect3DVertexShader9 *vs = nullptr;
        if (FAILED(
                pDevice->CreateVertexShader(reinterpret_cast<const DWORD *>(src.c_str()), &vs))) {
            // Shaders already built are released, so a failed compile leaks none.
            for (IDirect3DVertexShader9 *s : shaders)
                s->Release();
            lineNo = 0;
            return fail("shader " + std::to_string(i) + " does not compile");
        }
        shaders.push_back(vs);
    }
    *ppEffect = new ID3DXEffect(pDevice, std::move(params), std::move(shaders), select);
    return D3D_OK;
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile, const D3DXMACRO *,
                                  ID3DXInclude *, DWORD, ID3DXEffectPool *, ID3DXEffect **ppEffect,
                                  ID3DXBuffer **ppCompilationErrors) {
    if (ppCompilationErrors) *ppCompilationErrors = nullptr;
    // Out-pointers are cleared first, so callers see null after any failure.
    if (ppEffect) *ppEffect = nullptr;
    if (!pSrcFile || !pDevice || !ppEffect) return D3DERR_INVALIDCALL;
    std::string text, error;
    HRESULT hr;
    if (!ReadAsset(pSrcFile, &text)) {
        error = std::string(pSrcFile) + ": cannot open " + qm::ResolveAssetPath(pSrcFile);
        std::fprintf(stderr, "quillmoor: effect %s\n", error.c_str());
        hr = E_FAIL;
    } else {
        hr = D3DXCreateEffectFromText(pDevice, text, pSrcFile, ppEffect, &error);
    }
    if (FAILED(hr) && ppCompilationErrors) {
        // The error buffer holds the message together with its terminating NUL.
        D3DXCreateBuffer(DWORD(error.size() + 1), ppCompilationErrors);
        std::memcpy((*ppCompilationErrors)->GetBufferPointer(), error.c_str(), error.size() + 1);
    }
    return hr;
}

HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO *, ID3DXInclude *, DWORD,
                                    ID3DXBuffer **ppShader, ID3DXBuffer **ppErrorMsgs) {
    if (ppErrorMsgs) *ppErrorMsgs = nullptr;
    if (!ppShader || !pSrcFile) return D3DERR_INVALIDCALL;
    *ppShader = nullptr;
    std::string text;
    if (!ReadAsset(pSrcFile, &text)) {
        std::fprintf(stderr, "quillmoor: shader %s: cannot open %s\n", pSrcFile,
                     qm::ResolveAssetPath(pSrcFile).c_str());
        return E_FAIL;
    }
    // Nothing is assembled: the buffer is the file text plus a NUL.
    D3DXCreateBuffer(DWORD(text.size() + 1), ppShader);
    std::memcpy((*ppShader)->GetBufferPointer(), text.c_str(), text.size() + 1);
    return D3D_OK;
}
