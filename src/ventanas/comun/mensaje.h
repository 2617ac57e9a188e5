#pragma once
// The program's plain message box: the non-empty texts as paragraphs, caption "Ostrel", "OK".

#include <string_view>

namespace ostrel {

void Mensaje(std::string_view t1, std::string_view t2 = {}, std::string_view t3 = {},
             std::string_view t4 = {}, std::string_view t5 = {});

}  // namespace ostrel
