/*
 * Tests the multimedia file I/O functions on a small RIFF file with a LIST nested inside it. It
 * covers descending into chunks and lists within a parent's bounds, ascending past padding,
 * reading and seeking, and direct access to the I/O buffer through mmioGetInfo, mmioAdvance and
 * mmioSetInfo. Each test writes the file under a temporary asset root and opens it with an
 * allocated read buffer; TearDown closes the handle.
 */
#include "audio/sound_fixtures.h"
#include "platform/sound/mmio.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

// RIFF 'TEST' { 'abc ' (3 bytes + pad), LIST 'INFO' { 'INAM' (5 bytes + pad) }, 'zzzz' }
Bytes NestedFile() {
    // The LIST body comes to 18 bytes: "INFO", "INAM", the size 5, the 5 name bytes and 1 pad
    // byte.
    Bytes list;
    PutId(list, "INFO");
    PutId(list, "INAM");
    Put32(list, 5);
    // The explicit length keeps the trailing NUL, which a plain literal would drop.
    for (char ch : std::string("name\0", 5))
        list.push_back(uint8_t(ch));
    // Pads the odd-sized INAM data to an even length.
    list.push_back(0);
    return Riff("TEST", {{"abc ", Bytes{1, 2, 3}}, {"LIST", list}, {"zzzz", Bytes{9, 8, 7, 6}}});
}

class Mmio : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string root = TempDir() + "/mmio";
        MakeDirs(root, {"Data"});
        WriteBytes(root + "/Data/nested.riff", NestedFile());
        qm::SetAssetRoot(root);
        h_ = mmioOpenA("Data\\nested.riff", nullptr, MMIO_ALLOCBUF | MMIO_READ);
        ASSERT_NE(h_, nullptr);
    }
    void TearDown() override {
        if (h_) mmioClose(h_, 0);
    }
    // The result of mkdir is ignored, so directories that already exist do not matter.
    static void MakeDirs(const std::string &root, const std::vector<std::string> &dirs) {
        std::string p = root;
        ::mkdir(p.c_str(), 0755);
        for (const auto &d : dirs) {
            p += "/" + d;
            ::mkdir(p.c_str(), 0755);
        }
    }
    HMMIO h_ = nullptr;
};

TEST_F(Mmio, DescendFindsChunksAcrossPaddingAndLists) {
    MMCKINFO riff{};
    ASSERT_EQ(mmioDescend(h_, &riff, nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    EXPECT_EQ(riff.fccType, mmioFOURCC('T', 'E', 'S', 'T'));
    // Data begins after the 4-byte id and the 4-byte size.
    EXPECT_EQ(riff.dwDataOffset, 8u);

    MMCKINFO ck{};
    ck.ckid = mmioFOURCC('z', 'z', 'z', 'z');
    ASSERT_EQ(mmioDescend(h_, &ck, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(ck.cksize, 4u);
    // 12 (RIFF header + form) + 12 ('abc ' padded) + 8 + 18 (LIST) + 8
    EXPECT_EQ(ck.dwDataOffset, 58u);
    char body[4];
    ASSERT_EQ(mmioRead(h_, body, 4), 4);
    EXPECT_EQ(body[0], 9);

    // Returns to offset 12, just after the form type, so the next search starts at the first
    // sub-chunk.
    ASSERT_EQ(mmioSeek(h_, LONG(riff.dwDataOffset + 4), SEEK_SET), LONG(riff.dwDataOffset + 4));
    MMCKINFO list{};
    list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
    ASSERT_EQ(mmioDescend(h_, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOERROR);
    MMCKINFO name{};
    name.ckid = mmioFOURCC('I', 'N', 'A', 'M');
    ASSERT_EQ(mmioDescend(h_, &name, &list, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(name.cksize, 5u);
    ASSERT_EQ(mmioAscend(h_, &list, 0), MMSYSERR_NOERROR);
    // The list's data starts at 32, and 32 plus its 18 bytes gives 50.
    EXPECT_EQ(mmioSeek(h_, 0, SEEK_CUR), 50); // just behind the list

    // Searching stops at the end of the parent instead of running into the file's end.
    ASSERT_EQ(mmioSeek(h_, LONG(list.dwDataOffset + 4), SEEK_SET), LONG(list.dwDataOffset + 4));
    MMCKINFO missing{};
    missing.ckid = mmioFOURCC('z', 'z', 'z', 'z');
    EXPECT_EQ(mmioDescend(h_, &missing, &list, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    missing.ckid = mmioFOURCC('n', 'o', 'p', 'e');
    mmioSeek(h_, 12, SEEK_SET);
    EXPECT_EQ(mmioDescend(h_, &missing, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
}

TEST_F(Mmio, ReadsSeeksAndReportsTheEndThroughTheBuffer) {
    const LONG size = LONG(NestedFile().size());
    // The file is 62 bytes, so the seek lands at 58.
    EXPECT_EQ(mmioSeek(h_, -4, SEEK_END), size - 4);
    char tail[16];
    EXPECT_EQ(mmioRead(h_, tail, 16), 4); // what remains
    EXPECT_EQ(mmioRead(h_, tail, 16), 0);
    // From the end at 62, moving back 2 gives 60. A negative absolute position fails with -1.
    EXPECT_EQ(mmioSeek(h_, -2, SEEK_CUR), size - 2);
    EXPECT_EQ(mmioSeek(h_, -1, SEEK_SET), -1);

    // Direct buffer access: at the end an advance succeeds and leaves the buffer empty.
    mmioSeek(h_, size, SEEK_SET);
    MMIOINFO info{};
    ASSERT_EQ(mmioGetInfo(h_, &info, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioAdvance(h_, &info, MMIO_READ), MMSYSERR_NOERROR);
    EXPECT_EQ(info.pchNext, info.pchEndRead);

    mmioSeek(h_, 0, SEEK_SET);
    ASSERT_EQ(mmioGetInfo(h_, &info, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioAdvance(h_, &info, MMIO_READ), MMSYSERR_NOERROR);
    // The whole 62-byte file fits in the allocated buffer, so one advance fills it completely.
    ASSERT_EQ(info.pchEndRead - info.pchNext, size);
    EXPECT_EQ(std::string(info.pchNext, 4), "RIFF");
    info.pchNext += 8;
    // Moving pchNext 8 bytes and handing the state back makes the next mmioRead start at offset 8,
    // at the form type.
    ASSERT_EQ(mmioSetInfo(h_, &info, 0), MMSYSERR_NOERROR);
    char form[4];
    ASSERT_EQ(mmioRead(h_, form, 4), 4);
    EXPECT_EQ(std::string(form, 4), "TEST");

    // A buffer state that points outside the file's buffer is refused.
    MMIOINFO bad = info;
    bad.pchNext = bad.pchEndRead + 1;
    // A next pointer past the end of the read data is refused.
    EXPECT_NE(mmioSetInfo(h_, &bad, 0), MMSYSERR_NOERROR);
}

TEST(MmioOpen, MissingFileGivesNoHandle) {
    qm::SetAssetRoot(TempDir());
    MMIOINFO info{};
    EXPECT_EQ(mmioOpenA("Data\\absent.wav", &info, MMIO_ALLOCBUF), nullptr);
    // The error code is reported through the caller's MMIOINFO, since no handle is returned.
    EXPECT_NE(info.wErrorRet, 0u);
}

} // namespace
