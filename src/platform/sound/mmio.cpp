/*
 * Provides buffered, read-only file access on stdio, enough to walk the chunks of a RIFF file.
 * Each handle is a heap QmMmioFile whose MMIOINFO describes a window of the file held in its
 * buffer. lBufOffset is the file offset of pchBuffer[0], pchNext is the read cursor, pchEndRead
 * ends the valid bytes, and lDiskOffset is where the next fill reads. mmioRead refills through
 * Fill when the cursor reaches pchEndRead, and mmioSeek moves inside the window when it can or
 * else empties it. mmioDescend and mmioAscend are built on these reads and seeks, and mmioGetInfo,
 * mmioSetInfo and mmioAdvance let callers read the buffer directly.
 */
#include "platform/sound/mmio.h"

#include "platform/win/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// info.pchBuffer points into buffer, so buffer must not be resized after mmioOpenA, or every
// pointer in info dangles.
struct QmMmioFile {
    std::FILE *file = nullptr;
    std::string path;
    std::vector<char> buffer;
    MMIOINFO info{};
};

namespace {

// Logical read position: for example, lBufOffset 8192 with pchNext 100 bytes into the buffer gives
// 8292; after a fill, the FILE's own position is lDiskOffset instead.
int64_t LogicalPos(const QmMmioFile &h) {
    return int64_t(h.info.lBufOffset) + (h.info.pchNext - h.info.pchBuffer);
}

// Refills the I/O buffer with the bytes from `at` on. Reaching the end of the file is not an
// error: the buffer is then simply empty.
bool Fill(QmMmioFile &h, int64_t at) {
    MMIOINFO &io = h.info;
    // The window is emptied and placed at `at` before any check, so a failed fill still leaves a
    // consistent, empty buffer.
    io.pchNext = io.pchEndRead = io.pchBuffer;
    io.lBufOffset = LONG(at);
    io.lDiskOffset = LONG(at);
    // The offsets are LONG fields, so positions past INT32_MAX are refused.
    if (at < 0 || at > INT32_MAX || std::fseek(h.file, long(at), SEEK_SET) != 0) return false;
    size_t n = std::fread(io.pchBuffer, 1, h.buffer.size(), h.file);
    // A short read alone is the end of the file; only a stream error fails, and clearerr keeps
    // that error from sticking to later reads.
    if (n < h.buffer.size() && std::ferror(h.file)) {
        std::clearerr(h.file);
        return false;
    }
    io.pchEndRead = io.pchBuffer + n;
    io.lDiskOffset = LONG(at + int64_t(n));
    return true;
}

// A short read at the end of the file counts as failure here, so a truncated header is reported as
// not found.
bool ReadExact(QmMmioFile &h, void *dst, LONG n) {
    return mmioRead(&h, static_cast<HPSTR>(dst), n) == n;
}

// Reads the chunk header at the current position. RIFF and LIST chunks carry their form type
// as the first four bytes of their data.
bool ReadHeader(QmMmioFile &h, MMCKINFO &ck) {
    DWORD head[2];
    // The two DWORDs are taken in host byte order, the same packing mmioFOURCC gives, with the
    // first character in the low byte.
    if (!ReadExact(h, head, sizeof head)) return false;
    ck.ckid = head[0];
    ck.cksize = head[1];
    ck.dwDataOffset = DWORD(LogicalPos(h));
    ck.fccType = 0;
    ck.dwFlags = 0;
    if (ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_LIST) {
        if (!ReadExact(h, &ck.fccType, sizeof ck.fccType)) return false;
    }
    return true;
}

// Odd-sized chunks are followed by one pad byte: a data offset of 12 with a size of 5 ends at 12 +
// 5 + 1 = 18.
int64_t ChunkEnd(const MMCKINFO &ck) {
    return int64_t(ck.dwDataOffset) + int64_t(ck.cksize) + int64_t(ck.cksize & 1u);
}

} // namespace

const char *qm::MmioFileName(HMMIO hmmio) {
    return hmmio ? hmmio->path.c_str() : "";
}

