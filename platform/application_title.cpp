/*
 * Builds a title from a program path by cutting, then recasing.
 */
#include "platform/application_title.h"

namespace quelmar {

std::u16string TitleFromFileName(std::u16string_view path, char16_t separator, const LowerCaseMapping& toLower)
{
    std::u16string_view name = path;
    if (const auto slash = name.rfind(separator); slash != std::u16string_view::npos)
        name.remove_prefix(slash + 1);
    // Directories are already gone, so a dot in a folder name cannot cut here.
    if (const auto dot = name.find(u'.'); dot != std::u16string_view::npos)
        name = name.substr(0, dot);
    // Without this, substr(1) below would throw std::out_of_range on an empty name.
    if (name.empty())
        return {};
    return std::u16string(name.substr(0, 1)) + toLower(name.substr(1));
}

}  // namespace quelmar
