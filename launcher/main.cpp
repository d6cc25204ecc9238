#include "launcher/launcher.h"

namespace ostrivel {

void MAIN(const std::vector<std::wstring>&) {}

}  // namespace ostrivel
