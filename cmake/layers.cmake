# One library per source folder, and the build keeps their direction.
#
# Each folder's headers are reachable only through an include root of its
# own (a folder holding one link to the source folder), which its library
# hands on to the libraries that link it. A file that includes a header of
# a folder its library does not link therefore fails to compile.
# zarvo_check_layers then fails the configuration on any link from one
# layer library to another that is not strictly lower in the order given:
# no upward edge and no cycle can enter the build.

set(ZARVO_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)

# A library of the folder's sources (those matching an exclusion left out)
# that exposes the folder under its own include root.
function(zarvo_layer_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "EXCLUDE;LINKS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(pattern IN LISTS layer_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${target} STATIC ${sources})
  set(root ${ZARVO_LAYER_INCLUDE_ROOT}/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${layer_LINKS})
  set_property(GLOBAL APPEND PROPERTY ZARVO_LAYER_TARGETS ${target})
endfunction()

# Fails when a layer library links a layer library at its own rank or
# above. ranks: a list of "target:rank" entries.
function(zarvo_check_layers)
  foreach(entry IN LISTS ARGN)
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 target)
    list(GET pair 1 rank)
    set(rank_of_${target} ${rank})
  endforeach()
  get_property(targets GLOBAL PROPERTY ZARVO_LAYER_TARGETS)
  foreach(target IN LISTS targets)
    if(NOT DEFINED rank_of_${target})
      message(FATAL_ERROR "Layer library ${target} has no rank in zarvo_check_layers")
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(linked IN LISTS links)
      if(DEFINED rank_of_${linked} AND NOT rank_of_${linked} LESS rank_of_${target})
        message(FATAL_ERROR "${target} (layer ${rank_of_${target}}) links ${linked} (layer "
                            "${rank_of_${linked}}): a library may link only the layers below it")
      endif()
    endforeach()
  endforeach()
endfunction()
