# Reads tools/layers.txt: each folder's library links only the folders below it, and a check
# of every include against that order runs before the folder compiles.
file(STRINGS "${CMAKE_SOURCE_DIR}/tools/layers.txt" _layer_lines REGEX "^[a-z/]+:")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/tools/layers.txt")
set(DUSKREACH_LAYERS)
foreach(line ${_layer_lines})
  string(REGEX REPLACE ":.*" "" name "${line}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${line}")
  string(STRIP "${deps}" deps)
  if(deps)
    string(REPLACE " " ";" deps "${deps}")
  endif()
  list(APPEND DUSKREACH_LAYERS ${name})
  set(DUSKREACH_LAYER_DEPS_${name} ${deps})
endforeach()

# The target name of a layer: engine/core -> engine_core, foundation/run -> foundation_run.
function(duskreach_layer_target out layer)
  string(REPLACE "/" "_" t "${layer}")
  set(${out} ${t} PARENT_SCOPE)
endfunction()

# Layers whose name starts with prefix, in file order.
function(duskreach_layer_targets out prefix)
  set(result)
  foreach(layer ${DUSKREACH_LAYERS})
    string(FIND "${layer}" "${prefix}" at)
    if(at EQUAL 0)
      string(LENGTH "${prefix}" n)
      string(SUBSTRING "${layer}" ${n} -1 rest)
      list(APPEND result ${rest})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A layer's sources: its folder's .cpp files, less those of deeper layers.
function(duskreach_layer_sources out layer)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${layer}/*.cpp" "${CMAKE_SOURCE_DIR}/${layer}/*.h")
  foreach(other ${DUSKREACH_LAYERS})
    string(FIND "${other}" "${layer}/" at)
    if(at EQUAL 0)
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# The stamp of an include check over some files; the check reruns when any of them changes.
function(duskreach_layer_check stamp_name)
  set(files ${ARGN})
  set(stamp "${CMAKE_BINARY_DIR}/layer_checks/${stamp_name}.stamp")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/layer_checks")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND bash "${CMAKE_SOURCE_DIR}/tools/check_layers.sh" ${files}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${files} "${CMAKE_SOURCE_DIR}/tools/layers.txt" "${CMAKE_SOURCE_DIR}/tools/check_layers.sh"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Checking the layer order of ${stamp_name}"
    VERBATIM)
  add_custom_target(${stamp_name}_layers DEPENDS "${stamp}")
endfunction()

# The static library of one layer, linked to the layers it may use. A layer of headers only is
# an interface library; its check then runs with every build.
function(duskreach_layer_library layer)
  duskreach_layer_target(target ${layer})
  duskreach_layer_sources(srcs ${layer})
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${DUSKREACH_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    set(scope INTERFACE)
  endif()
  foreach(dep ${DUSKREACH_LAYER_DEPS_${layer}})
    if(dep STREQUAL "engine")
      target_link_libraries(${target} ${scope} engine)
    else()
      duskreach_layer_target(dep_target ${dep})
      target_link_libraries(${target} ${scope} ${dep_target})
    endif()
  endforeach()
  duskreach_layer_check(${target} ${srcs})
  if(cpps)
    add_dependencies(${target} ${target}_layers)
  else()
    add_custom_target(${target}_checked ALL)
    add_dependencies(${target}_checked ${target}_layers)
  endif()
endfunction()
