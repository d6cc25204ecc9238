// The one entry into the installation discovery.
#pragma once

#include <optional>
#include <string>

namespace ostrivel {

// Builds the installation table anew. With a sort column: the value of the
// first row after sorting by it, highest first (empty when there is no row).
// Without: the installation window, and the value of the picked row.
std::wstring GETHMGVERSIONS(int column, std::optional<int> sort_column = std::nullopt);

}  // namespace ostrivel
