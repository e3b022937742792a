/*
 * Finds the program's own path, then looks beside it and in its installed layout for the resource
 * folder and a companion program. Each finder takes the first candidate that passes its test and
 * returns an empty string when none does.
 */
#include "engine/run/program_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace eng {

std::string programPath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 != nullptr ? argv0 : "";
}

std::vector<std::string> resourceFolderCandidates(const std::string& programPath,
                                                  const std::string& installed) {
    if (programPath.empty()) return {};
    const std::filesystem::path dir = std::filesystem::path(programPath).parent_path();
    const std::filesystem::path base = dir.empty() ? "." : dir;
    // "/opt/bin/game" with "../share/game/resources" gives "/opt/share/game/resources", then
    // "/opt/bin/resources"; a bare "game" looks from the current folder.
    return {(base / installed).lexically_normal().string(), (base / "resources").lexically_normal().string()};
}

std::string findResourceFolder(const std::string& programPath, const std::string& installed) {
    for (const std::string& folder : resourceFolderCandidates(programPath, installed)) {
        // With an error code, a missing or unreadable path counts as no folder instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return folder;
    }
    return {};
}

std::string findCompanionProgram(const std::string& programPath, const std::string& name,
                                 const std::string& installed) {
    if (programPath.empty() || name.empty()) return {};
    const std::filesystem::path dir = std::filesystem::path(programPath).parent_path();
    const std::filesystem::path base = dir.empty() ? "." : dir;
    for (const std::filesystem::path& file : {base / name, base / installed / name}) {
        std::error_code ec;
        // Folders can pass X_OK too, so the file type is tested as well.
        if (std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0)
            return file.lexically_normal().string();
    }
    return {};
}

}  // namespace eng
