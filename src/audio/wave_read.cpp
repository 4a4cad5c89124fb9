/*
 * Reads WAVE files through the multimedia file I/O functions. Open calls WaveOpenFile, where
 * ReadMMIO checks the RIFF/WAVE header and copies the format chunk into a block the reader owns.
 * Reset then has WaveStartDataRead find the data chunk. DataChunk.cksize starts as the count of
 * sample bytes and counts down as Read hands them out, so reading again from the start needs
 * Reset.
 */
#include "audio/wave_read.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

void ReportShortData(HMMIO file, DWORD claimed, DWORD held) {
    // Each file name is reported at most once per process, however often it is loaded.
    static std::set<std::string> reported;
    const char *name = qm::MmioFileName(file);
    if (!reported.insert(name).second) return;
    std::fprintf(stderr,
                 "quillmoor: %s ends before its data chunk does (%u bytes claimed, %u there); "
                 "only those play\n",
                 name, unsigned(claimed), unsigned(held));
}

} // namespace

HRESULT ReadMMIO(HMMIO hmmioIn, MMCKINFO *pckInRIFF, WAVEFORMATEX **ppwfxInfo) {
    *ppwfxInfo = nullptr;
    // With no parent, the first chunk of the file is entered; it must be a RIFF chunk of form
    // WAVE.
    if (mmioDescend(hmmioIn, pckInRIFF, nullptr, 0) != 0) return E_FAIL;
    if (pckInRIFF->ckid != FOURCC_RIFF || pckInRIFF->fccType != mmioFOURCC('W', 'A', 'V', 'E'))
        return E_FAIL;

    MMCKINFO ckIn{};
    ckIn.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(hmmioIn, &ckIn, pckInRIFF, MMIO_FINDCHUNK) != 0) return E_FAIL;
    // A format chunk shorter than the 16-byte PCM header is refused.
    if (ckIn.cksize < sizeof(PCMWAVEFORMAT)) return E_FAIL;
    PCMWAVEFORMAT pcm;
    if (mmioRead(hmmioIn, reinterpret_cast<HPSTR>(&pcm), sizeof pcm) != LONG(sizeof pcm))
        return E_FAIL;

    WAVEFORMATEX *fmt = nullptr;
    if (pcm.wf.wFormatTag == WAVE_FORMAT_PCM) {
        // Whatever follows the 16 bytes in a longer PCM format chunk is not format data.
        fmt = static_cast<WAVEFORMATEX *>(std::malloc(sizeof(WAVEFORMATEX)));
        if (!fmt) return E_FAIL;
        std::memcpy(fmt, &pcm, sizeof pcm);
        fmt->cbSize = 0;
    } else {
        // Other formats carry a count of extra bytes after the PCM header; the block is sized to
        // hold them after the WAVEFORMATEX and is freed on any later failure.
        WORD extra = 0;
        if (mmioRead(hmmioIn, reinterpret_cast<HPSTR>(&extra), sizeof extra) != LONG(sizeof extra))
            return E_FAIL;
        fmt = static_cast<WAVEFORMATEX *>(std::malloc(sizeof(WAVEFORMATEX) + extra));
        if (!fmt) return E_FAIL;
        std::memcpy(fmt, &pcm, sizeof pcm);
        fmt->cbSize = extra;
        if (mmioRead(hmmioIn, reinterpret_cast<HPSTR>(fmt) + sizeof(WAVEFORMATEX), extra) !=
            LONG(extra)) {
            std::free(fmt);
            return E_FAIL;
        }
    }
    // Ascending leaves the file just behind the format chunk.
    if (mmioAscend(hmmioIn, &ckIn, 0) != 0) {
        std::free(fmt);
        return E_FAIL;
    }
    *ppwfxInfo = fmt;
    return S_OK;
}

HRESULT WaveOpenFile(const char *strFileName, HMMIO *phmmioIn, WAVEFORMATEX **ppwfxInfo,
                     MMCKINFO *pckInRIFF) {
    HMMIO hmmioIn = mmioOpenA(strFileName, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!hmmioIn) return E_FAIL;
    HRESULT hr = ReadMMIO(hmmioIn, pckInRIFF, ppwfxInfo);
    // On failure the handle is closed here, so the caller receives none to close.
    if (FAILED(hr)) {
        mmioClose(hmmioIn, 0);
        return hr;
    }
    *phmmioIn = hmmioIn;
    return S_OK;
}

