# Helpers every folder uses: one static library per source folder, one test
# executable per test folder, the same warnings everywhere, and the two ways
# of compiling less that keep a build from a fresh clone short.

# Unity builds: a target's sources are compiled a few at a time as one file,
# so the Qt headers are read and their inline code compiled once per batch
# instead of once per file. Off, every file compiles alone: a build with
# -DK7_UNITY=OFF shows an include that a file misses but its batch-mates bring.
option(K7_UNITY "compile each target's sources in batches (unity build)" ON)
if(K7_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# Precompiled headers: one per kind of target (data library, window library,
# test program), built once by a target of its own and reused by every
# target of that kind. The kinds share their compile flags; a definition
# that only one target has (K7_VERSION_CODE and the like) is not seen by
# the headers, so GCC accepts the header there too (-Winvalid-pch says when
# it does not).
option(K7_PCH "precompiled Qt headers, one per kind of target" ON)
set(K7_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# k7_pch_origin(kind header libs...): the target that builds kind's header.
function(k7_pch_origin kind header)
  if(NOT K7_PCH)
    return()
  endif()
  add_library(k7_pch_${kind} OBJECT ${K7_PCH_DIR}/origin.cpp)
  target_link_libraries(k7_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(k7_pch_${kind} PRIVATE ${K7_PCH_DIR}/${header})
  target_compile_options(k7_pch_${kind} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

k7_pch_origin(data data.h Qt6::Core Qt6::Gui Qt6::Sql)
k7_pch_origin(ui ui.h Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)

# k7_use_pch(target kind): target takes kind's precompiled header.
function(k7_use_pch target kind)
  if(K7_PCH)
    target_precompile_headers(${target} REUSE_FROM k7_pch_${kind})
  endif()
endfunction()

# A target's kind is known once the libraries it links exist: window when its
# link closure reaches the widgets, data otherwise.
function(k7_pch_by_closure name)
  _k7_link_closure(${name} closure)
  foreach(t ${closure})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(t STREQUAL "Qt6::Widgets" OR aliased STREQUAL "Qt6::Widgets")
      k7_use_pch(${name} ui)
      return()
    endif()
  endforeach()
  k7_use_pch(${name} data)
endfunction()

# Moc runs here rather than through AUTOMOC: AUTOMOC hands moc every include
# folder of the target, and moc then reads the whole Qt header tree for the
# macros behind each class (half a second of processor per header). Given
# only the project's folders it reads ours and writes the same code, less
# the includes Qt's headers ask for their own classes' moc output
# (Q_MOC_INCLUDE), which ours do not need (the build without precompiled
# headers and batches compiles without them). The generated file joins the
# target's unity batches instead of a compile of its own per target.
function(k7_moc target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bin ${target} BINARY_DIR)
  set(mocs "")
  set(seen "")
  foreach(src ${sources})
    if(src MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    # The header beside each source, and headers listed as sources.
    string(REGEX REPLACE "\\.cpp$" ".h" header ${src})
    if(NOT header MATCHES "\\.h$" OR NOT EXISTS ${header} OR header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${header})
    file(STRINGS ${header} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(NOT found)
      continue()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(out ${bin}/moc/moc_${id}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::moc -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/tests
              --output-dep-file --dep-file-path ${out}.d -o ${out} ${header}
      DEPENDS ${header} Qt6::moc
      DEPFILE ${out}.d
      COMMENT "moc ${rel}"
      VERBATIM)
    list(APPEND mocs ${out})
  endforeach()
  if(mocs)
    target_sources(${target} PRIVATE ${mocs})
  endif()
endfunction()

function(k7_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(K7_UNITY)
    # In a batch every source is an included file, so GCC takes a class that
    # uses a file-local type for a header's; the build without batches still warns.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# ALONE names sources (of SOURCES) that a unity build compiles on their own:
# a file-local name of theirs (anonymous namespace, static) is defined by
# another source of the same target too.
function(_k7_alone)
  if(ARGN)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# k7_library(name SOURCES ... [ALONE ...] DEPS ...)
function(k7_library name)
  cmake_parse_arguments(A "" "" "SOURCES;ALONE;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _k7_alone(${A_ALONE})
  k7_moc(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  k7_warnings(${name})
  if(K7_PCH)
    # The deferred call reads its arguments when it runs: spell the name now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL k7_pch_by_closure [[${name}]])")
  endif()
endfunction()

# k7_test(name SOURCES ... [ALONE ...] LIBS ... [LABELS ...] [TIMEOUT s]
#         [DEFINES ...] [DEPENDS ...])
# A part of its folder's test program: the sources of every k7_test call of
# tests/<folder> (its subfolders and fragments included) compile into one
# executable, tests_<folder>, in unity batches, so the test header is loaded
# and googletest's and Qt's templates compiled once per batch of the folder
# rather than once per call, and linked once. Each call stays a ctest entry
# of its own, `name`: the folder's program run with --k7-part=name runs only
# the tests defined in that call's sources (tests/support/TestMain.cpp), with
# the offscreen platform. build-test/tests/<name> is a script that does the
# same. LIBS, DEFINES (compile definitions) and DEPENDS (targets built first)
# apply to the whole folder's program.
function(k7_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;ALONE;LIBS;LABELS;DEFINES;DEPENDS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*$" "" folder "${rel}")
  set(program tests_${folder})
  set(sources "")
  foreach(src ${A_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    list(APPEND sources ${src})
    file(RELATIVE_PATH src ${PROJECT_SOURCE_DIR} ${src})
    set_property(GLOBAL APPEND PROPERTY K7_TEST_PARTS_${folder} "${name}\t${src}")
  endforeach()
  set(alone "")
  foreach(src ${A_ALONE})
    get_filename_component(src ${src} ABSOLUTE)
    list(APPEND alone ${src})
  endforeach()
  get_property(known GLOBAL PROPERTY K7_TEST_FOLDERS)
  if(NOT folder IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY K7_TEST_FOLDERS ${folder})
    # The program is made when its folder, subfolders included, is read.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}/tests/${folder}]] CALL _k7_test_program [[${folder}]])")
  endif()
  set_property(GLOBAL APPEND PROPERTY K7_TEST_SOURCES_${folder} ${sources})
  set_property(GLOBAL APPEND PROPERTY K7_TEST_ALONE_${folder} ${alone})
  set_property(GLOBAL APPEND PROPERTY K7_TEST_LIBS_${folder} ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY K7_TEST_DEFINES_${folder} ${A_DEFINES})
  set_property(GLOBAL APPEND PROPERTY K7_TEST_DEPENDS_${folder} ${A_DEPENDS})

  add_test(NAME ${name} COMMAND ${program} --k7-part=${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;K7_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT ${A_TIMEOUT})
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
  foreach(entry ${K7_TEST_COSTS})
    if(entry MATCHES "^${name}:([0-9]+)$")
      set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
  # Run by hand as before: build-test/tests/<name> [gtest options].
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tests/${name}
    CONTENT "#!/bin/sh\nexec \"$<TARGET_FILE:${program}>\" --k7-part=${name} \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# Test programs are compiled in batches of this many sources: the test header
# is loaded, and googletest's and Qt's templates compiled, once per batch. 0
# makes one batch of each folder and shows every clash of names at once.
set(K7_TEST_BATCH 16 CACHE STRING "sources per unity batch of a test program")

function(_k7_test_program folder)
  set(program tests_${folder})
  foreach(what SOURCES ALONE LIBS DEFINES DEPENDS PARTS)
    get_property(${what} GLOBAL PROPERTY K7_TEST_${what}_${folder})
    list(REMOVE_DUPLICATES ${what})
  endforeach()
  add_executable(${program} ${SOURCES})
  _k7_alone(${ALONE})
  k7_moc(${program})
  target_link_libraries(${program} PRIVATE k7_testsupport ${LIBS})
  if(DEFINES)
    target_compile_definitions(${program} PRIVATE ${DEFINES})
  endif()
  if(DEPENDS)
    add_dependencies(${program} ${DEPENDS})
  endif()
  k7_use_pch(${program} test)
  set_target_properties(${program} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD_BATCH_SIZE ${K7_TEST_BATCH})
  k7_warnings(${program})
  # Which part each source's tests belong to, read by the program at start.
  list(JOIN PARTS "\n" parts)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tests/${program}.parts CONTENT "${parts}\n")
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
