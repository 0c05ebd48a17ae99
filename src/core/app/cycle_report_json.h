#pragma once

#include <string>
#include <string_view>

#include "core/app/cycle_report.h"

namespace pelmora {

// `text` as a JSON string with its quotes, in its reversible form
// (ReversibleText): a byte that is not UTF-8 would make the line invalid JSON.
std::string JsonString(std::string_view text);

// The cycle as one line of JSON, with its line end.
std::string CycleReportJson(const CycleReport& report);

} // namespace pelmora
