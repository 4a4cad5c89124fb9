// Effect files: the parameter lines and their register ranges, blocks, and how a damaged or
// missing file is refused.
#include "support/drawing.h"
#include "platform/d3dx/d3dx9effect.h"

#include <climits>

namespace {

// Every test in the suite shares one headless drawing device. SetUpTestSuite builds it once and
// TearDownTestSuite deletes it and nulls the pointer.
class EffectFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    // Failing here ends the test before its body, so no case calls D3DXCreateEffectFromText on a
    // device that did not start.
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no headless device"; }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *EffectFile::drawing = nullptr;

const char *const kShader = "#shader\nvoid main() { gl_Position = vec4(0.0); }\n";

TEST_F(EffectFile, parameter_lines_are_checked_against_the_256_constant_registers) {
    // Registers per case: a float4x4 needs 4, so a start of 252 ends at 255 and 253 would reach
    // 256. A float4x3 needs 3 per element, so 85 elements fill 255 and 86 need 258. A start of -1
    // still counts its size, 256 float4x4 needing 1024. Starts near INT_MAX and INT_MIN must be
    // refused where start plus size would overflow an int. Counts 0 and 257, an unknown type and a
    // missing start are refused too.
    struct Case {
        std::string parameter;
        bool accepted;
    } cases[] = {
        {"#parameter m float4x4 252", true},     // registers 252-255
        {"#parameter m float4x4 253", false},    // would need register 256
        {"#parameter m float4x3 0 85", true},    // 255 registers
        {"#parameter m float4x3 0 86", false},   // 258 registers
        {"#parameter h float 255 1", true},      //
        {"#parameter h float -1 256", true},     // kept on the host only
        {"#parameter h float4x4 -1 256", false}, // 1024 registers are still too many
        {"#parameter h float -2", false},        //
        {"#parameter a float4 2147483647 1", false},
        {"#parameter a float4x4 2147483646 256", false},
        {"#parameter a float4 " + std::to_string(INT_MIN), false},
        {"#parameter a float4 0 0", false},
        {"#parameter a float4 0 257", false},
        {"#parameter a double 0", false},
        {"#parameter a float4", false},
    };
    for (const Case &c : cases) {
        ID3DXEffect *fx = nullptr;
        std::string error;
        // stderr is captured for every case, but only a refused line must leave a message there
        // with the file name and line.
        testing::internal::CaptureStderr();
        HRESULT hr = D3DXCreateEffectFromText(drawing->dev(), c.parameter + "\n" + kShader,
                                              "test.fx", &fx, &error);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SUCCEEDED(hr), c.accepted) << c.parameter;
        // fx is released before the refusal checks; after that it is only compared with nullptr.
        if (fx) fx->Release();
        if (!c.accepted) {
            EXPECT_EQ(fx, nullptr) << c.parameter;
            EXPECT_NE(said.find("test.fx:1:"), std::string::npos) << said;
        }
    }
}

TEST_F(EffectFile, damaged_or_missing_files_are_refused_with_a_message_naming_them) {
    struct Case {
        const char *name;
        std::string text;
        const char *says;
    } cases[] = {
        {"no shader", "#parameter a float4 0\n", "no #shader"},
        {"stray text", "float4 x;\n", "text outside any block"},
        {"unknown select", std::string("#select nothing\n") + kShader, "unknown parameter"},
        {"empty shader", "#shader\n", "does not compile"},
    };
    for (const Case &c : cases) {
        // The non-null starting value lets the test see that a failed create writes nullptr to the
        // out pointer rather than leaving it untouched.
        ID3DXEffect *fx = reinterpret_cast<ID3DXEffect *>(0x1);
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(FAILED(D3DXCreateEffectFromText(drawing->dev(), c.text, "bad.fx", &fx, &error)))
            << c.name;
        // The text is thrown away; this call only ends the capture. The message checked is the one
        // returned in error.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fx, nullptr) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }

    ID3DXEffect *fx = nullptr;
    ID3DXBuffer *errors = nullptr;
    testing::internal::CaptureStderr();
    // A missing file must be reported in two places, on stderr and in the returned ID3DXBuffer,
    // and both must name the file.
    HRESULT hr = D3DXCreateEffectFromFileA(drawing->dev(), "Data\\Shader\\missing.fx", nullptr,
                                           nullptr, 0, nullptr, &fx, &errors);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(fx, nullptr);
    EXPECT_NE(said.find("missing.fx"), std::string::npos) << said;
    // This is an ASSERT because the buffer's pointer is read on the next line.
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char *>(errors->GetBufferPointer())).find("missing.fx"),
              std::string::npos);
    errors->Release();
}

} // namespace
