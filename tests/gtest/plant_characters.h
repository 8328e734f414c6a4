#ifndef PELLUX_TESTS_PLANT_CHARACTERS_H
#define PELLUX_TESTS_PLANT_CHARACTERS_H

// Seven characters of every kind, with the specifications that tie them:
// 1 unordered, 2 ordered, 5 and 6 multistate, 3 and 7 numeric, 4 text. A
// flat shape leaves no hairs, and absent hairs no hair length; colour is
// grey unless coded.

namespace plant_characters {

const char* const chars =
    "#1. shape/ 1. round/ 2. oval/ 3. square/ 4. flat/\n"
    "#2. size/ 1. small/ 2. medium/ 3. large/ 4. huge/\n"
    "#3. length/ mm/\n"
    "#4. notes/\n"
    "#5. colour/ 1. green/ 2. grey/ 3. red/\n"
    "#6. hairs/ 1. absent/ 2. present/\n"
    "#7. hair length/ mm/\n";
const char* const specs =
    "*CHARACTER TYPES 2,OM 3,RN 7,RN\n"
    "*IMPLICIT VALUES 5,2\n"
    "*DEPENDENT CHARACTERS 1,4:6 6,1:7\n";

}  // namespace plant_characters

#endif
