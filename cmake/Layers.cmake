# The layering of the build: each library exposes its own header folder only, states the level
# it sits on, and a map of every target (folder, links, header folders, level) is written for the
# layering check that `make test` runs (scripts/check-layers).

# qel_level(<level> <target>...): the level the libraries sit on, a number. A library links only
# libraries of lower levels; programs and test programs sit above every level and state none.
# The levels leave room between them (tens), so that a new library fits where it belongs:
#   0 the contracts of the loaded libraries   10 the Windows stand-in, what links nothing
#  20 the schemas and their compiler          30 the base library, the database store, binders
#  40 the database client library and layer   50 what builds on the client layer, the window layer
#  60-80 the model, reports, window helpers, the station's shared module and catalogue
#  90-150 the instrument library and the station's areas, each over those it uses
function(qel_level level)
  foreach(target ${ARGN})
    set_property(TARGET ${target} PROPERTY QEL_LEVEL ${level})
  endforeach()
endfunction()

# qel_expose_headers(<target> <folder> <name>): `#include "<name>/X.h"` reaches <folder>/X.h for
# <target> and whatever links it, and nothing else of <folder>'s parent. The headers stay where
# they are; a folder of the build holds one link named <name> per target.
function(qel_expose_headers target folder name)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${name})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY QEL_HEADER_ROOTS ${folder})
endfunction()

# qel_window_library(<target> SOURCES ... [PUBLIC link...] [PRIVATE link...]): a static library of
# windows and data modules (moc on) whose own folder is the header folder of whatever links it.
function(qel_window_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC})
  if(ARG_PRIVATE)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()

function(qel_collect_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    qel_collect_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The compiled targets (libraries and programs) below the project's folder.
function(qel_compiled_targets out)
  qel_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(found "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND found ${t})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The C++ sources of <target>.
function(qel_cxx_sources target out)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The links of <target> as its properties hold them: its own (an interface library has none) and
# those it hands on, each unset property as its NOTFOUND value.
function(qel_target_links target out)
  set(links "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    list(APPEND links ${direct})
  endif()
  get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
  list(APPEND links ${public})
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# One line per target: name|type|source folder|build folder|links|header folders|source root|
# targets whose headers it includes without linking them (QEL_HEADERS_OF: a host of a library
# it loads at run time)|level (qel_level; empty when it states none).
function(qel_write_layer_map file)
  qel_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(donor ${t} QEL_PCH_DONOR)
    # (A precompiled header's donor owns no headers; it stands in the top folder.)
    if(type STREQUAL "UTILITY" OR donor)
      continue()
    endif()
    # A fuzz target's objects (compiled in the developer build only) stand for its program, test
    # objects for the test programs that link them.
    get_target_property(fuzzObjects ${t} QEL_FUZZ_OBJECTS)
    get_target_property(testObjects ${t} QEL_TEST_OBJECTS)
    if(fuzzObjects OR testObjects)
      set(type EXECUTABLE)
    endif()
    get_target_property(src ${t} SOURCE_DIR)
    get_target_property(bin ${t} BINARY_DIR)
    qel_target_links(${t} links)
    get_target_property(roots ${t} QEL_HEADER_ROOTS)
    get_target_property(headersOf ${t} QEL_HEADERS_OF)
    get_target_property(level ${t} QEL_LEVEL)
    if(NOT level AND NOT level STREQUAL "0")
      set(level "")
    endif()
    string(REPLACE "|" "" links "${links}")
    string(APPEND text "${t}|${type}|${src}|${bin}|${links}|${roots}|${PROJECT_SOURCE_DIR}|${headersOf}|${level}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
