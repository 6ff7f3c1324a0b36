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
