#pragma once
#include <string_view>
namespace orvex {
inline constexpr std::string_view kDeleteLeaderClsid = "{C4F8A2D1-6B3E-4F70-A5D9-1E2B8C7F6A03}";
}
