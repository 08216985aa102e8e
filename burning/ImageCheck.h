#pragma once
#include <cstdint>
#include <string>

// Whether a disc image that a tool says it wrote is really one: as large as the size query
// promised, and readable as a DVD-Video (its ISO 9660 directory leads to VIDEO_TS/VIDEO_TS.IFO,
// which starts as a video manager's IFO does). An image maker that ends well after writing
// half an image must not cost the user the folder it came from.
std::string WhyImageIsBad(const std::string& image, int64_t expectedBytes);
