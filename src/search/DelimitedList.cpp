// SPDX-License-Identifier: MIT
#include "search/DelimitedList.h"

namespace lumigal {

void DelimitedList::split()
{
    StringList.clear();
    std::string_view rest = BaseString;
    while (true) {
        const auto pos = BreakString.empty() ? std::string_view::npos : rest.find(BreakString);
        const std::string_view item = pos == std::string_view::npos ? rest : rest.substr(0, pos);
        if (!item.empty() || AllowEmptyString)
            StringList.emplace_back(item);
        if (pos == std::string_view::npos)
            break;
        rest.remove_prefix(pos + BreakString.size());
    }
}

void DelimitedList::join()
{
    BaseString.clear();
    if (StringList.empty())
        return;
    BaseString = StringList.front();
    for (std::size_t i = 1; i < StringList.size(); ++i)
        if (!StringList[i].empty() || AllowEmptyString)
            BaseString += BreakString + StringList[i];
}

} // namespace lumigal
