#pragma once
// The sheet table's soundness, named: every region that leaves the sheet and every pair of
// regions that overlap.

#include <string>
#include <vector>

#include "init/resources/RegionTable.h"

/// One message per fault of `rows` on a sheet `width` by `height`; empty when sound.
std::vector<std::string> layoutFaults(const sheet::RegionRow* rows, int count, int width,
                                      int height);
