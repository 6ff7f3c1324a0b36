# Helpers every folder uses: one static library per source folder, one test
# executable per test folder, the same warnings and precompiled header everywhere.

set(K7_PCH ${CMAKE_CURRENT_LIST_DIR}/pch.h)
# Measured: with few files per library the precompiled header costs more to
# write and load than it saves (3 min against 1.5 min for a full build on 8
# cores), and it keeps ccache from hitting. Off unless asked for.
option(K7_USE_PCH "precompiled headers" OFF)

function(k7_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

# k7_library(name SOURCES ... DEPS ...)
function(k7_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(K7_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${K7_PCH})
  endif()
  k7_warnings(${name})
endfunction()

# k7_test(name SOURCES ... LIBS ... [LABELS ...])
# One gtest executable per call, run by ctest with the offscreen platform.
function(k7_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE k7_testsupport ${A_LIBS})
  if(K7_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${K7_PCH})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  k7_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;K7_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT ${A_TIMEOUT})
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
endfunction()

# Libraries of the data side (database, stores, rules) must link no widgets:
# k7_data_library(name) marks one; k7_check_data_libraries() walks each one's
# link closure once every target exists and stops the configuration when
# Qt6::Widgets is reached.
function(k7_data_library name)
  set_property(GLOBAL APPEND PROPERTY K7_DATA_LIBRARIES ${name})
endfunction()

function(_k7_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR t MATCHES "^\\$<" OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
    endif()
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      if(libs)
        foreach(l ${libs})
          # $<LINK_ONLY:x> and the like still name a library that is linked.
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
          list(APPEND todo ${l})
        endforeach()
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(k7_check_data_libraries)
  get_property(libs GLOBAL PROPERTY K7_DATA_LIBRARIES)
  foreach(lib ${libs})
    _k7_link_closure(${lib} closure)
    foreach(t ${closure})
      get_target_property(aliased ${t} ALIASED_TARGET)
      if(t STREQUAL "Qt6::Widgets" OR aliased STREQUAL "Qt6::Widgets" OR t STREQUAL "Qt::Widgets")
        message(FATAL_ERROR "${lib} is a data library but links ${t}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Folders are layered: a folder may include only from itself and the folders
# before it in `order` (the order of src/CMakeLists.txt). Walks every source
# file at configure time and stops the configuration at an include of a later
# folder, so that a reach upwards never builds by accident.
function(k7_check_folder_order)
  set(order ${ARGN})
  list(LENGTH order count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET order ${i} dir)
    set(root ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(NOT IS_DIRECTORY ${root})
      continue()
    endif()
    math(EXPR next "${i} + 1")
    set(higher "")
    if(next LESS count)
      list(SUBLIST order ${next} -1 higher)
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.h ${root}/*.cpp)
    foreach(f ${files})
      file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z0-9_]+/")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z0-9_]+)/.*$" "\\1" folder "${line}")
        if(folder IN_LIST higher)
          file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
          message(FATAL_ERROR "${rel} includes from ${folder}/, which comes after ${dir}/ in the folder order of src/CMakeLists.txt")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
