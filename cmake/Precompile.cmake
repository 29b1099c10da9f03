# Precompiled headers: most of a source's compile time is spent parsing the standard library and,
# in the window layer and above, Qt. Targets compiled alike share one header: libraries, programs
# and test programs (no optimisation, with the test framework's headers) each one for the targets
# that link Qt and one for those that do not.

set(QEL_PCH_STD <algorithm> <array> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <stdexcept> <string> <string_view> <utility>
    <vector>)
set(QEL_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)
set(QEL_PCH_QT <QApplication> <QColor> <QDialog> <QEvent> <QFont> <QHBoxLayout> <QImage> <QKeyEvent>
    <QLabel> <QLineEdit> <QObject> <QPainter> <QPixmap> <QPointer> <QPushButton> <QString> <QTimer>
    <QToolButton> <QVBoxLayout> <QWidget>)
option(QEL_PRECOMPILED_HEADERS "Precompile the standard library and Qt headers per target" ON)

# True in <out> when <target> links Qt, directly or through a target of the build.
function(qel_links_qt target out)
  set(seen "")
  set(stack ${target})
  set(found FALSE)
  while(stack AND NOT found)
    list(POP_BACK stack t)
    qel_target_links(${t} links)
    foreach(l ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(l MATCHES "^Qt6?::")
        set(found TRUE)
        break()
      endif()
      if(TARGET ${l} AND NOT l IN_LIST seen)
        get_target_property(imported ${l} IMPORTED)
        if(NOT imported)
          list(APPEND seen ${l})
          list(APPEND stack ${l})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Headers as target_precompile_headers takes them, for C++ sources only.
function(qel_pch_list out)
  set(headers ${ARGN})
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# A donor of a shared header: an empty target of the given kind (test, library or program),
# compiled as the targets that take its header are, so that the header stays valid for them.
function(qel_pch_donor name kind qt)
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "int main() { return 0; }\n")
  endif()
  set(headers ${QEL_PCH_STD})
  if(kind STREQUAL "library")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${source})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
  endif()
  if(kind STREQUAL "test")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE -O0 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    list(APPEND headers ${QEL_PCH_TEST})
  endif()
  if(qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    list(APPEND headers ${QEL_PCH_QT})
  endif()
  qel_pch_list(headers ${headers})
  target_precompile_headers(${name} PRIVATE ${headers})
  set_target_properties(${name} PROPERTIES QEL_PCH_DONOR TRUE)
endfunction()

# Gives every C++ target of two sources or more below the project's folder the shared precompiled
# header of its kind, and every benchmark: one optimised source or two that take long to compile,
# and the shared header costs nothing to take.
function(qel_precompile_headers)
  if(NOT QEL_PRECOMPILED_HEADERS)
    return()
  endif()
  qel_compiled_targets(targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    qel_cxx_sources(${t} sources)
    list(LENGTH sources count)
    set(bench ${sources})
    list(FILTER bench INCLUDE REGEX "(^|/)bench/")
    get_target_property(options ${t} COMPILE_OPTIONS)
    # A sanitizer build defines macros the shared headers were not made with; a library that
    # exports its symbols (the window kit) would take the headers' hidden templates into them.
    get_target_property(visibility ${t} CXX_VISIBILITY_PRESET)
    if((count LESS 2 AND NOT bench) OR options MATCHES "-fsanitize" OR visibility STREQUAL "default")
      continue()
    endif()
    get_target_property(test ${t} QEL_TEST_PROGRAM)
    if(test)
      set(kind test)
    elseif(type STREQUAL "EXECUTABLE")
      set(kind program)
    else()
      set(kind library)
    endif()
    qel_links_qt(${t} qt)
    string(SUBSTRING ${kind} 0 1 first)
    string(SUBSTRING ${kind} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(donor QelPch${first}${rest})
    if(qt)
      set(donor ${donor}Qt)
    endif()
    if(NOT TARGET ${donor})
      qel_pch_donor(${donor} ${kind} ${qt})
    endif()
    target_precompile_headers(${t} REUSE_FROM ${donor})
    # gcc 12 no longer treats the standard library's inlined string code as a system header's once
    # it comes precompiled, and reports its known false bounds findings there.
    target_compile_options(${t} PRIVATE
      $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-restrict>)
  endforeach()
endfunction()
