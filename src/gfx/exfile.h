// Meshes without textures of their own (nearly every mesh of the game): the caller binds a
// texture and the mesh draws subset by subset with its materials. Also the shared mouse,
// eye, metal and boss textures.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"

struct EXFILE {
    ID3DXMesh *lpMesh = nullptr; // null when empty
    DWORD NumMaterials = 0;
    D3DMATERIAL9 *pMaterials = nullptr; // ambient overwritten by diffuse
};

extern IDirect3DTexture9 *ETex1;       // ordinary mice, their attachments, cannon shells
extern IDirect3DTexture9 *ETexMs;      // the missile mouse
extern IDirect3DTexture9 *EyeTex;      // eyes of every mouse and of the first boss
extern IDirect3DTexture9 *MetalTex[3]; // bronze, silver, gold ramps
extern IDirect3DTexture9 *BossTex;     // the current stage's boss

// A file that fails to load leaves the record empty, so drawing and releasing do nothing.
void LoadMeshE(EXFILE *XFile, const char *FName);
void ReleaseMeshE(EXFILE *XFile);
// TexNo: 0 ETex1; 5-7 a metal ramp with the metal pass; 8 BossTex; 9 ETexMs; 10 EyeTex;
// anything else keeps the caller's texture.
void DrawMeshE(EXFILE *XFile, short TexNo);
void DrawMeshEx(EXFILE *XFile);
// As DrawMeshEx with every material red-tinted while the hero flashes.
void DrawMeshEx2(EXFILE *XFile);

void CreateETex();
void ReleaseETex();
void CreateBossTex(short Stage);
void ReleaseBossTex();
