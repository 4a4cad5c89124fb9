// The extension library's drawing helpers in one include: texture files, sprites and text.
#pragma once
#include "platform/d3dx/d3dx9font.h"
#include "platform/d3dx/d3dx9sprite.h"
#include "platform/d3dx/d3dx9tex.h"
