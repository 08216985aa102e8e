#pragma once
#include <string>
#include <vector>

// How long each cell of the first title of a title set plays, in seconds, as its IFO says:
// what really reached the disc of each movie (one cell each). Empty when the IFO cannot be read.
std::vector<double> TitleCellSeconds(const std::string& vtsIfo);
