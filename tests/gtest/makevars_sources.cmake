# Checks that src/Makevars builds what the CMake build builds:
#   cmake -DMAKEVARS=src/Makevars -DSOURCE_DIR=src -DCORE_SOURCES="a.cpp;b.cpp" -P makevars_sources.cmake
# CORE_OBJECTS must name the core's sources (CORE_SOURCES, the CMake list), and
# CORE_OBJECTS with BINDING_OBJECTS every .cpp file under SOURCE_DIR.

file(READ ${MAKEVARS} makevars)
string(REGEX REPLACE "\\\\\n" " " makevars "${makevars}")

# The sources named by the object list of a Makevars variable, relative to src/.
function(objects_of variable out)
  if(NOT makevars MATCHES "(^|\n)${variable}[ \t]*=([^\n]*)")
    message(FATAL_ERROR "${MAKEVARS} has no ${variable}")
  endif()
  string(REGEX MATCHALL "[^ \t]+" objects "${CMAKE_MATCH_2}")
  set(sources)
  foreach(object IN LISTS objects)
    string(REGEX REPLACE "\\.o$" ".cpp" source "${object}")
    list(APPEND sources ${source})
  endforeach()
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The files of the first list missing from the second, as text.
function(missing_from first second out)
  set(missing ${${first}})
  if(${second})
    list(REMOVE_ITEM missing ${${second}})
  endif()
  string(REPLACE ";" " " missing "${missing}")
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

function(expect_same label listed expected)
  missing_from(${listed} ${expected} extra)
  missing_from(${expected} ${listed} absent)
  if(extra OR absent)
    message(FATAL_ERROR "${label} of ${MAKEVARS}: named but not expected: [${extra}]; "
                        "expected but not named: [${absent}]")
  endif()
endfunction()

objects_of(CORE_OBJECTS core_objects)
objects_of(BINDING_OBJECTS binding_objects)

set(core_sources)
foreach(source IN LISTS CORE_SOURCES)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
  list(APPEND core_sources ${relative})
endforeach()
list(SORT core_sources)
expect_same("CORE_OBJECTS" core_objects core_sources)

file(GLOB_RECURSE all_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp)
list(SORT all_sources)
set(all_objects ${core_objects} ${binding_objects})
list(SORT all_objects)
expect_same("CORE_OBJECTS and BINDING_OBJECTS" all_objects all_sources)
list(LENGTH all_sources sources_nb)
message(STATUS "${MAKEVARS} names the ${sources_nb} sources")
