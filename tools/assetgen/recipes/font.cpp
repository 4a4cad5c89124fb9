// The text layer's font: the Japanese-capable TrueType font the build was configured with,
// copied as it is into the Data folder.
#include "assetgen/core/registry.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

assetgen::Bytes FontFile() {
    std::ifstream in(QM_FONT_FILE, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read the font ") + QM_FONT_FILE);
    return assetgen::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

assetgen::Register font("Data/Font/ipaexg.ttf", FontFile);

} // namespace