HRESULT WaveStartDataRead(HMMIO *phmmioIn, MMCKINFO *pckIn, MMCKINFO *pckInRIFF) {
    // Just behind the "WAVE" form type, the first chunk inside the RIFF chunk.
    if (mmioSeek(*phmmioIn, LONG(pckInRIFF->dwDataOffset + sizeof(FOURCC)), SEEK_SET) == -1)
        return E_FAIL;
    pckIn->ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(*phmmioIn, pckIn, pckInRIFF, MMIO_FINDCHUNK) != 0) return E_FAIL;
    // A damaged header may claim far more data than the file holds, and the caller sizes its
    // sound buffer from this count: only the bytes that are really there are counted.
    const LONG start = mmioSeek(*phmmioIn, 0, SEEK_CUR);
    const LONG end = mmioSeek(*phmmioIn, 0, SEEK_END);
    if (start == -1 || end == -1 || mmioSeek(*phmmioIn, start, SEEK_SET) != start) return E_FAIL;
    // Example: a header claiming 100000 bytes with 60000 left behind it becomes 60000; a file that
    // ends at the chunk header gives 0.
    const DWORD held = end > start ? DWORD(end - start) : 0;
    if (pckIn->cksize > held) {
        ReportShortData(*phmmioIn, pckIn->cksize, held);
        pckIn->cksize = held;
    }
    return S_OK;
}

HRESULT WaveReadFile(HMMIO hmmioIn, UINT cbRead, BYTE *pbDest, MMCKINFO *pckIn,
                     UINT *cbActualRead) {
    *cbActualRead = 0;
    MMIOINFO info;
    if (mmioGetInfo(hmmioIn, &info, 0) != 0) return E_FAIL;

    UINT n = cbRead;
    // With 1000 bytes left, a request for 4096 copies 1000 and leaves 0; later requests copy
    // nothing and succeed.
    if (n > pckIn->cksize) n = pckIn->cksize;
    pckIn->cksize -= n;

    for (UINT i = 0; i < n; ++i) {
        // Bytes come straight from the I/O buffer, which is refilled whenever it runs out;
        // mmioSetInfo hands the advanced position back, and an early end fails with the count
        // already taken off.
        if (info.pchNext == info.pchEndRead) {
            if (mmioAdvance(hmmioIn, &info, MMIO_READ) != 0) return E_FAIL;
            if (info.pchNext == info.pchEndRead) return E_FAIL; // the file ends early
        }
        pbDest[i] = BYTE(*info.pchNext);
        ++info.pchNext;
    }
    if (mmioSetInfo(hmmioIn, &info, 0) != 0) return E_FAIL;
    *cbActualRead = n;
    return S_OK;
}

CWaveSoundRead::~CWaveSoundRead() {
    Close();
    std::free(Format);
    Format = nullptr;
}

HRESULT CWaveSoundRead::Open(const char *strFilename) {
    Close(); // a reader opened twice must not keep the first file open
    std::free(Format);
    Format = nullptr;
    HRESULT hr = WaveOpenFile(strFilename, &File, &Format, &RiffChunk);
    if (FAILED(hr)) return hr;
    return Reset();
}

HRESULT CWaveSoundRead::Reset() {
    if (!File) return E_FAIL;
    // The data chunk is found again, so its size counts from the full length once more.
    return WaveStartDataRead(&File, &DataChunk, &RiffChunk);
}

HRESULT CWaveSoundRead::Read(UINT nSizeToRead, BYTE *pbData, UINT *pnSizeRead) {
    if (!File) {
        *pnSizeRead = 0;
        return E_FAIL;
    }
    return WaveReadFile(File, nSizeToRead, pbData, &DataChunk, pnSizeRead);
}

HRESULT CWaveSoundRead::Close() {
    // Closing an unopened reader, or closing twice, is harmless.
    if (File) mmioClose(File, 0);
    File = nullptr;
    return S_OK;
}