HMMIO mmioOpenA(LPCSTR pszFileName, LPMMIOINFO pmmioinfo, DWORD fdwOpen) {
    (void)fdwOpen; // every handle is buffered; only reading is supported
    if (!pszFileName) return nullptr;
    std::string path = qm::ResolveAssetPath(pszFileName);
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // Silent, as the file functions are: the caller knows what the file was for.
        if (pmmioinfo) pmmioinfo->wErrorRet = MMIOERR_BASE + 1;
        return nullptr;
    }
    // The caller owns the handle until mmioClose.
    auto *h = new QmMmioFile;
    h->file = f;
    h->path = path;
    h->buffer.resize(size_t(MMIO_DEFAULTBUFFER));
    h->info.dwFlags = MMIO_ALLOCBUF;
    h->info.cchBuffer = MMIO_DEFAULTBUFFER;
    h->info.pchBuffer = h->buffer.data();
    // The buffer starts empty, so the first read fills it from offset 0.
    h->info.pchNext = h->info.pchEndRead = h->info.pchBuffer;
    h->info.pchEndWrite = h->info.pchBuffer + h->buffer.size();
    h->info.hmmio = h;
    return h;
}

MMRESULT mmioClose(HMMIO hmmio, UINT) {
    if (!hmmio) return MMSYSERR_INVALHANDLE;
    std::fclose(hmmio->file);
    delete hmmio;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO hmmio, HPSTR pch, LONG cch) {
    // A negative count, or a null buffer with a positive count, gives -1; a count of 0 reads
    // nothing and returns 0.
    if (!hmmio || cch < 0 || (!pch && cch > 0)) return -1;
    MMIOINFO &io = hmmio->info;
    LONG done = 0;
    while (done < cch) {
        if (io.pchNext >= io.pchEndRead) {
            // Refills from the logical position, so reads after any seek start at the right byte;
            // a stream error returns -1 even after bytes were copied.
            if (!Fill(*hmmio, LogicalPos(*hmmio))) return -1;
            // An empty buffer after a fill is the end of the file: asking for 10 bytes with 4 left
            // returns 4.
            if (io.pchNext >= io.pchEndRead) break;
        }
        LONG n = std::min<LONG>(cch - done, LONG(io.pchEndRead - io.pchNext));
        std::memcpy(pch + done, io.pchNext, size_t(n));
        io.pchNext += n;
        done += n;
    }
    return done;
}

LONG mmioSeek(HMMIO hmmio, LONG lOffset, int iOrigin) {
    if (!hmmio) return -1;
    MMIOINFO &io = hmmio->info;
    int64_t target;
    switch (iOrigin) {
    case SEEK_SET:
        target = lOffset;
        break;
    case SEEK_CUR:
        target = LogicalPos(*hmmio) + lOffset;
        break;
    case SEEK_END:
        if (std::fseek(hmmio->file, 0, SEEK_END) != 0) return -1;
        // ftell after seeking to the end gives the file size; Fill always seeks for itself, so
        // moving the FILE here does not disturb the window.
        target = int64_t(std::ftell(hmmio->file)) + lOffset;
        break;
    default:
        return -1;
    }
    if (target < 0 || target > INT32_MAX) return -1;
    // A target inside the window, one past its last valid byte included, only moves the cursor;
    // seeking to 8192 in a full first window sets pchNext to pchEndRead, and the next read refills
    // from 8192.
    if (target >= io.lBufOffset && target <= io.lBufOffset + (io.pchEndRead - io.pchBuffer)) {
        io.pchNext = io.pchBuffer + (target - io.lBufOffset);
        return LONG(target);
    }
    if (std::fseek(hmmio->file, long(target), SEEK_SET) != 0) return -1;
    // Otherwise the window is emptied at the target, and the next read fills it from there.
    io.pchNext = io.pchEndRead = io.pchBuffer;
    io.lBufOffset = io.lDiskOffset = LONG(target);
    return LONG(target);
}

