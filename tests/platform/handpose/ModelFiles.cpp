/*
 * Locates a hand model in the bundle's models folder and reads it whole; a file that cannot be
 * opened gives an empty vector.
 */
#include "ModelFiles.h"

#include "platform/Bundle.h"

#include <fstream>
#include <iterator>

namespace ModelFiles {

std::string path(const std::string &name)
{
    return Bundle::resourceFolder(QStringLiteral("models")).toStdString() + "/" + name + ".tflite";
}

std::vector<uint8_t> bytes(const std::string &name)
{
    std::ifstream file(path(name), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace ModelFiles
