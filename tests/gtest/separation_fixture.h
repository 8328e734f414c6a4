#ifndef PELLUX_TESTS_SEPARATION_FIXTURE_H
#define PELLUX_TESTS_SEPARATION_FIXTURE_H

// Eight plants whose diagnoses, neighbours and blind spots are known by
// hand: A (1) is told from B, C and D by one character each (shape, colour
// and hairs), so its diagnosis needs all three; E and F differ only where F
// is not coded (fruit); G and H are coded alike.

namespace separation_fixture {

const char* const chars =
    "#1. shape/ 1. round/ 2. oval/ 3. linear/\n"
    "#2. colour/ 1. white/ 2. yellow/ 3. red/\n"
    "#3. length/ mm/\n"
    "#4. hairs/ 1. absent/ 2. present/\n"
    "#5. notes/\n"
    "#6. fruit/ 1. capsule/ 2. berry/\n";
const char* const specs = "*CHARACTER TYPES 3,RN\n";
const char* const items =
    "# A/ 1,1 2,1 3,10-12 4,1 5<tall> 6,1\n"
    "# B/ 1,2 2,1 3,10-12 4,1 6,1\n"
    "# C/ 1,1 2,2 3,11 4,1 6,1\n"
    "# D/ 1,1 2,1 3,9-11 4,2 6,1\n"
    "# E/ 1,3 2,3 3,20 4,2 6,1\n"
    "# F/ 1,3 2,3 3,20 4,2\n"
    "# G/ 1,2/3 2,2 3,30-40 4,1 6,2\n"
    "# H/ 1,2/3 2,2 3,30-40 4,1 6,2\n";

}  // namespace separation_fixture

#endif
