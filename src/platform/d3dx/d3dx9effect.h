// The subset of the extension library's effects that the skinned mesh uses, over our own
// effect file format: GLSL vertex shaders (in the device's dialect, see d3d9.h) with named
// parameters bound to constant registers.
//
// Effect file lines:
//   // ...                               a comment
//   #parameter NAME KIND REGISTER [COUNT] KIND: float4 (1 register), float4x4 (4, transposed),
//                                         float4x3 (3 per matrix, transposed: the upper 4x3),
//                                         int or float (x of one register); REGISTER -1
//                                         keeps the value on the host only
//   #select NAME                          an int parameter picks the shader (clamped)
//   #common                               GLSL put in front of every shader
//   #shader                               starts the next shader (numbered from 0)
// Everything else belongs to the block (#common or #shader) it follows.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"

#include <memory>
#include <string>
#include <vector>

using D3DXHANDLE = LPCSTR; // parameters are named by their names

constexpr DWORD D3DXFX_DONOTSAVESTATE = 1u << 0;
constexpr DWORD D3DXFX_DONOTSAVESHADERSTATE = 1u << 1;
constexpr DWORD D3DXFX_DONOTSAVESAMPLERSTATE = 1u << 2;

struct D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
};
class ID3DXInclude;    // includes are not supported; always passed null
class ID3DXEffectPool; // pools are not supported; always passed null

class ID3DXEffect : public qm::RefCounted<IUnknown> {
  public:
    HRESULT SetMatrix(D3DXHANDLE h, const D3DXMATRIX *pMatrix);
    HRESULT SetMatrixArray(D3DXHANDLE h, const D3DXMATRIX *pMatrix, UINT Count);
    HRESULT SetVector(D3DXHANDLE h, const D3DXVECTOR4 *pVector);
    HRESULT SetInt(D3DXHANDLE h, INT n);
    HRESULT SetFloat(D3DXHANDLE h, float f);
    HRESULT GetInt(D3DXHANDLE h, INT *pn);
    // The handle of a parameter (its name as the file spells it), or null when unknown.
    D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, LPCSTR pName);

    // One pass: it binds the selected shader and uploads every parameter.
    HRESULT Begin(UINT *pPasses, DWORD Flags);
    HRESULT BeginPass(UINT Pass);
    HRESULT CommitChanges();
    HRESULT EndPass();
    // Restores the vertex shader bound before Begin unless D3DXFX_DONOTSAVESTATE was given.
    HRESULT End();
    HRESULT OnLostDevice() { return D3D_OK; }
    HRESULT OnResetDevice() { return D3D_OK; }

    // --- for this library's own code -------------------------------------------------------
    struct Parameter {
        std::string name;
        enum Kind { Float4, Float4x4, Float4x3, Int, Float } kind = Float4;
        int reg = -1;
        UINT count = 1;
        std::vector<float> regs; // the register values as uploaded
        INT intValue = 0;
    };
    ID3DXEffect(IDirect3DDevice9 *device, std::vector<Parameter> params,
                std::vector<IDirect3DVertexShader9 *> shaders, std::string select);
    UINT ShaderCount() const { return UINT(shaders_.size()); }
    IDirect3DVertexShader9 *Shader(UINT i) const {
        return i < shaders_.size() ? shaders_[i] : nullptr;
    }

  protected:
    ~ID3DXEffect() override;

  private:
    Parameter *Find(D3DXHANDLE h);
    void Upload();

    IDirect3DDevice9 *device_;
    std::vector<Parameter> params_;
    std::vector<IDirect3DVertexShader9 *> shaders_;
    std::string select_;
    bool begun_ = false, inPass_ = false;
    DWORD beginFlags_ = 0;
    IDirect3DVertexShader9 *saved_ = nullptr;
};
using LPD3DXEFFECT = ID3DXEffect *;

// Reads and compiles an effect file (an asset path). Failures return E_FAIL and are reported
// on stderr with the file and line; *ppCompilationErrors (when given) receives the message.
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile,
                                  const D3DXMACRO *pDefines, ID3DXInclude *pInclude, DWORD Flags,
                                  ID3DXEffectPool *pPool, ID3DXEffect **ppEffect,
                                  ID3DXBuffer **ppCompilationErrors);
// Parses effect text already in memory; `name` is used in messages.
HRESULT D3DXCreateEffectFromText(IDirect3DDevice9 *pDevice, const std::string &text,
                                 const std::string &name, ID3DXEffect **ppEffect,
                                 std::string *error);

// Shader "assembly" on this platform: the file is GLSL source, and the buffer holds it with
// its terminating NUL, ready for CreateVertexShader.
HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO *pDefines,
                                    ID3DXInclude *pInclude, DWORD Flags, ID3DXBuffer **ppShader,
                                    ID3DXBuffer **ppErrorMsgs);
