#pragma once
#include <chrono>
#include <string>
#include <vector>

// Whether the tool programs a job needs can work, asked before the job starts: each is run as
// "TOOL -version", which says whether the real program under it is installed, within a bound.
// "" when all answered well; else what is wrong with the first that did not, for the user.
std::wstring WhyToolsCannotWork(const std::wstring& toolFolder, const std::vector<std::string>& names,
                                std::chrono::milliseconds bound = std::chrono::seconds(10));
