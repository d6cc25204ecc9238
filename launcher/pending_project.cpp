// Placeholder until the project flow is built; removed when it arrives.
#include "kit/error_report.h"
#include "launcher/project.h"

namespace ostrivel {

void PROJECT_FLOW(const std::wstring&) { kit::report_error(L"The project flow is not built yet", L"PROJECT_FLOW"); }

}  // namespace ostrivel
