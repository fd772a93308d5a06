/*
 * Reads the whole archive entry into a local buffer that dies on return, so the parsed record must
 * own its data.
 */
#include "objects_loader/CharacterLoader.h"

#include <vector>

#include "parts/Resources.h"

namespace ObjectsLoader {

std::unique_ptr<CharacterData> CharacterLoader::Load(const std::string& archivePath) {
    if (archivePath.empty()) return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!Parts::Resources::ReadResource(archivePath, bytes)) return nullptr;
    return Parse(bytes.data(), bytes.size());
}

}  // namespace ObjectsLoader