MMRESULT mmioDescend(HMMIO hmmio, LPMMCKINFO pmmcki, const MMCKINFO *pmmckiParent, UINT fuDescend) {
    if (!hmmio || !pmmcki) return MMSYSERR_INVALPARAM;
    // MMIO_FINDRIFF wins when both find flags are set; with neither, the caller's ckid is the id
    // wanted.
    const FOURCC wantId = fuDescend & MMIO_FINDRIFF   ? FOURCC_RIFF
                          : fuDescend & MMIO_FINDLIST ? FOURCC_LIST
                                                      : pmmcki->ckid;
    const FOURCC wantType = pmmcki->fccType;
    // With no find flag, whatever chunk is at the current position is returned.
    const bool search = (fuDescend & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST)) != 0;
    const int64_t parentEnd = pmmckiParent ? ChunkEnd(*pmmckiParent) : INT64_MAX;

    for (;;) {
        // Stops when no complete 8-byte header fits before the parent's padded end.
        if (pmmckiParent && LogicalPos(*hmmio) + 8 > parentEnd) return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO ck;
        if (!ReadHeader(*hmmio, ck)) return MMIOERR_CHUNKNOTFOUND;
        bool match = !search || (ck.ckid == wantId &&
                                 ((fuDescend & MMIO_FINDCHUNK) || ck.fccType == wantType));
        if (match) {
            *pmmcki = ck;
            return MMSYSERR_NOERROR;
        }
        // A chunk that does not match is skipped whole, its pad byte included, and the search must
        // not run past the parent.
        int64_t next = ChunkEnd(ck);
        if (next > parentEnd || next > INT32_MAX) return MMIOERR_CHUNKNOTFOUND;
        if (mmioSeek(hmmio, LONG(next), SEEK_SET) == -1) return MMIOERR_CHUNKNOTFOUND;
    }
}

MMRESULT mmioAscend(HMMIO hmmio, LPMMCKINFO pmmcki, UINT) {
    if (!hmmio || !pmmcki) return MMSYSERR_INVALPARAM;
    // Seeks to the chunk's padded end, wherever the cursor is inside it, so the next descend reads
    // the following sibling.
    int64_t end = ChunkEnd(*pmmcki);
    if (end > INT32_MAX || mmioSeek(hmmio, LONG(end), SEEK_SET) == -1) return MMIOERR_CANNOTSEEK;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioGetInfo(HMMIO hmmio, LPMMIOINFO pmmioinfo, UINT) {
    if (!hmmio || !pmmioinfo) return MMSYSERR_INVALPARAM;
    *pmmioinfo = hmmio->info;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO hmmio, const MMIOINFO *pmmioinfo, UINT) {
    if (!hmmio || !pmmioinfo) return MMSYSERR_INVALPARAM;
    MMIOINFO &io = hmmio->info;
    // The caller may only move within the buffer it was given.
    if (pmmioinfo->pchBuffer != io.pchBuffer || pmmioinfo->pchNext < io.pchBuffer ||
        pmmioinfo->pchEndRead < pmmioinfo->pchNext ||
        pmmioinfo->pchEndRead > io.pchBuffer + hmmio->buffer.size())
        return MMSYSERR_INVALPARAM;
    io.pchNext = pmmioinfo->pchNext;
    io.pchEndRead = pmmioinfo->pchEndRead;
    io.lBufOffset = pmmioinfo->lBufOffset;
    io.lDiskOffset = pmmioinfo->lDiskOffset;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO hmmio, LPMMIOINFO pmmioinfo, UINT fuAdvance) {
    if (!hmmio) return MMSYSERR_INVALHANDLE;
    // Only MMIO_READ (0) is accepted.
    if (fuAdvance != MMIO_READ) return MMSYSERR_INVALPARAM; // read-only files
    if (pmmioinfo) {
        // The caller's cursor is applied first and rejected if it leaves the buffer.
        MMRESULT r = mmioSetInfo(hmmio, pmmioinfo, 0);
        if (r != MMSYSERR_NOERROR) return r;
    }
    // The next buffer starts where the last fill stopped; at the end of the file it stays
    // empty and the call still succeeds, which is how callers recognise the end.
    if (!Fill(*hmmio, hmmio->info.lDiskOffset)) return MMIOERR_CANNOTREAD;
    // The refreshed pointers are returned: pchNext is back at pchBuffer, and pchEndRead shows how
    // many bytes the new window holds.
    if (pmmioinfo) *pmmioinfo = hmmio->info;
    return MMSYSERR_NOERROR;
}
