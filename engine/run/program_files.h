// Where a program finds the files it ships with: relative to itself, so the
// same binary runs from its build folder and from wherever it is installed
// (a prefix, a package unpacked anywhere), with no path fixed at build time.
#pragma once

#include <string>
#include <vector>

namespace eng {

// The running program's own file (/proc/self/exe, links resolved); argv0
// when that cannot be read.
std::string programPath(const char* argv0);

// The folders that may hold the resources of the program at programPath,
// in the order they are tried:
//   <its folder>/<installed>   installed, e.g. ../share/<game>/resources
//   <its folder>/resources     a build folder (the build links the
//                              project's resources/ there)
std::vector<std::string> resourceFolderCandidates(const std::string& programPath,
                                                  const std::string& installed);

// The first candidate that is a folder; empty when none is.
std::string findResourceFolder(const std::string& programPath, const std::string& installed);

// Another program shipped with the one at programPath: `name` beside it (a
// build folder), or in the folder `installed` seen from its folder. Empty
// when neither is a program that can be run.
std::string findCompanionProgram(const std::string& programPath, const std::string& name,
                                 const std::string& installed);

}  // namespace eng
