// Reads an uncompressed RIFF WAVE file: the format header, then the bytes of the "data"
// chunk into caller buffers, through the buffered multimedia file functions.
#pragma once
#include "platform/sound/mmio.h"
#include "platform/sound/waveformat.h"
#include "platform/win/wintypes.h"

HRESULT ReadMMIO(HMMIO hmmioIn, MMCKINFO *pckInRIFF, WAVEFORMATEX **ppwfxInfo);
HRESULT WaveOpenFile(const char *strFileName, HMMIO *phmmioIn, WAVEFORMATEX **ppwfxInfo,
                     MMCKINFO *pckInRIFF);
HRESULT WaveStartDataRead(HMMIO *phmmioIn, MMCKINFO *pckIn, MMCKINFO *pckInRIFF);
HRESULT WaveReadFile(HMMIO hmmioIn, UINT cbRead, BYTE *pbDest, MMCKINFO *pckIn, UINT *cbActualRead);

class CWaveSoundRead {
  public:
    WAVEFORMATEX *Format = nullptr; // 18 bytes plus the extra format bytes; owned
    HMMIO File = nullptr;
    MMCKINFO DataChunk{}; // its size counts down the bytes not yet read
    MMCKINFO RiffChunk{};

    CWaveSoundRead() = default;
    ~CWaveSoundRead();
    CWaveSoundRead(const CWaveSoundRead &) = delete;
    CWaveSoundRead &operator=(const CWaveSoundRead &) = delete;

    HRESULT Open(const char *strFilename);
    HRESULT Reset();
    HRESULT Read(UINT nSizeToRead, BYTE *pbData, UINT *pnSizeRead);
    HRESULT Close();
};
