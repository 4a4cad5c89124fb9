// The fixed-function pipeline as GLSL: a key of the states that change the program's code,
// and the source generated for it. Values that only change numbers (matrices, colours, fog
// density) are uniforms and do not split programs.
#pragma once
#include "platform/d3d9/d3d9types.h"

#include <cstdint>
#include <string>

namespace qm::d3d {

constexpr int kMaxGLLights = 4;
constexpr int kGLStages = 2;
// Materials one batch may hold: lit draws that differ only in their material share a GL
// draw, each vertex naming its entry of the batch's table.
constexpr int kBatchMaterials = 32;
// Stage 0 pictures one batch may hold: lit draws that differ only in stage 0's texture,
// sampling or coordinate source (the skin, the eyes, the metal pass) share a GL draw too.
constexpr int kBatchPictures = 4;

// Plain bytes, zero-filled before use, compared and hashed as memory.
struct ProgramKey {
    // blended: some draw of the batch blends world matrices (else each has one world)
    uint8_t rhw, blended, lighting, numLights;
    uint8_t diffuseSrc, ambientSrc, specularSrc, emissiveSrc;   // effective D3DMCS_*
    uint8_t normalize, specularEnable, localViewer, fogMode;    // fogMode: D3DFOG_*, 0 = off
    uint8_t fogPerPixel, rangeFog, alphaFunc, hasSpecularColor; // alphaFunc 0 = no test
    uint8_t points, soloPicture, pictures; // pictures: stage 0 pictures in the batch
    uint8_t indicesAsColor;                // a shader reads colour-typed blend indices
    struct Stage {
        uint8_t colorOp, colorArg0, colorArg1, colorArg2;
        uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
        uint8_t resultTemp, texIndex, texGen, ttff; // texGen: TCI mode >> 16
        uint8_t projected, hasTexture, pad0, pad1;
    } stage[kGLStages];
    // The pictures after the first (the first is stage[0]'s); each vertex names its own.
    struct Picture {
        uint8_t hasTexture, texGen, ttff, texIndex;
    } picture[kBatchPictures - 1];
    uint32_t vertexShaderId; // 0: generated fixed-function vertex stage
};

std::string FixedVertexSource(const ProgramKey &key);
std::string FragmentSource(const ProgramKey &key);
// The game's GLSL vertex shader wrapped in the prelude and epilogue of the d3d9.h contract;
// its inputs are fetched from the vertex store like the fixed programs' are.
std::string CustomVertexSource(const std::string &userSource, bool indicesAsColor);

} // namespace qm::d3d
