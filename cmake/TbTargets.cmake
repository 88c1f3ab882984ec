# tb_expose(TARGET PUBLIC|PRIVATE FOLDER...): the target's headers are included by
# their path from the top of the tree ("engine/DisplayNumber.h"), through a folder
# in the build tree that links to these source folders only. So a target reaches
# the headers of the libraries it links and no others: a core library that
# includes "platform/..." does not compile. Folders that do not exist are skipped.
function(tb_expose target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      continue()
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# tb_sources(VAR <globs...>): the files that the globs find; a glob whose folder
# does not exist (yet) is skipped rather than watched.
function(tb_sources var)
  set(files "")
  foreach(g IN LISTS ARGN)
    get_filename_component(folder ${g} DIRECTORY)
    if(IS_DIRECTORY ${folder})
      file(GLOB found CONFIGURE_DEPENDS ${g})
      list(APPEND files ${found})
    endif()
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# tb_library(NAME SOURCES <globs...> EXPOSES <folders...> LINKS <targets...>)
# A static library from the files that the globs find, so that new files join
# their target without editing this build. EXPOSES names the folders (from the
# top of the tree) whose headers it offers to the targets that link it.
function(tb_library name)
  cmake_parse_arguments(A "" "" "SOURCES;EXPOSES;LINKS" ${ARGN})
  tb_sources(files ${A_SOURCES})
  if(NOT files)
    set(stub ${PROJECT_BINARY_DIR}/generated/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(files ${stub})
  endif()
  add_library(${name} STATIC ${files})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  tb_expose(${name} PUBLIC ${A_EXPOSES})
endfunction()

# tb_test(PREFIX DIR LINKS <targets...>): one GoogleTest executable per .cpp in
# DIR (PREFIX_<file>), so that suites build and fail independently; all are
# registered with CTest and listed in TB_TEST_TARGETS_<PREFIX>.
function(tb_test prefix dir)
  cmake_parse_arguments(A "" "" "LINKS;ENV" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)

  set(targets "")
  foreach(src IN LISTS files)
    get_filename_component(n ${src} NAME_WE)
    set(name ${prefix}_${n})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
    tb_expose(${name} PRIVATE tests) # the fixtures, as "tests/X/Y.h"
    target_compile_definitions(${name} PRIVATE TB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TB_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${A_ENV}")
    list(APPEND targets ${name})
  endforeach()
  set(TB_TEST_TARGETS_${prefix} ${targets} PARENT_SCOPE)
endfunction()
