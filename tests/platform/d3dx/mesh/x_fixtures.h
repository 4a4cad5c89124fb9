// Small .x files written by the tests themselves: a cube with two materials, a two-bone
// strip that bends with an animation, and helpers to put them under a data folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace xfix {

// A cube from -1 to 1 as six quads (4 vertices each, with normals and texture coordinates).
// Faces 0, 2, 4 (-z, -x, -y) use material 0 (red, no texture); faces 1, 3, 5 (+z, +x, +y)
// material 1 (blue, texture "tex.png").
inline std::string Cube() {
    return R"(xof 0303txt 0032
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
# a comment, and another one below
// the cube itself
Frame Box {
 FrameTransformMatrix {
  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;
 }
 Mesh BoxMesh {
  24;
  -1;-1;-1;, -1;1;-1;, 1;1;-1;, 1;-1;-1;,
  1;-1;1;, 1;1;1;, -1;1;1;, -1;-1;1;,
  -1;-1;1;, -1;1;1;, -1;1;-1;, -1;-1;-1;,
  1;-1;-1;, 1;1;-1;, 1;1;1;, 1;-1;1;,
  -1;-1;1;, -1;-1;-1;, 1;-1;-1;, 1;-1;1;,
  -1;1;-1;, -1;1;1;, 1;1;1;, 1;1;-1;;
  6;
  4;0,1,2,3;, 4;4,5,6,7;, 4;8,9,10,11;, 4;12,13,14,15;, 4;16,17,18,19;, 4;20,21,22,23;;
  MeshNormals {
   6;
   0;0;-1;, 0;0;1;, -1;0;0;, 1;0;0;, 0;-1;0;, 0;1;0;;
   6;
   4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
  }
  MeshTextureCoords {
   24;
   0;1;, 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;,
   0;1;, 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;;
  }
  MeshMaterialList {
   2;
   6;
   0,1,0,1,0,1;
   Material Red {
    1.0;0.0;0.0;1.0;;
    8.0;
    0.5;0.5;0.5;;
    0.0;0.0;0.0;;
   }
   Material Blue {
    0.0;0.0;1.0;0.5;;
    0.0;
    0.0;0.0;0.0;;
    0.1;0.2;0.3;;
    TextureFilename {
     "tex.png";
    }
   }
  }
 }
}
)";
}

// A vertical strip of two quads (x -0.25..0.25, y 0..2) skinned to two bones: Bone0 at the
// origin, Bone1 one unit up. Row y=0 follows Bone0, row y=1 both half and half, row y=2
// Bone1. The animation "Bend" turns Bone1 about z from 0 (tick 0) to 90 degrees (tick 100)
// at 100 ticks per second. `normals` false leaves the normals out; `bone1Name` renames the
// frame (so the skin can name a missing one).
inline std::string Strip(bool normals = true, const std::string &bone1Name = "Bone1") {
    std::string s = R"(xof 0303txt 0032
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh Strip {
  6;
  -0.25;0;0;, 0.25;0;0;, -0.25;1;0;, 0.25;1;0;, -0.25;2;0;, 0.25;2;0;;
  4;
  3;0,2,1;, 3;1,2,3;, 3;2,4,3;, 3;3,4,5;;
)";
    if (normals)
        s += R"(  MeshNormals { 1; 0;0;-1;; 4; 3;0,0,0;, 3;0,0,0;, 3;0,0,0;, 3;0,0,0;; }
)";
    s += R"(  MeshTextureCoords { 6; 0;1;, 1;1;, 0;0.5;, 1;0.5;, 0;0;, 1;0;; }
  MeshMaterialList { 1; 4; 0,0,0,0;
   Material { 0.8;0.6;0.2;1.0;; 4.0; 0;0;0;; 0;0;0;; }
  }
  XSkinMeshHeader { 2; 2; 2; }
  SkinWeights {
   "Bone0";
   4;
   0,1,2,3;
   1.0,1.0,0.5,0.5;
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;
  }
  SkinWeights {
   "Bone1";
   4;
   2,3,4,5;
   0.5,0.5,1.0,1.0;
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;;
  }
 }
 Frame Bone0 {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Frame )" +
         bone1Name + R"( {
   FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; }
  }
 }
}
AnimTicksPerSecond { 100; }
AnimationSet Bend {
 Animation {
  {)" + bone1Name +
         R"(}
  AnimationKey { 0; 2; 0;4;1.0,0,0,0;;, 100;4;0.707107,0,0,0.707107;;; }
  AnimationKey { 2; 2; 0;3;0,1,0;;, 100;3;0,1,0;;; }
 }
}
)";
    return s;
}

// Writes text to <root>/<rel> (rel uses '/'), making the folders.
inline void WriteFile(const std::string &root, const std::string &rel, const std::string &text) {
    std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace xfix
