/*
 * Checks each region against the sheet's bounds and against the regions after it, gathering one
 * message per problem instead of stopping at the first.
 */
#include "SheetLayout.h"

namespace {

std::string describe(const sheet::RegionRow& r) {
    return "'" + std::string(r.name) + "' (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
           ", " + std::to_string(r.width) + " by " + std::to_string(r.height) + ")";
}

}  // namespace

std::vector<std::string> layoutFaults(const sheet::RegionRow* rows, int count, int width,
                                      int height) {
    std::vector<std::string> faults;
    for (int i = 0; i < count; ++i) {
        const sheet::RegionRow& a = rows[i];
        // Touching the edge is allowed: on a sheet 100 wide, x 90 with width 10 passes and width
        // 11 is reported.
        if (a.x < 0 || a.y < 0 || a.width <= 0 || a.height <= 0 || a.x + a.width > width ||
            a.y + a.height > height) {
            faults.push_back("region " + describe(a) + " falls outside the " +
                             std::to_string(width) + " by " + std::to_string(height) + " sheet");
        }
        // Starting after i compares each pair once; a region already found outside still takes
        // part.
        for (int j = i + 1; j < count; ++j) {
            if (sheet::overlap(a, rows[j])) {
                faults.push_back("region " + describe(a) + " overlaps region " + describe(rows[j]));
            }
        }
    }
    return faults;
}
