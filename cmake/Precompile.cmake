# Precompiled headers: most of a source's compile time is spent parsing the standard library and,
# in the window layer and above, Qt. Every target of a few sources parses them once into a header
# of its own; unity-built targets (test programs, and libraries and programs unless QEL_UNITY_LIBS is
# off) parse them once per unit anyway and are left alone.

set(QEL_PCH_STD <algorithm> <array> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <stdexcept> <string> <string_view> <utility>
    <vector>)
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
    set(links "")
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      list(APPEND links ${direct})
    endif()
    get_target_property(public ${t} INTERFACE_LINK_LIBRARIES)
    list(APPEND links ${public})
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

# Gives every C++ target of three sources or more below the project's folder its precompiled header.
function(qel_precompile_headers)
  if(NOT QEL_PRECOMPILED_HEADERS)
    return()
  endif()
  qel_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources count)
    if(count LESS 3)
      continue()
    endif()
    set(headers ${QEL_PCH_STD})
    qel_links_qt(${t} qt)
    if(qt)
      list(APPEND headers ${QEL_PCH_QT})
    endif()
    list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(${t} PRIVATE ${headers})
    # gcc 12 no longer treats the standard library's inlined string code as a system header's once
    # it comes precompiled, and reports its known false bounds findings there.
    target_compile_options(${t} PRIVATE
      $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds;-Wno-stringop-overflow>)
  endforeach()
endfunction()
