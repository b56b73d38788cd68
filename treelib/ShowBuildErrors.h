#pragma once
// How a branch reports an error while it is built.

#include <functional>

namespace treelib {

// Runs `build`; a database error, a damaged stored object or exhausted
// memory is shown in the standard error box with its own text and ends
// the build where it stands (what was built stays).  Returns false then.
bool ShowBuildErrors(const std::function<void()>& build);

}  // namespace treelib
